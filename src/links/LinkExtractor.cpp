#include "links/LinkExtractor.h"

#include "common/Regex.h"
#include "common/SharedCache.h"
#include "common/constant.h"
#include "links/CodeSearch.h"
#include "links/HitList.h"
#include "links/HostPathPattern.h"
#include "links/MatchBudget.h"
#include "links/Patterns.h"
#include "links/PostTables.h"
#include "links/StretchedScan.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace links {
namespace {

using regex::Regex;

// A rule's link pattern as compiled: a pure function of the rule's expression and domain.
struct CompiledPattern {
    bool valid = false;
    bool hasDomain = false;
    DomainParts domain;
    Regex link;                          // the pattern of a rule without a domain
    std::optional<HostPathPattern> path; // "(S://)?([\w\.]*)P" of a rule with a domain
    std::optional<HostPathPattern> hostCheck;
};

CompiledPattern compilePattern(std::u32string_view expression, std::u32string_view domain) {
    CompiledPattern out;
    const std::u32string pattern = publicMethods::convertExpression(expression);
    out.domain = splitDomain(domain);
    out.hasDomain = !out.domain.host.empty();
    if (out.hasDomain) {
        const std::u32string scheme = regex::escape(out.domain.scheme);
        const Regex split(U"(" + scheme + U"://)?(" + regex::escape(out.domain.host) + U")?(.*)/?", regex::IgnoreCase);
        std::u32string path;
        if (auto m = split.search(pattern)) path = m->str(3);
        if (!path.empty() && path.front() == U'/') path.replace(0, 1, U"/?");
        if (path.empty()) path = expression;
        out.path.emplace(out.domain.scheme, path, regex::IgnoreCase | regex::MultiLine, false);
        if (!out.path->valid()) return out;
        out.hostCheck.emplace(U"", path, regex::IgnoreCase, true);
        out.valid = true;
        return out;
    }
    out.link = Regex(pattern, regex::IgnoreCase | regex::MultiLine);
    out.link.setBaseMatchLimit(kExtractMatchLimit);
    out.valid = out.link.valid();
    return out;
}

// Keyword and pattern texts, looked up several times a capture, are long: a text is hashed by
// its length and the characters at its two ends only (texts alike there still differ as keys),
// and compared as bytes.
size_t partHash(std::u32string_view text) {
    constexpr size_t edge = 32;
    const std::hash<std::u32string_view> hash;
    if (text.size() <= 2 * edge) return hash(text);
    return (hash(text.substr(0, edge)) * 31 + hash(text.substr(text.size() - edge))) * 31 + text.size();
}
bool partEqual(std::u32string_view a, std::u32string_view b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char32_t)) == 0;
}
// Keys of the pattern cache: an expression and a domain, looked up without copying them.
struct KeyHash {
    using is_transparent = void;
    template <class A, class B> size_t operator()(const std::pair<A, B>& key) const {
        return partHash(key.first) * 31 + partHash(key.second);
    }
};
struct KeyEqual {
    using is_transparent = void;
    template <class A, class B, class C, class D>
    bool operator()(const std::pair<A, B>& a, const std::pair<C, D>& b) const {
        return partEqual(a.first, b.first) && partEqual(a.second, b.second);
    }
};

// Compiling and JIT-compiling a rule's patterns costs far more than matching them over a
// short post, and captures apply the same few rules again and again. The key is everything
// the compilation reads, so an edited rule can never get the patterns of what it was before.
std::shared_ptr<const CompiledPattern> cachedPattern(const LinkRule& rule) {
    using Key = std::pair<std::u32string, std::u32string>;
    static common::SharedCache<Key, CompiledPattern, KeyHash, KeyEqual> cache(256);
    const std::pair<std::u32string_view, std::u32string_view> key(rule.expression, rule.domain);
    return cache.get(key, [&] { return compilePattern(rule.expression, rule.domain); });
}

struct CompiledRule {
    const LinkRule* rule = nullptr;
    std::shared_ptr<const CompiledPattern> pattern;
    const CompiledPattern* operator->() const { return pattern.get(); }
};

std::optional<CompiledRule> compileRule(const LinkRule& rule) {
    CompiledRule out{&rule, cachedPattern(rule)};
    if (!out->valid) return std::nullopt;
    return out;
}

struct Found {
    size_t start;
    size_t length;
};

// From this many characters a capture's scans run side by side: each reads the text only, and
// starting a thread costs a fraction of a millisecond against scans of many milliseconds.
constexpr size_t kSideBySideFrom = size_t{1} << 18;

bool sideBySide(size_t characters) {
    return characters >= kSideBySideFrom && sideBySideThreads() > 1;
}

// Runs the scans, side by side when `together`, else one after another with `budget`. Side by
// side, each has a budget of its own with the capture's allowance (a budget counts its own
// thread's processor time), and one that runs out spends `budget` too.
void runScans(const std::vector<std::function<void(MatchBudget&)>>& scans, bool together, MatchBudget& budget,
              MatchBudget::Duration allowance) {
    if (!together || scans.size() < 2) {
        for (const auto& scan : scans)
            scan(budget);
        return;
    }
    std::vector<char> spent(scans.size(), 0);
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < scans.size(); ++i)
        jobs.push_back([&, i] {
            MatchBudget own(allowance);
            scans[i](own);
            spent[i] = own.exceeded();
        });
    runSideBySide(jobs, sideBySideThreads());
    if (std::find(spent.begin(), spent.end(), 1) != spent.end()) budget.spend();
}

// A host run glued in front of a domain rule's path must be the rule's host.
bool hostFits(const CompiledRule& rule, std::u32string_view matched, MatchBudget& budget) {
    const auto host = rule->hostCheck->search(matched, 0, &budget);
    return !host || startsWithNoCase(matched.substr(host->start, host->end - host->start), rule->domain.host);
}

std::vector<Found> findLinks(const CompiledRule& rule, std::u32string_view text, MatchBudget& budget) {
    std::vector<Found> found;
    if (rule->hasDomain) {
        for (const Span& m : rule->path->findAll(text, &budget)) {
            if (budget.spent()) break;
            if (hostFits(rule, text.substr(m.start, m.end - m.start), budget)) found.push_back({m.start, m.end - m.start});
        }
        return found;
    }
    Regex::Cursor cursor;
    while (!budget.spent()) {
        const auto m = rule->link.next(text, cursor);
        budget.note(rule->link);
        if (!m) break;
        if (m->length() > 0) found.push_back({m->start(), m->length()});
    }
    return found;
}

// One step of a scan that keeps every match of `pattern`, for a scan cut into stretches.
StretchedScan<Found>::StepFn matchStep(const Regex& pattern, std::u32string_view text) {
    return [&pattern, text](size_t from, size_t limit,
                            MatchBudget& budget) -> std::optional<StretchedScan<Found>::Step> {
        if (budget.spent()) return std::nullopt;
        const auto m = pattern.search(text, from, limit);
        budget.note(pattern);
        if (!m || m->start() >= limit) return std::nullopt;
        return StretchedScan<Found>::Step{m->start(), m->end(), Found{m->start(), m->length()}};
    };
}

// One step of findLinks' scan, for a scan cut into stretches; nothing when the rule's pattern
// cannot be scanned so (see StretchedScan).
StretchedScan<Found>::StepFn stepOf(const CompiledRule& rule, std::u32string_view text) {
    using Step = StretchedScan<Found>::Step;
    if (rule->hasDomain) {
        if (!rule->path->linear()) return {};
        return [&rule, text](size_t from, size_t limit, MatchBudget& budget) -> std::optional<Step> {
            if (budget.spent()) return std::nullopt;
            const auto m = rule->path->search(text, from, &budget, limit);
            if (!m || m->start >= limit) return std::nullopt;
            Step step{m->start, m->end, std::nullopt};
            if (!budget.spent() && hostFits(rule, text.substr(m->start, m->end - m->start), budget))
                step.kept = Found{m->start, m->end - m->start};
            return step;
        };
    }
    if (!scansInStretches(rule->link)) return {};
    return matchStep(rule->link, text);
}

// The first place in a sorted vector where `below` turns false, looked for outward from
// `hint`, the place the last search found: links are asked about in order, so that is mostly a
// step or two away, where a search of the whole vector would miss the cache at every step.
template <class T, class Below> size_t partitionFrom(const std::vector<T>& v, size_t& hint, Below below) {
    const size_t n = v.size();
    const size_t h = std::min(hint, n);
    size_t lo = 0, hi = n; // below() holds before lo and fails from hi on
    if (h < n && below(v[h])) {
        lo = h + 1;
        for (size_t step = 1; h + step < n; step *= 2) {
            if (!below(v[h + step])) {
                hi = h + step;
                break;
            }
            lo = h + step + 1;
        }
    } else {
        hi = h;
        for (size_t step = 1; step <= h; step *= 2) {
            if (below(v[h - step])) {
                lo = h - step + 1;
                break;
            }
            hi = h - step;
        }
    }
    hint = static_cast<size_t>(std::partition_point(v.begin() + lo, v.begin() + hi, below) - v.begin());
    return hint;
}

// Every link of the capture, as spans ordered two ways, to bound the windows of each link.
// Copies share the links, each with look-up hints of its own, so each thread uses its own copy.
class LinkMap {
public:
    /// `together`: the sorts of a large capture's links may run side by side.
    LinkMap(std::vector<Span> spans, bool together) : links_(std::make_shared<Links>()) {
        Links& l = *links_;
        const size_t threads = together ? sideBySideThreads() : 1;
        l.slots = std::move(spans);
        common::sortSideBySide(l.slots, before, threads);
        l.slots.erase(std::unique(l.slots.begin(), l.slots.end()), l.slots.end());
        // A link found by a rule is mostly found again as one of the text's other links.
        if (l.slots.capacity() > l.slots.size() + l.slots.size() / 4) l.slots = common::copySideBySide(l.slots, threads);
        // The distinct links again, by end: links that end together are ordered by start, so
        // previous() gives the one that starts last, whatever order the links came in.
        l.byEnd = common::copySideBySide(l.slots, threads);
        common::sortSideBySide(
            l.byEnd, [](const Span& a, const Span& b) { return std::pair(a.end, a.start) < std::pair(b.end, b.start); },
            threads);
        // previous() of every slot's start in one pass, as the starts only grow.
        l.previous.assign(l.slots.size(), kNone);
        size_t ended = 0, last = kNone;
        for (size_t i = 0; i < l.slots.size(); ++i) {
            const size_t seen = ended;
            while (ended < l.byEnd.size() && l.byEnd[ended].end <= l.slots[i].start)
                ++ended;
            if (ended == 0) continue;
            if (ended != seen || last == kNone) last = slot(l.byEnd[ended - 1]);
            l.previous[i] = last;
        }
    }

    /// Distinct links, numbered 0 to slots() - 1 by start, then end, for what callers keep per link.
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t slots() const { return links_->slots.size(); }
    const std::vector<Span>& distinct() const { return links_->slots; }
    size_t slot(const Span& link) const {
        return partitionFrom(links_->slots, slotHint_, [&](const Span& s) { return before(s, link); });
    }
    const Span& span(size_t slot) const { return links_->slots[slot]; }
    /// The slot of previous(span(slot).start), or kNone.
    size_t previousSlot(size_t slot) const { return links_->previous[slot]; }

    /// The link that ends last at or before `at`, if any.
    std::optional<Span> previous(size_t at) const {
        const std::vector<Span>& byEnd = links_->byEnd;
        const size_t i = partitionFrom(byEnd, previousHint_, [&](const Span& s) { return s.end <= at; });
        if (i == 0) return std::nullopt;
        return byEnd[i - 1];
    }
    /// The first start of a link at or after `at`, or `otherwise`.
    size_t nextStart(size_t at, size_t otherwise) const {
        const std::vector<Span>& slots = links_->slots; // ordered by start
        const size_t i = partitionFrom(slots, nextHint_, [&](const Span& s) { return s.start < at; });
        return i == slots.size() ? otherwise : std::min(slots[i].start, otherwise);
    }

private:
    static bool before(const Span& a, const Span& b) { return std::pair(a.start, a.end) < std::pair(b.start, b.end); }

    struct Links {
        std::vector<Span> byEnd;
        std::vector<Span> slots; // by start, then end; no two alike
        std::vector<size_t> previous;
    };
    std::shared_ptr<Links> links_; // written only while constructing
    mutable size_t slotHint_ = 0, previousHint_ = 0, nextHint_ = 0;
};

// Regions sorted by start, joined where they overlap or lie less than `reach` apart.
std::vector<Span> joinRegions(std::vector<Span> regions, size_t reach) {
    std::sort(regions.begin(), regions.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    std::vector<Span> merged;
    for (const Span& r : regions) {
        if (!merged.empty() && r.start <= merged.back().end + reach)
            merged.back().end = std::max(merged.back().end, r.end);
        else
            merged.push_back(r);
    }
    return merged;
}

// The stretches of the context any window of a rule's link can reach: around each link, and
// around the link before it, whose choice decides what the link may take. Far wider than the
// windows, so where a scan starts never changes a match that a window sees. The regions of each
// rule's links are joined apart, side by side when `together`, then joined with each other:
// joining in steps gives what joining all at once would.
std::vector<Span> codeRegions(const std::vector<const std::vector<Found>*>& rules, const LinkMap& links, size_t size,
                              bool together) {
    constexpr size_t reach = 1000;
    std::vector<std::vector<Span>> joined(rules.size());
    const auto regionsOf = [&](size_t k) {
        const LinkMap map = links;
        std::vector<Span> regions;
        regions.reserve(rules[k]->size());
        for (const Found& link : *rules[k]) {
            size_t from = link.start;
            if (const auto prev = map.previous(link.start)) from = std::min(from, prev->start);
            regions.push_back({from > reach ? from - reach : 0, std::min(size, link.start + link.length + reach)});
        }
        joined[k] = joinRegions(std::move(regions), reach);
    };
    if (together) {
        std::vector<std::function<void()>> jobs;
        for (size_t k = 0; k < rules.size(); ++k)
            jobs.push_back([&regionsOf, k] { regionsOf(k); });
        runSideBySide(jobs, sideBySideThreads());
    } else {
        for (size_t k = 0; k < rules.size(); ++k)
            regionsOf(k);
    }
    if (joined.size() == 1) return std::move(joined[0]);
    std::vector<Span> all;
    for (const std::vector<Span>& j : joined)
        all.insert(all.end(), j.begin(), j.end());
    return joinRegions(std::move(all), reach);
}

// The scans of the context, one per keyword text, shared by every rule of a capture.
class CodeIndex {
public:
    CodeIndex(std::u32string_view context, std::vector<Span> regions, MatchBudget& budget)
        : context_(context), regions_(std::move(regions)), budget_(budget) {}

    const std::vector<CodeMatch>& matches(const std::u32string& keywords) {
        if (const auto* found = known(keywords)) return *found;
        return scans_.emplace_back(keywords, scan(keywords, budget_)).second;
    }

    /// Scans for all these keyword texts at once, side by side when `together`.
    void prepare(const std::vector<const std::u32string*>& texts, bool together, MatchBudget::Duration allowance) {
        std::vector<const std::u32string*> wanted;
        for (const std::u32string* t : texts)
            if (!t->empty() && !known(*t) &&
                std::none_of(wanted.begin(), wanted.end(), [&](const std::u32string* w) { return partEqual(*w, *t); }))
                wanted.push_back(t);
        std::vector<std::vector<CodeMatch>> found(wanted.size());
        std::vector<std::function<void(MatchBudget&)>> scans;
        std::vector<std::function<std::vector<CodeMatch>(MatchBudget&)>> merges(wanted.size());
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (together)
                merges[i] = scanCodesInStretches(cachedCodePattern(*wanted[i]), context_, regions_,
                                                 sideBySideThreads(), scans);
            if (!merges[i]) scans.push_back([&, i](MatchBudget& budget) { found[i] = scan(*wanted[i], budget); });
        }
        runScans(scans, together, budget_, allowance);
        for (size_t i = 0; i < wanted.size(); ++i)
            if (merges[i]) found[i] = merges[i](budget_);
        for (size_t i = 0; i < wanted.size(); ++i)
            scans_.emplace_back(*wanted[i], std::move(found[i]));
    }

private:
    const std::vector<CodeMatch>* known(const std::u32string& keywords) const {
        for (const auto& [text, found] : scans_)
            if (partEqual(text, keywords)) return &found;
        return nullptr;
    }
    std::vector<CodeMatch> scan(const std::u32string& keywords, MatchBudget& budget) const {
        return scanCodes(*cachedCodePattern(keywords), context_, &budget, &regions_);
    }

    std::u32string_view context_;
    std::vector<Span> regions_;
    MatchBudget& budget_;
    // A capture's rules use a few keyword texts: a list beats a map. A deque keeps what it
    // handed out in place.
    std::deque<std::pair<std::u32string_view, std::vector<CodeMatch>>> scans_;
};

bool isLineBreak(char32_t c);

// Looks for one keyword text's value around one link [start, end) of the capture. Copies share
// the choices 自动 made; each thread asks its own copy (see onLinks()).
class ValueFinder {
public:
    ValueFinder(const std::vector<CodeMatch>& matches, std::u32string_view capture, std::u32string_view context,
                const LinkMap& links, size_t n)
        : matches_(&matches), capture_(capture), context_(context), links_(&links), n_(n),
          chosen_(std::make_shared<std::vector<const CodeMatch*>>()) {}

    /// A copy that looks links up in `links` (a copy of the map this one uses).
    ValueFinder onLinks(const LinkMap& links) const {
        ValueFinder copy = *this;
        copy.links_ = &links;
        copy.chain_.clear();
        return copy;
    }
    /// Decides 自动 for every link now, on up to `threads` threads: the copies asked after change
    /// nothing then.
    void decideAll(size_t threads) const {
        const size_t slots = links_->slots();
        std::vector<const CodeMatch*>& chosen = *chosen_;
        if (chosen.empty()) chosen.resize(slots, undecided());
        if (threads < 2 || slots < 4096) {
            for (size_t slot = 0; slot < slots; ++slot)
                chosenSlot(slot);
            return;
        }
        // A link's choice depends on its previous link's choice alone. Each stretch of links is
        // decided on a thread of its own, a previous link in an earlier stretch taken as having
        // taken nothing; then, stretch by stretch, a link whose previous link's choice turned out
        // otherwise is decided again, and so on along the links after it while their choices
        // change. Mostly that is a link or two at the start of a stretch.
        std::vector<size_t> cuts;
        for (size_t t = 0; t <= threads; ++t)
            cuts.push_back(slots * t / threads);
        std::vector<std::function<void()>> jobs;
        for (size_t t = 0; t < threads; ++t)
            jobs.push_back([&, t] {
                const LinkMap map = *links_;
                const ValueFinder own = onLinks(map);
                for (size_t slot = cuts[t]; slot < cuts[t + 1]; ++slot) {
                    const size_t prev = map.previousSlot(slot);
                    chosen[slot] = own.decide(slot, prev == LinkMap::kNone || prev < cuts[t] ? nullptr : chosen[prev]);
                }
            });
        runSideBySide(jobs, threads);
        std::vector<char> changed(slots, 0);
        for (size_t t = 1; t < threads; ++t)
            for (size_t slot = cuts[t]; slot < cuts[t + 1]; ++slot) {
                const size_t prev = links_->previousSlot(slot);
                if (prev == LinkMap::kNone || !(prev < cuts[t] ? chosen[prev] != nullptr : changed[prev])) continue;
                const CodeMatch* now = decide(slot, chosen[prev]);
                if (now != chosen[slot]) {
                    chosen[slot] = now;
                    changed[slot] = 1;
                }
            }
    }

    // 链接前: the match nearest before the link, after the previous link.
    std::u32string before(size_t start) const { return text(beforeMatch(start, beforeFrom(start))); }
    // 链接后: the first match from the link on, before the next link. The link's own text is part
    // of that window.
    std::u32string after(size_t start, size_t end) const { return text(afterMatch(start, end, 0)); }
    // 自动: a value on the link's own line, after it first; else the link's own code; else a
    // value on its line before it; else the nearer, in lines, of the values after and before it
    // (on a tie the one after, unless that one stands as near the next link). A value before the
    // link that the previous link takes by the same rule is not taken again.
    std::u32string automatic(size_t start, size_t end, const std::u32string& ownCode) const {
        const CodeMatch* after = afterMatch(start, end, 0);
        if (after && sameLine(end, after->keyword)) return text(after);
        if (!ownCode.empty()) return ownCode;
        return text(chosen({start, end}));
    }

private:
    // What 自动 takes for a link of the text from the text around it. The links before it choose
    // first, left to right, each leaving out what the one before it took; choices are kept, so
    // every link is decided once.
    const CodeMatch* chosen(const Span& link) const { return chosenSlot(links_->slot(link)); }
    const CodeMatch* chosenSlot(size_t slot) const {
        std::vector<const CodeMatch*>& chosen = *chosen_;
        if (chosen.empty()) chosen.resize(links_->slots(), undecided());
        if (chosen[slot] != undecided()) return chosen[slot];
        chain_.assign(1, slot);
        for (size_t prev = links_->previousSlot(slot); prev != LinkMap::kNone && chosen[prev] == undecided();
             prev = links_->previousSlot(prev))
            chain_.push_back(prev);
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
            const size_t prev = links_->previousSlot(*it);
            chosen[*it] = decide(*it, prev == LinkMap::kNone ? nullptr : chosen[prev]);
        }
        return chosen[slot];
    }
    // The choice of a link, given what its previous link chose (nullptr when it has none).
    const CodeMatch* decide(size_t slot, const CodeMatch* previousChoice) const {
        const Span& current = links_->span(slot);
        size_t from = current.start > n_ ? current.start - n_ : 0; // as beforeFrom()
        if (const size_t prev = links_->previousSlot(slot); prev != LinkMap::kNone) {
            const Span& before = links_->span(prev);
            from = std::max(from, before.end);
            if (previousChoice && previousChoice->keyword >= before.end)
                from = std::max(from, previousChoice->valueEnd);
        }
        return choose(current, nullptr, from);
    }
    // What a slot holds until it is decided: no match of the text.
    static const CodeMatch* undecided() {
        static const CodeMatch none{};
        return &none;
    }

    size_t beforeFrom(size_t start) const {
        size_t from = start > n_ ? start - n_ : 0;
        if (const auto prev = links_->previous(start)) from = std::max(from, prev->end);
        return from;
    }
    const CodeMatch* beforeMatch(size_t start, size_t from) const {
        const size_t i = partitionFrom(*matches_, beforeHint_, [&](const CodeMatch& m) { return m.valueStart < start; });
        if (i == 0) return nullptr;
        const CodeMatch& m = (*matches_)[i - 1];
        return m.keyword >= from ? &m : nullptr;
    }
    // The first match whose keyword lies in [from, to) and whose value begins before `bound`:
    // markup between a keyword and its value does not use up the window.
    const CodeMatch* firstAfter(size_t from, size_t to, size_t bound) const {
        const size_t i = partitionFrom(*matches_, afterHint_, [&](const CodeMatch& m) { return m.keyword < from; });
        if (i == matches_->size() || (*matches_)[i].keyword >= to || (*matches_)[i].valueStart >= bound) return nullptr;
        return &(*matches_)[i];
    }
    const CodeMatch* afterMatch(size_t start, size_t end, int depth) const {
        const size_t next = links_->nextStart(end, context_.size());
        if (const CodeMatch* m = firstAfter(start, std::min(start + n_, next), next)) return m;
        // The same link written again right away ("[url=L]L[/url]", "<a href="L">L</a>") shares
        // the value written after its second occurrence.
        const size_t length = end - start;
        if (depth < 3 && next < capture_.size() && next - end <= kRepeatGap &&
            capture_.substr(next, length) == capture_.substr(start, length))
            return afterMatch(next, next + length, depth + 1);
        return nullptr;
    }
    // What 自动 takes for the link when neither its own line nor its own code decides. `after`
    // is the link's value after it when already known; `from` bounds the window before it.
    const CodeMatch* choose(const Span& link, const CodeMatch* after, size_t from) const {
        if (!after) after = afterMatch(link.start, link.end, 0);
        if (after && sameLine(link.end, after->keyword)) return after;
        // a link that carries its own code takes that one (see automatic())
        if (!queryCode(capture_.substr(link.start, link.end - link.start)).empty()) return nullptr;
        const CodeMatch* before = beforeMatch(link.start, from);
        if (!before || !after) return after ? after : before;
        if (sameLine(before->valueEnd, link.start)) return before;
        const size_t linesAfter = lineBreaks(link.end, after->keyword);
        const size_t linesBefore = lineBreaks(before->valueEnd, link.start);
        if (linesBefore != linesAfter) return linesBefore < linesAfter ? before : after;
        const size_t next = links_->nextStart(link.end, context_.size());
        return next < context_.size() && lineBreaks(after->valueEnd, next) <= linesAfter ? before : after;
    }
    // The line breaks in the context between the two offsets (CR LF counts once).
    size_t lineBreaks(size_t from, size_t to) const {
        size_t count = 0;
        to = std::min(to, context_.size());
        for (size_t i = from; i < to; ++i)
            if (isLineBreak(context_[i]) && !(context_[i] == U'\r' && i + 1 < to && context_[i + 1] == U'\n')) ++count;
        return count;
    }
    // No line break in the context between the two offsets (looked at over one window at most).
    bool sameLine(size_t from, size_t to) const {
        if (to < from || to - from > n_) return false;
        for (size_t i = from; i < to && i < context_.size(); ++i)
            if (isLineBreak(context_[i])) return false;
        return true;
    }
    // A value taken whole, but never into the next link ("密码：abcdhttps://…").
    std::u32string text(const CodeMatch* m) const {
        if (!m) return {};
        const size_t end = std::min(m->valueEnd, links_->nextStart(m->valueStart + 1, m->valueEnd));
        return std::u32string(context_.substr(m->valueStart, end - m->valueStart));
    }

    static constexpr size_t kRepeatGap = 20;
    const std::vector<CodeMatch>* matches_;
    std::u32string_view capture_;
    std::u32string_view context_;
    const LinkMap* links_;
    size_t n_;
    // Per link slot, once decided (nullptr: nothing taken; undecided() before); sized at the
    // first use. Shared by copies, which only read it once decideAll() has run.
    std::shared_ptr<std::vector<const CodeMatch*>> chosen_;
    mutable std::vector<size_t> chain_; // slots being decided, reused
    mutable size_t beforeHint_ = 0, afterHint_ = 0;
};

bool isFullWidthAlnum(char32_t c) {
    return (c - 0xFF10u <= 0xFF19u - 0xFF10u) | (c - 0xFF21u <= 0xFF3Au - 0xFF21u) | (c - 0xFF41u <= 0xFF5Au - 0xFF41u);
}

// Full-width letters and digits as ASCII ("ｍ３ｘ９" → "m3x9"), one for one, so offsets stay;
// `out` holds the folded text when there was any to fold.
std::u32string_view foldFullWidth(std::u32string_view text, std::u32string& out) {
    if (!common::anyOfSideBySide(text, [](char32_t c) { return isFullWidthAlnum(c); })) return text;
    out = text;
    for (char32_t& c : out)
        if (isFullWidthAlnum(c)) c -= 0xFEE0;
    return out;
}

// A slice of the context text, cut at its end.
std::u32string_view slice(std::u32string_view text, size_t from, size_t to) {
    from = std::min(from, text.size());
    to = std::clamp(to, from, text.size());
    return text.substr(from, to - from);
}

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// Length of the line break that ends just before `end` (CR LF counts as one break), or 0.
size_t breakBefore(std::u32string_view text, size_t end) {
    if (end == 0 || !isLineBreak(text[end - 1])) return 0;
    return end >= 2 && text[end - 1] == U'\n' && text[end - 2] == U'\r' ? 2 : 1;
}

// The last n lines of the text, walking back only as far as needed: a remark must not cost
// time in proportion to everything above the link.
std::vector<std::u32string_view> lastLines(std::u32string_view text, size_t n) {
    std::vector<std::u32string_view> lines;
    if (text.empty()) return lines;
    size_t end = text.size() - breakBefore(text, text.size()); // a final break opens no line
    while (lines.size() < n) {
        size_t start = end;
        while (start > 0 && !isLineBreak(text[start - 1]))
            --start;
        lines.push_back(text.substr(start, end - start));
        if (start == 0) break;
        end = start - breakBefore(text, start);
    }
    return {lines.rbegin(), lines.rend()};
}

// The first n lines of the text.
std::vector<std::u32string_view> firstLines(std::u32string_view text, size_t n) {
    std::vector<std::u32string_view> lines;
    size_t begin = 0;
    while (lines.size() < n && begin < text.size()) {
        size_t i = begin;
        while (i < text.size() && !isLineBreak(text[i]))
            ++i;
        lines.push_back(text.substr(begin, i - begin));
        if (i < text.size() && text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        begin = i + 1;
    }
    return lines;
}

std::u32string joinLines(const std::vector<std::u32string_view>& lines, size_t from) {
    std::u32string out;
    for (size_t i = from; i < lines.size(); ++i) {
        if (i > from) out += U'\n';
        out += lines[i];
    }
    return out;
}

bool startsWithAt(std::u32string_view text, size_t at, std::u32string_view word) {
    return at <= text.size() && startsWithNoCase(text.substr(at), word);
}

bool endsWithAt(std::u32string_view text, size_t end, std::u32string_view word) {
    return end >= word.size() && startsWithNoCase(text.substr(end - word.size(), word.size()), word);
}

// Text without HTML tags and the blanks around it.
std::u32string plainTitle(std::u32string_view s) {
    std::u32string out;
    bool tag = false;
    for (char32_t c : s) {
        if (c == U'<') tag = true;
        if (!tag) out += c;
        if (c == U'>') tag = false;
    }
    const size_t first = out.find_first_not_of(U" \t\u3000");
    if (first == std::u32string::npos) return {};
    return out.substr(first, out.find_last_not_of(U" \t\u3000") - first + 1);
}

// The title a link carries itself on its line: "[title](link)", "[url=link]title[/url]",
// "<a href="link">title</a>". "" when it has none, or when the title is the link again.
std::u32string ownTitle(std::u32string_view text, size_t start, size_t end) {
    // Only these markups come right before a link that has a title.
    if (start == 0 ||
        (text[start - 1] != U'(' && text[start - 1] != U'=' && text[start - 1] != U'"' && text[start - 1] != U'\''))
        return {};
    const auto lineEnd = [&](size_t from) { return std::min(text.find(U'\n', from), text.size()); };
    const size_t lf = text.rfind(U'\n', start - 1);
    const size_t lineStart = lf == std::u32string_view::npos ? 0 : lf + 1;
    std::u32string title;
    if (endsWithAt(text, start, U"](")) {
        const size_t open = text.substr(lineStart, start - 2 - lineStart).rfind(U'[');
        if (open != std::u32string_view::npos)
            title = text.substr(lineStart + open + 1, start - 2 - lineStart - open - 1);
    } else if (endsWithAt(text, start, U"[url=") || endsWithAt(text, start, U"[url=\"")) {
        size_t at = end;
        if (at < text.size() && text[at] == U'"') ++at;
        const size_t close = text.substr(0, lineEnd(at)).find(U"[/", at);
        if (at < text.size() && text[at] == U']' && close != std::u32string_view::npos &&
            startsWithAt(text, close, U"[/url]"))
            title = text.substr(at + 1, close - at - 1);
    } else if (endsWithAt(text, start, U"href=\"") || endsWithAt(text, start, U"href='") ||
               endsWithAt(text, start, U"href=")) {
        const std::u32string_view line = text.substr(0, lineEnd(end));
        const size_t gt = line.find(U'>', end);
        const bool anchor = text.substr(lineStart, start - lineStart).rfind(U"<a") != std::u32string_view::npos;
        size_t close = gt == std::u32string_view::npos ? gt : line.find(U"</a>", gt);
        if (close == std::u32string_view::npos && gt != std::u32string_view::npos) close = line.find(U"</A>", gt);
        if (anchor && close != std::u32string_view::npos) title = text.substr(gt + 1, close - gt - 1);
    }
    title = plainTitle(title);
    if (title == text.substr(start, end - start) || startsWithNoCase(title, U"http")) return {};
    return title;
}

// The lines a neighbouring-line remark takes, stopping short of any line that holds another
// link: that line, and what lies beyond it, belong to that link. A link's own title is its remark.
std::u32string lineRemark(std::u32string_view context, size_t start, size_t length, int mode, const LinkMap& links) {
    if (mode < 1 || mode > 6 || start >= context.size()) return getRemarks(context, start, length, mode);
    if (std::u32string title = ownTitle(context, start, start + length); !title.empty()) return title;
    const auto holdsLink = [&](std::u32string_view line) {
        const size_t from = static_cast<size_t>(line.data() - context.data());
        return links.nextStart(from, context.size()) < from + line.size();
    };
    std::vector<std::u32string_view> lines;
    if (mode <= 3) {
        const size_t lf = start == 0 ? std::u32string_view::npos : context.rfind(U'\n', start - 1);
        const size_t lineStart = lf == std::u32string_view::npos ? 0 : lf + 1;
        lines = lastLines(context.substr(0, lineStart), static_cast<size_t>(mode));
        auto keep = lines.end();
        while (keep != lines.begin() && !holdsLink(*std::prev(keep)))
            --keep;
        lines.erase(lines.begin(), keep);
        return joinLines(lines, 0);
    }
    lines = firstLines(context.substr(start), static_cast<size_t>(mode - 3) + 1);
    auto cut = lines.begin() + (lines.empty() ? 0 : 1);
    while (cut != lines.end() && !holdsLink(*cut))
        ++cut;
    lines.erase(cut, lines.end());
    return joinLines(lines, 1);
}

} // namespace

bool ruleCompiles(const LinkRule& rule) {
    return compileRule(rule).has_value();
}

std::u32string getRemarks(std::u32string_view text, size_t post, size_t lenght, int mode) {
    if (mode < 1 || mode > 9) return {};
    post = std::min(post, text.size());
    const size_t lf = post == 0 ? std::u32string_view::npos : text.rfind(U'\n', post - 1);
    const size_t lineStart = lf == std::u32string_view::npos ? 0 : lf + 1;
    if (mode <= 3) return joinLines(lastLines(text.substr(0, lineStart), static_cast<size_t>(mode)), 0);
    if (mode <= 6) return joinLines(firstLines(text.substr(post), static_cast<size_t>(mode - 3) + 1), 1);
    const size_t lineEnd = std::min(text.find(U'\n', post), text.size());
    const std::u32string_view before = text.substr(lineStart, post - lineStart);
    std::u32string_view after = slice(text, post + lenght, lineEnd);
    if (!after.empty() && after.back() == U'\r') after.remove_suffix(1);
    if (mode == 7) return std::u32string(before);
    if (mode == 8) return std::u32string(after);
    return std::u32string(before) + U" " + std::u32string(after);
}

namespace {

struct RuleLinks {
    CompiledRule rule;
    std::vector<Found> found;
};

// The hits of each rule, with every rule's links and every other link of the text bounding the
// windows in which codes and passwords are looked for.
// The hits of one stretch of hash-sorted lists, a run of one hash at a time: within a run, the
// hits of each link apart, those that want its code taking the code when every hit of the link
// that gives one gives the same.
struct Keyed {
    size_t hash;
    size_t hit;
    bool operator<(const Keyed& o) const { return hash != o.hash ? hash < o.hash : hit < o.hit; }
};

void shareRuns(HitList& hits, const std::vector<Keyed>& wanting, size_t w, size_t wLast,
               const std::vector<Keyed>& giving) {
    size_t g = static_cast<size_t>(
        std::lower_bound(giving.begin(), giving.end(), Keyed{w < wLast ? wanting[w].hash : 0, 0}) - giving.begin());
    std::vector<char> done;
    while (w < wLast) {
        const size_t hash = wanting[w].hash;
        size_t wEnd = w + 1;
        while (wEnd < wanting.size() && wanting[wEnd].hash == hash)
            ++wEnd;
        while (g < giving.size() && giving[g].hash < hash)
            ++g;
        size_t gEnd = g;
        while (gEnd < giving.size() && giving[gEnd].hash == hash)
            ++gEnd;
        done.assign(wEnd - w, 0);
        for (size_t k = w; k < wEnd; ++k) {
            if (done[k - w]) continue;
            const auto linkOf = [&](size_t hit) { return hits.bytes(hits.entries[hit].link); };
            const auto codeOf = [&](size_t hit) { return hits.bytes(hits.entries[hit].code); };
            const std::string_view link = linkOf(wanting[k].hit);
            const HitList::Entry* giver = nullptr; // the first that gives the link's code
            bool agree = true;
            for (size_t j = g; j < gEnd; ++j) {
                const size_t other = giving[j].hit;
                if (linkOf(other) != link) continue;
                if (!giver)
                    giver = &hits.entries[other];
                else if (codeOf(other) != hits.bytes(giver->code))
                    agree = false;
            }
            for (size_t m = k; m < wEnd; ++m) {
                if (done[m - w] || linkOf(wanting[m].hit) != link) continue;
                done[m - w] = 1;
                if (giver && agree) hits.entries[wanting[m].hit].code = giver->code;
            }
        }
        w = wEnd;
        g = gEnd;
    }
}

// The same link written again without its code ("感谢分享 <link>" under a quote of the post) is
// the same share: it takes the code written by the other, when the post gives it only one and the
// rule looks on both sides (自动). Hits are matched by their links through lists sorted by link
// hash: tables keyed by link, reached at random, would miss the cache at every step over a large
// capture. The lists are sorted by numbers alone; links are compared only within a run of one
// hash, and runs are shared out among threads when `together`.
void shareRepeatedCodes(HitList& hits, bool together) {
    bool lacking = false;
    for (size_t i = 0; i < hits.size() && !lacking; ++i)
        lacking = hits.isEmpty(hits.entries[i].code) && hits.entries[i].automatic;
    if (!lacking) return;
    const std::hash<std::string_view> hashOf;
    const size_t threads = together ? sideBySideThreads() : 1;
    // Each stretch's lists made and sorted on a thread of their own, then joined: the joined
    // lists are runs, which the sort merges.
    std::vector<std::vector<Keyed>> wants(threads), gives(threads);
    std::vector<std::function<void()>> lists;
    for (size_t t = 0; t < threads; ++t)
        lists.push_back([&, t] {
            for (size_t i = hits.size() * t / threads, to = hits.size() * (t + 1) / threads; i < to; ++i) {
                const HitList::Entry& e = hits.entries[i];
                if (!hits.isEmpty(e.code))
                    gives[t].push_back({hashOf(hits.bytes(e.link)), i});
                else if (e.automatic)
                    wants[t].push_back({hashOf(hits.bytes(e.link)), i});
            }
            std::sort(wants[t].begin(), wants[t].end());
            std::sort(gives[t].begin(), gives[t].end());
        });
    runSideBySide(lists, threads);
    const auto joined = [&](std::vector<std::vector<Keyed>>& parts) {
        std::vector<Keyed> all;
        size_t size = 0;
        for (const auto& part : parts)
            size += part.size();
        all.reserve(size);
        for (auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
            part = std::vector<Keyed>();
        }
        common::sortSideBySide(all, std::less<Keyed>(), threads);
        return all;
    };
    const std::vector<Keyed> wanting = joined(wants);
    const std::vector<Keyed> giving = joined(gives);
    // Stretches of the wanting list that start at a run of their own.
    std::vector<size_t> cuts{0};
    for (size_t t = 1; t < threads; ++t) {
        size_t at = std::max(cuts.back(), wanting.size() * t / threads);
        while (at > cuts.back() && at < wanting.size() && wanting[at].hash == wanting[at - 1].hash)
            ++at;
        cuts.push_back(std::min(at, wanting.size()));
    }
    cuts.push_back(wanting.size());
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t + 1 < cuts.size(); ++t)
        if (cuts[t] < cuts[t + 1])
            jobs.push_back([&, t] { shareRuns(hits, wanting, cuts[t], cuts[t + 1], giving); });
    runSideBySide(jobs, threads);
}

// The order of hits: by position, then link, code, remark and rule name (the texts' bytes compare
// as their code points do).
struct HitOrder {
    const HitList& list;
    auto key(const HitList::Entry& e) const {
        return std::tuple(list.bytes(e.link), list.bytes(e.code), list.bytes(e.remark),
                          std::u32string_view(list.ruleNames[e.rule]));
    }
    bool operator()(const HitList::Entry& a, const HitList::Entry& b) const {
        if (a.position != b.position) return a.position < b.position;
        return key(a) < key(b);
    }
};

// How a capture's scans are run: side by side or not, with each scan's own allowance then, and the
// text's other links when they were scanned for beside the rules' links.
struct ScanPlan {
    bool together = false;
    MatchBudget::Duration allowance{};
    std::optional<std::vector<Span>> others;
};

// The hits of a capture before the after-capture step and the sharing of repeated links' codes
// (see finish()).
HitList extract(std::u32string_view text, std::vector<RuleLinks>& rules, const ExtractHooks& hooks,
                  MatchBudget& budget, ScanPlan& plan) {
    HitList list;
    for (const RuleLinks& r : rules)
        list.ruleNames.push_back(r.rule.rule->name);
    size_t found = 0;
    for (const RuleLinks& r : rules)
        found += r.found.size();
    if (found == 0) return list;
    // The rules' links, rule by rule, then the text's other links.
    if (!plan.others) plan.others = otherLinks(text, &budget);
    std::vector<Span> spans;
    spans.reserve(found + plan.others->size());
    for (const RuleLinks& r : rules)
        for (const Found& f : r.found)
            spans.push_back({f.start, f.start + f.length});
    spans.insert(spans.end(), plan.others->begin(), plan.others->end());
    plan.others.reset();
    const LinkMap links(std::move(spans), plan.together);
    // Without a filter the context is the text itself: a large capture is not copied for nothing.
    const std::u32string filtered = hooks.filterText ? hooks.filterText(text) : std::u32string();
    const std::u32string_view context = hooks.filterText ? std::u32string_view(filtered) : text;
    // Codes are read with full-width letters and digits taken as ASCII; remarks keep them.
    std::u32string folded;
    const std::u32string_view codeText = foldFullWidth(context, folded);
    std::vector<const std::vector<Found>*> ruleLinks;
    for (const RuleLinks& r : rules)
        ruleLinks.push_back(&r.found);
    CodeIndex index(codeText, codeRegions(ruleLinks, links, codeText.size(), plan.together), budget);
    const PostTables tables(codeText, links.distinct());
    static const std::vector<CodeMatch> none;
    std::vector<const std::u32string*> keywordTexts;
    for (const RuleLinks& r : rules) {
        keywordTexts.push_back(&r.rule.rule->extraction);
        keywordTexts.push_back(&r.rule.rule->password);
    }
    index.prepare(keywordTexts, plan.together, plan.allowance);

    // Rules with the same keyword text share its finder, and with it the choices 自动 made.
    struct Finder {
        std::u32string_view keywords;
        size_t n;
        ValueFinder finder;
    };
    std::deque<Finder> finders;
    const auto finder = [&](const std::u32string& keywords, size_t n) -> const ValueFinder& {
        for (const Finder& f : finders)
            if (f.n == n && partEqual(f.keywords, keywords)) return f.finder;
        const auto& matches = keywords.empty() ? none : index.matches(keywords);
        return finders.emplace_back(Finder{keywords, n, ValueFinder(matches, text, codeText, links, n)}).finder;
    };
    // A post that states exactly one archive password, on a line of its own, means it for all its
    // links ("解压密码统一为：…" under a list of mirrors); one with several keeps each by its own
    // link. Only 自动 looks beyond the link's own side.
    std::map<std::u32string, std::u32string> sharedPasswords;
    const auto shared = [&](const std::u32string& keywords) -> const std::u32string& {
        auto it = sharedPasswords.find(keywords);
        if (it != sharedPasswords.end()) return it->second;
        std::u32string value;
        if (!keywords.empty() && keywordHits(keywords, codeText, 2, &budget) == 1) {
            const auto& found = index.matches(keywords);
            // on a line of its own: beside a link it is that link's
            const auto lineOf = [&](size_t at) {
                const size_t lf = at == 0 ? std::u32string_view::npos : codeText.rfind(U'\n', at - 1);
                const size_t from = lf == std::u32string_view::npos ? 0 : lf + 1;
                return std::pair(from, std::min(codeText.find(U'\n', at), codeText.size()));
            };
            const auto alone = [&](const CodeMatch& m) {
                const auto [from, to] = lineOf(m.keyword); // no link runs across a line break
                return links.nextStart(from, codeText.size()) >= to;
            };
            if (found.size() == 1 && alone(found[0]))
                value =
                    codeText.substr(found[0].valueStart,
                                    links.nextStart(found[0].valueStart + 1, found[0].valueEnd) - found[0].valueStart);
        }
        return sharedPasswords.emplace(keywords, std::move(value)).first->second;
    };
    // Each rule's finders, made before any hit is asked for.
    struct RuleFinders {
        const RuleLinks* rule;
        const ValueFinder* code;
        const ValueFinder* password;
        size_t first; // the place of its first hit among all hits
    };
    std::vector<RuleFinders> perRule;
    size_t total = 0;
    for (const RuleLinks& r : rules) {
        const LinkRule& rule = *r.rule.rule;
        perRule.push_back({&r, &finder(rule.extraction, constant::INT_CODE_WINDOW),
                           &finder(rule.password, constant::INT_PASSWORD_WINDOW), total});
        total += r.found.size();
    }
    // The hit of one link that a rule found, asking the finders and the link map given.
    const auto hitOf = [&](const RuleLinks& r, const Found& f, const ValueFinder& code, const ValueFinder& password,
                           const LinkMap& map) {
        const LinkRule& rule = *r.rule.rule;
        const size_t end = f.start + f.length;
        LinkHit hit;
        hit.position = f.start;
        const std::u32string_view matched = text.substr(f.start, f.length);
        hit.link = r.rule->hasDomain ? publicMethods::supplementWhole(matched, r.rule->domain.whole)
                                     : std::u32string(matched);
        const std::u32string own = queryCode(matched);
        // A table whose header names the column has the last word on its rows.
        const TableValues cells = tables.valuesFor(f.start, rule.extraction, rule.password);
        if (cells.code)
            hit.code = *cells.code;
        else if (rule.excLocat == 0)
            hit.code = code.automatic(f.start, end, own);
        else
            hit.code = rule.excLocat == 1 ? code.before(f.start) : code.after(f.start, end);
        if (hit.code.empty()) hit.code = own;
        if (hit.code.empty() && !cells.code && rule.excLocat != 1 && !rule.extraction.empty())
            hit.code = looseCode(codeText, matched, end, map.nextStart(end, codeText.size()));
        std::u32string pw = cells.password      ? *cells.password
                            : rule.pwLocat == 0 ? password.automatic(f.start, end, {})
                            : rule.pwLocat == 1 ? password.before(f.start)
                                                : password.after(f.start, end);
        if (pw.empty() && !cells.password && rule.pwLocat == 0) pw = shared(rule.password);
        if (!pw.empty()) hit.remark = std::u32string(constant::STR_PASSWORD_PREFIX) + pw;
        hit.remark += lineRemark(context, f.start, f.length, rule.remarks, map);
        return hit;
    };
    common::resizeSideBySide(list.entries, total);
    // The entry `at` of the hit of a rule's link, its texts into the block of the thread asking.
    const auto add = [&](size_t rule, size_t i, const ValueFinder& code, const ValueFinder& password,
                         const LinkMap& map, uint32_t block, size_t at) {
        const RuleFinders& p = perRule[rule];
        list.entries[at] = HitList::entryOf(hitOf(*p.rule, p.rule->found[i], code, password, map),
                                            static_cast<uint32_t>(rule), list.blocks[block], block);
        list.entries[at].automatic = p.rule->rule.rule->excLocat == 0;
    };
    const size_t threads = plan.together ? sideBySideThreads() : 1;
    if (threads < 2 || total < 4096) {
        list.blocks.resize(1);
        for (size_t r = 0; r < perRule.size(); ++r)
            for (size_t i = 0; i < perRule[r].rule->found.size(); ++i)
                add(r, i, *perRule[r].code, *perRule[r].password, links, 0, perRule[r].first + i);
    } else {
        // What the finders, the tables and the shared passwords would work out on the way is
        // worked out first; the hits are then shared out in equal stretches, each thread asking
        // copies of the finders and the link map of its own.
        // The finders' choices are made side by side, each on copies of its own.
        std::vector<const ValueFinder*> deciding;
        const auto decide = [&](const ValueFinder* f) {
            if (std::find(deciding.begin(), deciding.end(), f) == deciding.end()) deciding.push_back(f);
        };
        for (const RuleFinders& p : perRule) {
            if (p.rule->rule.rule->excLocat == 0) decide(p.code);
            if (p.rule->rule.rule->pwLocat == 0) decide(p.password);
        }
        std::vector<std::function<void()>> decisions;
        const size_t each = std::max<size_t>(2, threads / (deciding.size() + 1));
        for (const ValueFinder* f : deciding)
            decisions.push_back([f, &links, each] {
                const LinkMap map = links;
                f->onLinks(map).decideAll(each);
            });
        // Meanwhile, with the map itself, the tables and the shared passwords.
        decisions.push_back([&] {
            for (const RuleFinders& p : perRule) {
                const LinkRule& rule = *p.rule->rule.rule;
                if (rule.pwLocat == 0) shared(rule.password);
                tables.prepare(rule.extraction, rule.password);
            }
        });
        runSideBySide(decisions, threads);
        // A stretch is the links that start in a stretch of the text, of every rule; each thread
        // writes its hits' texts to a block of its own, and its hits to a stretch of the list of
        // their own, which it puts in order: the list is then in order as a whole.
        list.blocks.resize(threads);
        const auto startBefore = [](size_t at) {
            return [at](const Found& f) { return f.start < at; };
        };
        // Per stretch and rule, the rule's links that start in the stretch.
        std::vector<std::vector<std::pair<size_t, size_t>>> bounds(threads);
        std::vector<size_t> firsts{0};
        for (size_t t = 0; t < threads; ++t) {
            size_t count = 0;
            for (const RuleFinders& p : perRule) {
                const std::vector<Found>& found = p.rule->found;
                const auto firstFrom = [&](size_t at) {
                    return static_cast<size_t>(std::partition_point(found.begin(), found.end(), startBefore(at)) -
                                               found.begin());
                };
                const size_t a = firstFrom(text.size() * t / threads);
                const size_t b = t + 1 == threads ? found.size() : firstFrom(text.size() * (t + 1) / threads);
                bounds[t].emplace_back(a, b);
                count += b - a;
            }
            firsts.push_back(firsts.back() + count);
        }
        std::vector<std::function<void()>> stretches;
        for (size_t t = 0; t < threads; ++t) {
            stretches.push_back([&, t] {
                const LinkMap map = links;
                std::vector<std::pair<const ValueFinder*, ValueFinder>> own;
                const auto mine = [&](const ValueFinder* f) -> const ValueFinder& {
                    for (const auto& [of, copy] : own)
                        if (of == f) return copy;
                    return own.emplace_back(f, f->onLinks(map)).second;
                };
                own.reserve(2 * perRule.size());
                size_t at = firsts[t];
                for (size_t r = 0; r < perRule.size(); ++r) {
                    const RuleFinders& p = perRule[r];
                    for (size_t i = bounds[t][r].first; i < bounds[t][r].second; ++i)
                        add(r, i, mine(p.code), mine(p.password), map, static_cast<uint32_t>(t), at++);
                }
                std::sort(list.entries.begin() + static_cast<std::ptrdiff_t>(firsts[t]),
                          list.entries.begin() + static_cast<std::ptrdiff_t>(firsts[t + 1]), HitOrder{list});
            });
        }
        runSideBySide(stretches, threads);
    }
    return list;
}

// The after-capture step, on this thread (it is the caller's, which may not be asked from
// several threads), then repeated links' codes shared: once the finders and the link map are
// gone.
void finish(HitList& list, const ExtractHooks& hooks, bool together) {
    if (hooks.afterCapture && !list.empty()) {
        const auto block = static_cast<uint32_t>(list.blocks.size());
        std::string changed;
        for (HitList::Entry& entry : list.entries)
            entry.link = HitList::put(changed, block, hooks.afterCapture(list.text(entry.link)));
        list.blocks.push_back(std::move(changed));
    }
    shareRepeatedCodes(list, together);
}

// Zero-width characters and the soft hyphen, which posts slip into keywords and links to get
// past filters. Extraction reads through them, so no link, code or remark holds one.
bool isInvisible(char32_t c) {
    return (c - 0x200Bu <= 0x200Du - 0x200Bu) | (c == 0x2060) | (c == 0xFEFF) | (c == 0x00AD);
}

// The capture without its invisible characters, and where each kept character stood.
struct VisibleText {
    std::u32string text;
    std::vector<size_t> origin; // empty when nothing was dropped
};

VisibleText dropInvisible(std::u32string_view text) {
    VisibleText out;
    if (!common::anyOfSideBySide(text, [](char32_t c) { return isInvisible(c); })) return out;
    out.text.reserve(text.size());
    out.origin.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (isInvisible(text[i])) continue;
        out.text += text[i];
        out.origin.push_back(i);
    }
    return out;
}

// Positions of hits found in the visible text, as offsets of the capture.
void restorePositions(HitList& hits, const VisibleText& visible) {
    if (visible.origin.empty()) return;
    for (HitList::Entry& e : hits.entries)
        e.position = visible.origin[e.position];
}

MatchBudget::Duration allowanceFor(std::u32string_view text, const ExtractHooks& hooks) {
    return hooks.budget ? *hooks.budget : MatchBudget::allowanceFor(text.size());
}

} // namespace

std::vector<LinkHit> getHyperlinksInfo(std::u32string_view capture, const LinkRule& rule, const ExtractHooks& hooks,
                                       ExtractStatus* status) {
    auto compiled = compileRule(rule);
    if (!compiled) return {};
    const VisibleText visible = dropInvisible(capture);
    const std::u32string_view text = visible.origin.empty() ? capture : std::u32string_view(visible.text);
    ScanPlan plan{false, allowanceFor(text, hooks), std::nullopt};
    MatchBudget budget(plan.allowance);
    std::vector<RuleLinks> rules;
    rules.push_back({std::move(*compiled), {}});
    rules.back().found = findLinks(rules.back().rule, text, budget);
    HitList hits = extract(text, rules, hooks, budget, plan);
    finish(hits, hooks, false);
    restorePositions(hits, visible);
    if (status) status->budgetExceeded = budget.exceeded();
    return hits.release(false);
}

namespace {

// Orders the hits by HitOrder, with the work shared out among `threads` threads. A small capture's
// hits come rule by rule; a large capture's come in order already (each thread orders the hits it
// made), but for hits of one place whose link or code the after-capture step or a repeated link's
// code changed.
void sortHits(HitList& list, size_t threads) {
    const HitOrder less{list};
    std::vector<HitList::Entry>& hits = list.entries;
    if (threads < 2) {
        if (std::is_sorted(hits.begin(), hits.end(), less)) return;
    } else {
        // Looked at in stretches side by side, each with the first of the next stretch.
        std::vector<char> inOrder(threads, 1);
        std::vector<std::function<void()>> looks;
        for (size_t t = 0; t < threads; ++t)
            looks.push_back([&, t] {
                const size_t from = hits.size() * t / threads,
                             to = std::min(hits.size(), hits.size() * (t + 1) / threads + 1);
                inOrder[t] = std::is_sorted(hits.begin() + static_cast<std::ptrdiff_t>(from),
                                            hits.begin() + static_cast<std::ptrdiff_t>(std::max(from, to)), less);
            });
        runSideBySide(looks, threads);
        if (std::find(inOrder.begin(), inOrder.end(), 0) == inOrder.end()) return;
    }
    // Positions and places sorted, then each hit moved once: far cheaper than moving hits about
    // while sorting. The order is by numbers alone first; hits are compared only within a run of
    // one position (a link two rules found). Hits that compare equal are equal, so their order
    // among them is no matter.
    using Place = std::pair<size_t, size_t>;
    std::vector<Place> order;
    order.reserve(hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
        order.emplace_back(hits[i].position, i);
    common::sortSideBySide(order, std::less<Place>(), threads);
    // Runs of one position put in order, and the hits moved, a stretch per thread.
    std::vector<size_t> cuts{0};
    for (size_t t = 1; t < threads; ++t) {
        size_t at = std::max(cuts.back(), order.size() * t / threads);
        while (at > 0 && at < order.size() && order[at].first == order[at - 1].first)
            ++at;
        cuts.push_back(at);
    }
    cuts.push_back(order.size());
    std::vector<HitList::Entry> sorted;
    common::resizeSideBySide(sorted, hits.size());
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t + 1 < cuts.size(); ++t)
        jobs.push_back([&, from = cuts[t], to = cuts[t + 1]] {
            for (size_t run = from; run < to;) {
                size_t end = run + 1;
                while (end < to && order[end].first == order[run].first)
                    ++end;
                if (end - run > 1)
                    std::sort(order.begin() + static_cast<std::ptrdiff_t>(run),
                              order.begin() + static_cast<std::ptrdiff_t>(end),
                              [&](const Place& a, const Place& b) { return less(hits[a.second], hits[b.second]); });
                run = end;
            }
            for (size_t i = from; i < to; ++i)
                sorted[i] = hits[order[i].second];
        });
    runSideBySide(jobs, threads);
    hits = std::move(sorted);
}

} // namespace

CompositeList getCompositeList(std::u32string_view capture, const std::vector<LinkRule>& rules,
                               const ExtractHooks& hooks) {
    CompositeList out;
    const VisibleText visible = dropInvisible(capture);
    const std::u32string_view text = visible.origin.empty() ? capture : std::u32string_view(visible.text);
    ScanPlan plan{hooks.sideBySide && sideBySide(text.size()), allowanceFor(text, hooks), std::nullopt};
    MatchBudget budget(plan.allowance);
    std::vector<RuleLinks> compiled;
    for (const LinkRule& rule : rules) {
        auto c = compileRule(rule);
        if (!c) {
            out.skippedRules.push_back(rule.name);
            continue;
        }
        compiled.push_back({std::move(*c), {}});
    }
    // One scan per pattern (rules alike share one), and side by side the scan for other links,
    // each cut into stretches where its pattern allows.
    std::vector<RuleLinks*> scanned;
    std::vector<std::function<void(MatchBudget&)>> scans;
    std::deque<StretchedScan<Found>> stretched;
    std::vector<std::pair<RuleLinks*, StretchedScan<Found>*>> merges;
    const std::vector<size_t> cuts = StretchedScan<Found>::cutsOf(0, text.size(), sideBySideThreads());
    const auto inStretches = [&](StretchedScan<Found>& scan) {
        for (size_t k = 0; k < scan.stretches(); ++k)
            scans.push_back([&scan, k](MatchBudget& b) { scan.scan(k, b); });
    };
    for (RuleLinks& r : compiled) {
        if (std::any_of(scanned.begin(), scanned.end(),
                        [&](const RuleLinks* s) { return s->rule.pattern == r.rule.pattern; }))
            continue;
        scanned.push_back(&r);
        if (auto step = plan.together ? stepOf(r.rule, text) : nullptr) {
            inStretches(stretched.emplace_back(cuts, std::move(step)));
            merges.emplace_back(&r, &stretched.back());
        } else {
            scans.push_back([&r, text](MatchBudget& b) { r.found = findLinks(r.rule, text, b); });
        }
    }
    if (plan.together) {
        inStretches(stretched.emplace_back(cuts, matchStep(otherLinkPattern(), text)));
        merges.emplace_back(nullptr, &stretched.back());
    }
    runScans(scans, plan.together, budget, plan.allowance);
    // The stretches' steps joined, each scan's side by side with the others'.
    std::vector<std::function<void(MatchBudget&)>> joins;
    for (const auto& [rule, scan] : merges)
        joins.push_back([&plan, rule, scan](MatchBudget& b) {
            std::vector<Found> found = scan->merge(0, b);
            if (rule) {
                rule->found = std::move(found);
                return;
            }
            std::vector<Span>& others = plan.others.emplace();
            others.reserve(found.size());
            for (const Found& f : found)
                others.push_back({f.start, f.start + f.length});
        });
    runScans(joins, plan.together, budget, plan.allowance);
    scans.clear(); // the stretches' steps are not held while the hits are made
    stretched.clear();
    for (RuleLinks& r : compiled)
        for (const RuleLinks* s : scanned)
            if (s != &r && s->rule.pattern == r.rule.pattern) r.found = s->found;
    out.hits = extract(text, compiled, hooks, budget, plan);
    compiled = std::vector<RuleLinks>(); // their links are in the hits now
    finish(out.hits, hooks, plan.together);
    restorePositions(out.hits, visible);
    out.budgetExceeded = budget.exceeded();
    sortHits(out.hits, plan.together ? sideBySideThreads() : 1);
    return out;
}

CompositeResult getCompositeHits(std::u32string_view capture, const std::vector<LinkRule>& rules,
                                 const ExtractHooks& hooks) {
    CompositeList list = getCompositeList(capture, rules, hooks);
    return {list.hits.release(hooks.sideBySide), std::move(list.skippedRules), list.budgetExceeded};
}

} // namespace links
