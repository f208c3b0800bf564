#include "common/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>

namespace regex {
namespace {

// The program's white space: Unicode white space plus the separators U+001C..U+001F.
// Written as the characters themselves, so the set does not depend on how escapes are read.
constexpr std::u32string_view kSpaceSet =
    U"\t\n\v\f\r\x1c-\x20\x85\xa0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000";

// Base matching budget; long subjects get more, so a plain scan over a big text never trips it,
// while a pattern with exponential backtracking still stops within a fraction of a second.
constexpr uint32_t kBaseMatchLimit = 10'000'000;

bool isScalar(char32_t c) {
    return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

// Rewrites the dialect's escapes into PCRE2 syntax: \s and \S as the program's white-space set,
// \Z as the very end of the text. \Q...\E quotes and character classes are respected.
std::u32string rewritePattern(std::u32string_view p) {
    std::u32string out;
    out.reserve(p.size() + 16);
    bool inClass = false;
    bool quoted = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (quoted) {
            out.push_back(c);
            if (c == U'\\' && i + 1 < p.size() && p[i + 1] == U'E') {
                out.push_back(U'E');
                ++i;
                quoted = false;
            }
            continue;
        }
        if (c == U'\\' && i + 1 < p.size()) {
            const char32_t n = p[i + 1];
            ++i;
            if (n == U'Q') {
                quoted = true;
                out += U"\\Q";
            } else if (n == U's') {
                if (inClass) {
                    out += kSpaceSet;
                } else {
                    out += U"[";
                    out += kSpaceSet;
                    out += U"]";
                }
            } else if (n == U'S' && !inClass) {
                out += U"[^";
                out += kSpaceSet;
                out += U"]";
            } else if (n == U'Z' && !inClass) {
                out += U"\\z";
            } else {
                out.push_back(U'\\');
                out.push_back(n);
            }
            continue;
        }
        if (!inClass && c == U'[') {
            inClass = true;
            out.push_back(c);
            // A ']' right after '[' or '[^' is a literal member.
            if (i + 1 < p.size() && p[i + 1] == U'^') out.push_back(p[++i]);
            if (i + 1 < p.size() && p[i + 1] == U']') out.push_back(p[++i]);
            continue;
        }
        if (inClass && c == U'[' && i + 1 < p.size() && p[i + 1] == U':') {
            // A POSIX class such as [:alpha:] inside a class: copy it whole.
            const size_t close = p.find(U":]", i + 2);
            if (close != std::u32string_view::npos) {
                out.append(p.substr(i, close + 2 - i));
                i = close + 1;
                continue;
            }
        }
        if (inClass && c == U']') inClass = false;
        out.push_back(c);
    }
    return out;
}

std::string errorText(int code) {
    PCRE2_UCHAR32 buffer[256];
    const int n = pcre2_get_error_message(code, buffer, 256);
    std::string out;
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<char>(buffer[i] < 128 ? buffer[i] : '?'));
    return out;
}

// Per-thread matching resources: a JIT stack large enough for deep patterns, and match data.
struct ThreadResources {
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
    pcre2_match_data* matchData = nullptr; // reused by every match of this thread
    uint32_t matchPairs = 0;

    pcre2_match_data* matchDataFor(size_t pairs) {
        if (pairs > matchPairs) {
            pcre2_match_data_free(matchData);
            matchPairs = static_cast<uint32_t>(std::max<size_t>(pairs, 16));
            matchData = pcre2_match_data_create(matchPairs, nullptr);
        }
        return matchData;
    }

    ThreadResources() {
        context = pcre2_match_context_create(nullptr);
        jitStack = pcre2_jit_stack_create(64 * 1024, 8 * 1024 * 1024, nullptr);
        if (jitStack) pcre2_jit_stack_assign(context, nullptr, jitStack);
    }
    ~ThreadResources() {
        pcre2_match_data_free(matchData);
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(context);
    }
    ThreadResources(const ThreadResources&) = delete;
    ThreadResources& operator=(const ThreadResources&) = delete;
};

// Held through a key of the threads library, not as a thread_local object: with MinGW-w64 a
// thread_local's storage can be gone before its destructor runs when its thread ends, while a
// key's destructor is handed the value itself.
ThreadResources& threadResources() {
    static const pthread_key_t key = [] {
        pthread_key_t k;
        pthread_key_create(&k, [](void* resources) { delete static_cast<ThreadResources*>(resources); });
        return k;
    }();
    auto* resources = static_cast<ThreadResources*>(pthread_getspecific(key));
    if (!resources) {
        resources = new ThreadResources;
        pthread_setspecific(key, resources);
    }
    return *resources;
}

// Makes whole-text operations safe on texts that hold values that are not Unicode scalars:
// they are replaced by U+FFFD in a copy of the same length, so every offset stays valid.
const std::u32string_view sanitized(std::u32string_view text, std::u32string& storage) {
    if (std::all_of(text.begin(), text.end(), isScalar)) return text;
    storage.assign(text);
    for (char32_t& c : storage)
        if (!isScalar(c)) c = 0xFFFD;
    return storage;
}

} // namespace

struct Regex::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

std::u32string_view Match::view(size_t group) const {
    if (!matched(group)) return {};
    return subject_.substr(start(group), end(group) - start(group));
}

Regex::Regex() : error_("no pattern"), baseMatchLimit_(kBaseMatchLimit), limitHit_(std::make_shared<std::atomic<bool>>(false)) {}

namespace {

// The pattern compiled in the program's dialect, without JIT; null with the error code and offset.
pcre2_code* compileCode(std::u32string_view pattern, unsigned flags, int& errorCode, PCRE2_SIZE& errorOffset) {
    const std::u32string rewritten = rewritePattern(pattern);
    // The offset limit is for searches that may only find matches starting before a place.
    uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_CIRCUMFLEX | PCRE2_ALT_BSUX | PCRE2_USE_OFFSET_LIMIT;
    if (flags & IgnoreCase) options |= PCRE2_CASELESS;
    if (flags & MultiLine) options |= PCRE2_MULTILINE;
    if (flags & DotAll) options |= PCRE2_DOTALL;

    pcre2_compile_context* cctx = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(cctx, PCRE2_NEWLINE_LF);
    pcre2_set_compile_extra_options(cctx, PCRE2_EXTRA_ALT_BSUX);
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR32>(rewritten.data()), rewritten.size(), options,
                                     &errorCode, &errorOffset, cctx);
    pcre2_compile_context_free(cctx);
    return code;
}

} // namespace

Regex::Regex(std::u32string_view pattern, unsigned flags)
    : pattern_(pattern), flags_(flags), baseMatchLimit_(kBaseMatchLimit), limitHit_(std::make_shared<std::atomic<bool>>(false)) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = compileCode(pattern, flags, errorCode, errorOffset);
    if (!code) {
        error_ = errorText(errorCode);
        errorOffset_ = std::min<size_t>(errorOffset, pattern.size());
        return;
    }
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE); // falls back to the interpreter when JIT is unavailable
    uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    groupCount_ = captures;
    auto holder = std::make_shared<Code>();
    holder->code = code;
    code_ = std::move(holder);
}

size_t Regex::minLength() const {
    if (!code_) return 0;
    uint32_t length = 0;
    pcre2_pattern_info(code_->code, PCRE2_INFO_MINLENGTH, &length);
    return length;
}

int Regex::groupIndex(std::u32string_view name) const {
    if (!code_) return -1;
    const std::u32string n(name);
    const int index = pcre2_substring_number_from_name(code_->code, reinterpret_cast<PCRE2_SPTR32>(n.c_str()));
    return index > 0 ? index : -1;
}

std::optional<Match> Regex::run(std::u32string_view text, size_t from, unsigned options, size_t startBefore) const {
    if (!code_ || from > text.size() || from >= startBefore) return std::nullopt;
    ThreadResources& res = threadResources();
    pcre2_set_offset_limit(res.context, startBefore > text.size() ? PCRE2_UNSET : startBefore - 1);
    const uint64_t limit = uint64_t{baseMatchLimit_} + 64ull * text.size();
    pcre2_set_match_limit(res.context, static_cast<uint32_t>(std::min<uint64_t>(limit, 0xFFFFFFFFu)));
    pcre2_match_data* md = res.matchDataFor(groupCount_ + 1);
    // Texts come from the UTF helpers, which only produce scalar values; whole-text operations
    // sanitize their subject first.
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR32>(text.data()), text.size(), from,
                               options | PCRE2_NO_UTF_CHECK, md, res.context);
    std::optional<Match> result;
    if (rc > 0) {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
        Match m;
        m.subject_ = text;
        m.offsets_.resize(2 * (groupCount_ + 1), Match::npos);
        const size_t pairs = std::min<size_t>(static_cast<size_t>(rc), groupCount_ + 1);
        for (size_t g = 0; g < pairs; ++g) {
            if (ov[2 * g] == PCRE2_UNSET) continue;
            m.offsets_[2 * g] = ov[2 * g];
            m.offsets_[2 * g + 1] = ov[2 * g + 1];
        }
        result = std::move(m);
    } else if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
               rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        limitHit_->store(true, std::memory_order_relaxed);
    } else if (rc != PCRE2_ERROR_NOMATCH) {
        std::fprintf(stdout, "regular expression error: %s\n", errorText(rc).c_str());
        limitHit_->store(true, std::memory_order_relaxed);
    }
    return result;
}

std::optional<Match> Regex::search(std::u32string_view text, size_t from) const {
    return run(text, from, 0);
}

std::optional<Match> Regex::search(std::u32string_view text, size_t from, size_t startBefore) const {
    return run(text, from, 0, startBefore);
}

std::optional<Match> Regex::matchAt(std::u32string_view text, size_t at) const {
    return run(text, at, PCRE2_ANCHORED);
}

std::optional<Match> Regex::fullMatch(std::u32string_view text) const {
    return run(text, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

std::vector<Match> Regex::findAll(std::u32string_view text, size_t maxCount) const {
    std::vector<Match> out;
    if (!code_) return out;
    Cursor cursor;
    while (maxCount == 0 || out.size() < maxCount) {
        std::optional<Match> m = next(text, cursor);
        if (!m) break;
        out.push_back(std::move(*m));
    }
    return out;
}

std::optional<Match> Regex::next(std::u32string_view text, Cursor& cursor) const {
    if (!code_ || cursor.pos > text.size()) return std::nullopt;
    std::optional<Match> m;
    if (cursor.lastWasEmpty) {
        // After an empty match, first look for a non-empty one at the same place, then move on.
        m = run(text, cursor.pos, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
        if (!m) {
            if (cursor.pos >= text.size()) {
                cursor.pos = text.size() + 1;
                return std::nullopt;
            }
            m = run(text, cursor.pos + 1, 0);
        }
    } else {
        m = run(text, cursor.pos, 0);
    }
    if (!m) {
        cursor.pos = text.size() + 1;
        return std::nullopt;
    }
    cursor.lastWasEmpty = m->start() == m->end();
    cursor.pos = m->end();
    return m;
}

namespace {

// A parsed replacement template: literal runs and group references, in order.
struct TemplatePiece {
    std::u32string literal;
    size_t group = 0;
    bool isGroup = false;
};

struct ParsedTemplate {
    std::vector<TemplatePiece> pieces;
    std::string error; // empty when the template is good
};

char32_t simpleEscape(char32_t c) {
    switch (c) {
    case U'n':
        return U'\n';
    case U't':
        return U'\t';
    case U'r':
        return U'\r';
    case U'f':
        return U'\f';
    case U'v':
        return U'\v';
    case U'a':
        return U'\a';
    case U'b':
        return U'\b';
    case U'\\':
        return U'\\';
    case U'0':
        return U'\0';
    default:
        return 0xFFFFFFFF;
    }
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

ParsedTemplate parseTemplate(const Regex& re, std::u32string_view tmpl) {
    ParsedTemplate parsed;
    auto literal = [&]() -> std::u32string& {
        if (parsed.pieces.empty() || parsed.pieces.back().isGroup) parsed.pieces.emplace_back();
        return parsed.pieces.back().literal;
    };
    auto group = [&](size_t number) -> bool {
        if (number > re.groupCount()) {
            parsed.error = "invalid group reference " + std::to_string(number);
            return false;
        }
        parsed.pieces.push_back(TemplatePiece{{}, number, true});
        return true;
    };
    for (size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] != U'\\') {
            literal().push_back(tmpl[i]);
            continue;
        }
        if (i + 1 >= tmpl.size()) {
            parsed.error = "bad escape (end of template)";
            return parsed;
        }
        const char32_t n = tmpl[++i];
        if (n == U'g') {
            if (i + 1 >= tmpl.size() || tmpl[i + 1] != U'<') {
                parsed.error = "missing <";
                return parsed;
            }
            const size_t close = tmpl.find(U'>', i + 2);
            if (close == std::u32string_view::npos) {
                parsed.error = "missing >, unterminated name";
                return parsed;
            }
            const std::u32string_view name = tmpl.substr(i + 2, close - i - 2);
            if (name.empty()) {
                parsed.error = "missing group name";
                return parsed;
            }
            size_t number = 0;
            if (std::all_of(name.begin(), name.end(), isDigit)) {
                for (char32_t c : name)
                    number = std::min<size_t>(number * 10 + (c - U'0'), 100000);
            } else if (const int index = re.groupIndex(name); index > 0) {
                number = static_cast<size_t>(index);
            } else {
                parsed.error = "unknown group name";
                return parsed;
            }
            if (!group(number)) return parsed;
            i = close;
        } else if (n >= U'1' && n <= U'9') {
            size_t number = n - U'0';
            if (i + 1 < tmpl.size() && isDigit(tmpl[i + 1])) number = number * 10 + (tmpl[++i] - U'0');
            if (!group(number)) return parsed;
        } else if (const char32_t e = simpleEscape(n); e != 0xFFFFFFFF) {
            literal().push_back(e);
        } else if (isAsciiLetter(n)) {
            parsed.error = std::string("bad escape \\") + static_cast<char>(n);
            return parsed;
        } else {
            // Other escapes, such as "\&", stay as written.
            literal().push_back(U'\\');
            literal().push_back(n);
        }
    }
    return parsed;
}

void appendExpansion(std::u32string& out, const ParsedTemplate& parsed, const Match& match) {
    for (const TemplatePiece& piece : parsed.pieces) {
        if (piece.isGroup)
            out += match.view(piece.group);
        else
            out += piece.literal;
    }
}

} // namespace

std::optional<std::string> Regex::templateError(std::u32string_view tmpl) const {
    ParsedTemplate parsed = parseTemplate(*this, tmpl);
    if (parsed.error.empty()) return std::nullopt;
    return std::move(parsed.error);
}

std::optional<std::u32string> Regex::expand(const Match& match, std::u32string_view tmpl) const {
    const ParsedTemplate parsed = parseTemplate(*this, tmpl);
    if (!parsed.error.empty()) return std::nullopt;
    std::u32string out;
    appendExpansion(out, parsed, match);
    return out;
}

std::optional<std::u32string> Regex::substitute(std::u32string_view text, std::u32string_view tmpl,
                                                size_t count) const {
    size_t replaced = 0;
    return substitute(text, tmpl, count, replaced);
}

std::optional<std::u32string> Regex::substitute(std::u32string_view text, std::u32string_view tmpl, size_t count,
                                                size_t& replaced) const {
    replaced = 0;
    if (!code_) return std::nullopt;
    const ParsedTemplate parsed = parseTemplate(*this, tmpl);
    if (!parsed.error.empty()) return std::nullopt;
    std::u32string storage;
    const std::u32string_view subject = sanitized(text, storage);
    std::u32string out;
    out.reserve(text.size());
    size_t last = 0;
    for (const Match& m : findAll(subject, count)) {
        out.append(text.substr(last, m.start() - last));
        appendExpansion(out, parsed, m);
        last = m.end();
        ++replaced;
    }
    out.append(text.substr(last));
    return out;
}

std::vector<std::u32string> Regex::split(std::u32string_view text, size_t maxSplit) const {
    std::vector<std::u32string> out;
    if (!code_) {
        out.emplace_back(text);
        return out;
    }
    std::u32string storage;
    const std::u32string_view subject = sanitized(text, storage);
    size_t last = 0;
    for (const Match& m : findAll(subject, maxSplit)) {
        out.emplace_back(text.substr(last, m.start() - last));
        for (size_t g = 1; g < m.size(); ++g)
            out.emplace_back(m.view(g));
        last = m.end();
    }
    out.emplace_back(text.substr(last));
    return out;
}

bool isCorrectRegular(std::u32string_view pattern, unsigned flags) {
    // Asked on every capture and keystroke: compiling is all it takes, the JIT step is left out.
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = compileCode(pattern, flags, errorCode, errorOffset);
    pcre2_code_free(code);
    return code != nullptr;
}

bool isSpace(char32_t c) {
    if (c > 0x3000 || (c > 0x20 && c < 0x85)) return false; // most text, at once
    // Read from the class the patterns use, so that the two never disagree.
    for (size_t i = 0; i < kSpaceSet.size(); ++i) {
        if (i + 2 < kSpaceSet.size() && kSpaceSet[i + 1] == U'-') {
            if (c >= kSpaceSet[i] && c <= kSpaceSet[i + 2]) return true;
            i += 2;
        } else if (c == kSpaceSet[i]) {
            return true;
        }
    }
    return false;
}

std::u32string escape(std::u32string_view text) {
    static constexpr std::u32string_view special = U"\\^$.|?*+()[]{}-/#& \t\n\r\v\f~";
    std::u32string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) {
        if (special.find(c) != std::u32string_view::npos) out.push_back(U'\\');
        if (c == U'\n')
            out += U"n";
        else if (c == U'\t')
            out += U"t";
        else if (c == U'\r')
            out += U"r";
        else if (c == U'\v')
            out += U"v";
        else if (c == U'\f')
            out += U"f";
        else
            out.push_back(c);
    }
    return out;
}

} // namespace regex
