#include "links/HostPathPattern.h"

#include "links/MatchBudget.h"

#include <unicode/uchar.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace links {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr size_t kBlockBits = 256;
constexpr size_t kBlocks = (kLastCodePoint + 1) / kBlockBits;

// The engine's own reading of "[\w\.]", found by letting it scan the code points: the linear
// search must agree with it character for character. Worked out a block of code points at a
// time, when a text first holds one of them, so a run that meets a few scripts pays for those.
class HostChars {
public:
    bool test(char32_t c) {
        const size_t block = c / kBlockBits;
        if (!ready_[block].load(std::memory_order_acquire)) fill(block);
        return (words_[c / 64] >> (c % 64)) & 1;
    }

private:
    void fill(size_t block) {
        static const regex::Regex run(U"[\\w\\.]+", regex::IgnoreCase);
        std::lock_guard lock(mutex_);
        if (ready_[block].load(std::memory_order_relaxed)) return;
        std::u32string all;
        for (char32_t c = static_cast<char32_t>(block * kBlockBits); c < (block + 1) * kBlockBits; ++c)
            if (c != 0 && (c < 0xD800 || c > 0xDFFF)) all.push_back(c);
        regex::Regex::Cursor cursor;
        while (auto m = run.next(all, cursor))
            for (size_t i = m->start(); i < m->end(); ++i)
                words_[all[i] / 64] |= uint64_t{1} << (all[i] % 64);
        ready_[block].store(true, std::memory_order_release);
    }

    // A block's words are written only before its flag is set, and never again.
    std::array<uint64_t, (kLastCodePoint + 1) / 64> words_{};
    std::array<std::atomic<bool>, kBlocks> ready_{};
    std::mutex mutex_;
};

// Pattern pieces whose meaning depends on the whole pattern they stand in (group numbers,
// where the match began, backtracking verbs, an alternative that is not part of P at all):
// such a P is matched as part of the whole pattern.
bool dependsOnWholePattern(std::u32string_view p) {
    // a leading quantifier would repeat the host group
    if (!p.empty() && (p[0] == U'*' || p[0] == U'+' || p[0] == U'?' || p[0] == U'{')) return true;
    int depth = 0;
    bool inClass = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        const char32_t n = i + 1 < p.size() ? p[i + 1] : 0;
        if (c == U'\\') {
            if ((n >= U'0' && n <= U'9') || n == U'g' || n == U'k' || n == U'K' || n == U'G' || n == U'Q') return true;
            ++i; // an escaped character
            continue;
        }
        if (inClass) {
            if (c == U'[' && n == U':') { // a POSIX class inside a class
                const size_t close = p.find(U":]", i + 2);
                if (close != std::u32string_view::npos) i = close + 1;
            } else if (c == U']') {
                inClass = false;
            }
            continue;
        }
        if (c == U'[') {
            inClass = true;
            if (n == U'^') ++i;
            if (i + 1 < p.size() && p[i + 1] == U']') ++i; // a "]" first is a member
            continue;
        }
        if (c == U'(') ++depth;
        if (c == U')') --depth;
        if (c == U'|' && depth <= 0) return true;
        if (c == U'(' && n == U'*') return true;
        if (c == U'(' && n == U'?' && i + 2 < p.size()) {
            const char32_t k = p[i + 2];
            if (k == U'(' || k == U'R' || k == U'&' || k == U'+' || k == U'-' || (k >= U'0' && k <= U'9')) return true;
            if (k == U'P' && i + 3 < p.size() && (p[i + 3] == U'>' || p[i + 3] == U'=')) return true;
        }
    }
    return false;
}

char32_t fold(char32_t c) {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

} // namespace

bool isHostChar(char32_t c) {
    static HostChars table;
    return c <= kLastCodePoint && table.test(c);
}

HostPathPattern::HostPathPattern(std::u32string_view scheme, std::u32string_view path, unsigned flags,
                                 bool hostRequired)
    : hostRequired_(hostRequired) {
    std::u32string whole;
    if (hostRequired) {
        whole = U"([\\w\\.])+";
    } else {
        whole = U"(";
        whole += regex::escape(scheme);
        whole += U"://)?([\\w\\.]*)";
    }
    whole += path;
    whole_ = regex::Regex(whole, flags);
    whole_.setBaseMatchLimit(kExtractMatchLimit);
    if (!whole_.valid()) return;
    caseless_ = flags & regex::IgnoreCase;
    if (!hostRequired) {
        for (char32_t c : scheme)
            schemeFolded_.push_back(flags & regex::IgnoreCase ? fold(c) : c);
        schemeFolded_ += U"://";
    }
    if (dependsOnWholePattern(path)) return;
    path_ = regex::Regex(path, flags);
    path_.setBaseMatchLimit(kExtractMatchLimit);
    linear_ = path_.valid() && path_.minLength() > 0;
}

size_t HostPathPattern::schemeAt(std::u32string_view text, size_t at) const {
    const size_t length = schemeFolded_.size();
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 0; i < length; ++i) {
        const char32_t c = caseless_ ? fold(text[at + i]) : text[at + i];
        if (c != schemeFolded_[i]) return 0;
    }
    return length;
}

std::optional<size_t> HostPathPattern::pathEnd(std::u32string_view text, size_t at, MatchBudget* budget) const {
    if (budget && budget->spent()) return std::nullopt;
    const auto m = path_.matchAt(text, at);
    if (budget) budget->note(path_);
    if (!m) return std::nullopt;
    return m->end();
}

std::optional<Span> HostPathPattern::pathSearch(std::u32string_view text, size_t from, MatchBudget* budget,
                                                size_t startBefore) const {
    if (budget && budget->spent()) return std::nullopt;
    const auto m = path_.search(text, from, startBefore);
    if (budget) budget->note(path_);
    if (!m) return std::nullopt;
    return Span{m->start(), m->end()};
}

std::optional<Span> HostPathPattern::search(std::u32string_view text, size_t from, MatchBudget* budget,
                                            size_t startBefore) const {
    if (!whole_.valid() || from > text.size() || from >= startBefore) return std::nullopt;
    if (!linear_) {
        if (budget && budget->spent()) return std::nullopt;
        const auto m = whole_.search(text, from, startBefore);
        if (budget) budget->note(whole_);
        if (!m) return std::nullopt;
        return Span{m->start(), m->end()};
    }
    const auto runEnd = [&](size_t k) {
        while (k < text.size() && isHostChar(text[k]))
            ++k;
        return k;
    };
    // The host run takes as much as it can: the path is tried from the run's end back to the
    // known path start, as the engine backtracks, and the first that matches is the match.
    const auto within = [&](Span m) -> std::optional<Span> {
        if (m.start >= startBefore) return std::nullopt;
        return m;
    };
    const auto greedy = [&](size_t runStart, size_t runLast, Span known) -> Span {
        for (size_t j = runLast; j > known.start; --j)
            if (auto end = pathEnd(text, j, budget)) return {runStart, *end};
        return {runStart, known.end};
    };

    // A match that starts before `startBefore` has its path start at most where the run of host
    // characters that follows the scheme it may begin with ends.
    size_t pathBefore = startBefore;
    if (startBefore <= text.size()) {
        const size_t after = std::min(text.size(), startBefore - 1 + schemeFolded_.size());
        pathBefore = runEnd(after) + 1;
    }
    // The leftmost path start that has host characters enough before it.
    std::optional<Span> path = pathSearch(text, from, budget, pathBefore);
    if (hostRequired_) {
        while (path && (path->start == from || !isHostChar(text[path->start - 1])))
            path = pathSearch(text, path->start + 1, budget, pathBefore);
    }
    if (!path) return std::nullopt;
    size_t start = path->start;
    while (start > from && isHostChar(text[start - 1]))
        --start;
    if (hostRequired_) start = std::min(start, path->start - 1);

    // A scheme at or before that start begins an earlier match when a path start lies in the
    // host run that follows it (the scheme's ":" ends any run, so that run begins right after it).
    const char32_t first = schemeFolded_.empty() ? 0 : schemeFolded_.front();
    for (size_t i = from; i <= start; ++i) {
        const char32_t c = text[i];
        // the common cases without a full fold: only "ſ" and the Kelvin sign fold to ASCII letters
        if (c < 0x80 ? fold(c) != first : first < 0x80 && c != 0x17F && c != 0x212A) continue;
        const size_t length = schemeAt(text, i);
        if (length == 0) continue;
        const size_t hostStart = i + length;
        const size_t last = runEnd(hostStart);
        std::optional<Span> first = path;
        if (hostStart > path->start) first = pathSearch(text, hostStart, budget);
        if (!first || first->start > last || first->start < hostStart) continue;
        return within(greedy(i, last, *first));
    }
    return within(greedy(start, runEnd(start), *path));
}

std::vector<Span> HostPathPattern::findAll(std::u32string_view text, MatchBudget* budget) const {
    std::vector<Span> out;
    if (!whole_.valid()) return out;
    if (!linear_) {
        regex::Regex::Cursor cursor;
        while (!(budget && budget->spent())) {
            const auto m = whole_.next(text, cursor);
            if (budget) budget->note(whole_);
            if (!m) break;
            if (m->length() > 0) out.push_back({m->start(), m->end()});
        }
        return out;
    }
    size_t pos = 0;
    while (auto m = search(text, pos, budget)) {
        out.push_back(*m);
        pos = m->end;
    }
    return out;
}

} // namespace links
