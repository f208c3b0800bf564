#include "text/Intercept.h"

#include "common/Regex.h"
#include "text/DecimalText.h"

namespace text {
namespace {

constexpr unsigned kSearchFlags = regex::IgnoreCase | regex::MultiLine;

std::optional<KeyMatch> find(const regex::Regex& re, std::u32string_view text) {
    const auto m = re.search(text);
    if (!m) return std::nullopt;
    return KeyMatch{m->start(), m->length()};
}

std::u32string joinLines(const std::vector<std::u32string_view>& lines) {
    std::u32string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out.push_back(U'\n');
        out.append(lines[i]);
    }
    return out;
}

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x1C || c == 0x1D || c == 0x1E || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

// True when a match of the pattern can only depend on the text from where it starts onward: no
// "^", no \A \b \B \G \K, no look-behind (or anything else that opens with "(?<" or "(*").
// Such a pattern finds in a suffix of a text exactly the matches of the text that lie in it.
bool lookingOnlyForward(std::u32string_view pattern) {
    bool inClass = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (c == U'\\') {
            if (++i >= pattern.size()) break;
            if (!inClass && std::u32string_view(U"AbBGK").find(pattern[i]) != std::u32string_view::npos) return false;
            continue;
        }
        if (inClass) {
            if (c == U']') inClass = false;
            continue;
        }
        if (c == U'[') {
            inClass = true;
            // A "]" right after "[" or "[^" is a member, not the end.
            if (i + 1 < pattern.size() && pattern[i + 1] == U'^') ++i;
            if (i + 1 < pattern.size() && pattern[i + 1] == U']') ++i;
        } else if (c == U'^') {
            return false;
        } else if (c == U'(' && i + 2 < pattern.size() &&
                   (pattern[i + 1] == U'*' || (pattern[i + 1] == U'?' && pattern[i + 2] == U'<'))) {
            return false;
        }
    }
    return true;
}

// Mode 4: the pieces between keyword 1 and keyword 2, again and again.
std::u32string betweenRepeatedly(std::u32string_view text, const regex::Regex& key1, const regex::Regex& key2,
                                 int handle, int include) {
    std::vector<std::u32string> pieces;
    std::u32string_view rest = text;
    size_t offset = 0; // where the rest starts in the text
    // Keyword 1 is searched in every rest; when its matches cannot depend on what lies before
    // the rest, the last result stays good until the rest has moved past it, which keeps a long
    // text with a rare keyword 1 from being searched again and again to its end.
    const bool reuse = lookingOnlyForward(key1.pattern());
    bool known = false;
    std::optional<KeyMatch> key1At; // the last keyword-1 result, in positions of the text
    for (auto m2 = find(key2, rest); m2; m2 = find(key2, rest)) {
        // An empty match at the start of the rest would not move the walk on: it ends here.
        if (m2->length == 0 && m2->position == 0) break;
        if (!reuse || !known || (key1At && key1At->position < offset)) {
            const auto m1 = find(key1, rest);
            key1At = m1 ? std::optional<KeyMatch>(KeyMatch{m1->position + offset, m1->length}) : std::nullopt;
            known = true;
        }
        const auto m1 =
            key1At ? std::optional<KeyMatch>(KeyMatch{key1At->position - offset, key1At->length}) : std::nullopt;
        const size_t pieceEnd = m2->position + m2->length;
        pieces.push_back(interceptMatchingKey(rest.substr(0, pieceEnd), m1, m2, handle, include));
        rest.remove_prefix(pieceEnd);
        offset += pieceEnd;
    }
    if (pieces.empty()) return interceptMatchingKey(text, find(key1, text), std::nullopt, handle, include);
    std::u32string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out.push_back(U'\n');
        out += pieces[i];
    }
    return out;
}

// Mode 5: each line in which a match of keyword 1 starts, once, in order.
std::u32string linesWithMatch(std::u32string_view text, const regex::Regex& key1) {
    std::vector<std::u32string_view> lines;
    size_t takenEnd = 0; // end of the last line taken (its line feed or the end of the text)
    bool any = false;
    for (const auto& m : key1.findAll(text)) {
        const size_t s = m.start();
        if (any && s <= takenEnd) continue; // the same line (a match on its line feed included)
        const size_t lf = s == 0 ? std::u32string_view::npos : text.rfind(U'\n', s - 1);
        const size_t lineStart = lf == std::u32string_view::npos ? 0 : lf + 1;
        const size_t lineEnd = std::min(text.find(U'\n', s), text.size());
        lines.push_back(text.substr(lineStart, lineEnd - lineStart));
        takenEnd = lineEnd;
        any = true;
    }
    return joinLines(lines);
}

} // namespace

size_t keyLenght(size_t matchLength, int side, int include) {
    if (side == 0) return include == 1 || include == 3 ? matchLength : 0;
    return include == 0 || include == 3 ? matchLength : 0;
}

std::u32string interceptMatchingKey(std::u32string_view text, const std::optional<KeyMatch>& start,
                                    const std::optional<KeyMatch>& end, int handle, int include) {
    if (!start && !end) return handle == 1 || handle == 3 ? std::u32string(text) : std::u32string();
    const size_t startCut = start ? std::min(start->position + keyLenght(start->length, 0, include), text.size()) : 0;
    const size_t endCut = end ? std::min(end->position + keyLenght(end->length, 1, include), text.size()) : text.size();
    if (endCut <= startCut) return {};
    return std::u32string(text.substr(startCut, endCut - startCut));
}

std::vector<std::u32string_view> splitLines(std::u32string_view text) {
    std::vector<std::u32string_view> lines;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i])) continue;
        lines.push_back(text.substr(begin, i - begin));
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        begin = i + 1;
    }
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

namespace {

// The interception of `text`; `owned`, when given, holds the text and may be handed back.
InterceptResult intercept(std::u32string_view text, const InterceptOptions& o, std::u32string* owned) {
    InterceptResult result;
    const auto uncut = [&](InterceptError error) {
        result.text = owned ? std::move(*owned) : std::u32string(text);
        result.error = error;
        return std::move(result);
    };
    const int mode = o.mode;
    if (mode < 1 || mode > 10) return uncut(InterceptError::None);

    if (mode <= 6) {
        const bool usesKey1 = mode != 2;
        const bool usesKey2 = mode >= 2 && mode <= 4;
        const regex::Regex key1(o.key1, kSearchFlags), key2(o.key2, kSearchFlags);
        if (usesKey1 && !key1.valid()) return uncut(InterceptError::Key1);
        if (usesKey2 && !key2.valid()) return uncut(InterceptError::Key2);
        switch (mode) {
        case 1:
            result.text = interceptMatchingKey(text, find(key1, text), std::nullopt, o.handle, o.include);
            break;
        case 2:
            result.text = interceptMatchingKey(text, std::nullopt, find(key2, text), o.handle, o.include);
            break;
        case 3:
            result.text = interceptMatchingKey(text, find(key1, text), find(key2, text), o.handle, o.include);
            break;
        case 4:
            result.text = betweenRepeatedly(text, key1, key2, o.handle, o.include);
            break;
        case 5:
            result.text = linesWithMatch(text, key1);
            break;
        default: {
            const regex::Regex line(o.key1, regex::IgnoreCase);
            std::vector<std::u32string_view> kept;
            for (const auto l : splitLines(text))
                if (!line.search(l)) kept.push_back(l);
            result.text = joinLines(kept);
        }
        }
        return result;
    }

    const auto n1 = parseInteger(o.length1);
    if (!n1) return uncut(InterceptError::Length1);
    const auto n2 = mode == 10 ? parseInteger(o.length2) : std::optional<long long>(0);
    if (!n2) return uncut(InterceptError::Length2);
    std::vector<std::u32string_view> kept;
    for (const auto l : splitLines(text)) {
        const auto len = static_cast<long long>(l.size());
        const bool pass = mode == 7   ? len < *n1
                          : mode == 8 ? len > *n1
                          : mode == 9 ? len == *n1
                                      : *n1 < len && len < *n2;
        if (pass) kept.push_back(l);
    }
    result.text = joinLines(kept);
    return result;
}

} // namespace

InterceptResult interceptText(std::u32string_view text, const InterceptOptions& options) {
    return intercept(text, options, nullptr);
}

InterceptResult takeInterceptedText(std::u32string&& text, const InterceptOptions& options) {
    return intercept(text, options, &text);
}

} // namespace text
