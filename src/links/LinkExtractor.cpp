#include "links/LinkExtractor.h"

#include "common/Regex.h"
#include "common/constant.h"
#include "links/Patterns.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace links {
namespace {

using regex::Regex;

// What a code or password may be made of.
constexpr std::u32string_view kValueClass = U"[-+~!0-9a-z\\.@#$%&]";

// The code pattern for keyword alternatives K. Between keyword and value it allows the rest of an
// ASCII word the keyword begins ("pass" → "password:"), then word characters that cannot belong
// to a value ("为" in "提取码为"), then colons and white space. Keeping letters and digits out of
// that filler is what keeps a value glued to its keyword ("密码jxnb") whole.
Regex codePattern(std::u32string_view keywords) {
    std::u32string p = U"\\s?.{0,10}(";
    p += keywords;
    p += U")+(?:(?<=[a-z])[a-z]{1,10}(?=[:：\\s]))?[^:^：^\\W0-9a-z]{0,10}[:：\\s]*(";
    p += kValueClass;
    p += U"+)\\s*";
    return Regex(p, regex::IgnoreCase | regex::MultiLine);
}

// A code carried by the link itself (…?pwd=abcd).
const Regex& queryCodePattern() {
    static const Regex re(U"[?&](?:pwd|password)=([-+~!0-9a-z\\.@#$%]+)", regex::IgnoreCase);
    return re;
}

struct CompiledRule {
    Regex link;
    bool hasDomain = false;
    DomainParts domain;
    Regex hostCheck;
};

std::optional<CompiledRule> compileRule(const LinkRule& rule) {
    CompiledRule out;
    std::u32string pattern = publicMethods::convertExpression(rule.expression);
    if (!rule.domain.empty()) {
        out.hasDomain = true;
        out.domain = splitDomain(rule.domain);
        const std::u32string scheme = regex::escape(out.domain.scheme);
        const Regex split(U"(" + scheme + U"://)?(" + regex::escape(out.domain.host) + U")?(.*)/?", regex::IgnoreCase);
        std::u32string path;
        if (auto m = split.search(pattern)) path = m->str(3);
        if (!path.empty() && path.front() == U'/') path.replace(0, 1, U"/?");
        if (path.empty()) path = rule.expression;
        pattern = U"(" + scheme + U"://)?([\\w\\.]*)" + path;
        out.hostCheck = Regex(U"([\\w\\.])+" + path, regex::IgnoreCase);
    }
    out.link = Regex(pattern, regex::IgnoreCase | regex::MultiLine);
    if (!out.link.valid()) return std::nullopt;
    return out;
}

struct Found {
    size_t start;
    size_t length;
    std::u32string text;
};

// A window of the context text, cut at its end.
std::u32string_view slice(std::u32string_view text, size_t from, size_t to) {
    from = std::min(from, text.size());
    to = std::clamp(to, from, text.size());
    return text.substr(from, to - from);
}

std::u32string valueOf(const regex::Match& m, const Regex& re) {
    return m.str(re.groupCount());
}

std::u32string lastValue(const Regex& re, std::u32string_view window) {
    const auto all = re.findAll(window);
    return all.empty() ? std::u32string() : valueOf(all.back(), re);
}

std::u32string firstValue(const Regex& re, std::u32string_view window, size_t* end = nullptr) {
    const auto m = re.search(window);
    if (m && end) *end = m->end();
    return m ? valueOf(*m, re) : std::u32string();
}

// A keyword value found for one link, and where the text it was taken from ends when it came
// from the side after the link (0 otherwise).
struct Value {
    std::u32string text;
    size_t takenUpTo = 0;
};

// Looks for a keyword's value around one link. With 自动 the side after the link wins, and
// each side stops at the neighbouring links so that no link takes its neighbour's value; the
// side before also stops where the previous link's value (taken after it) ends.
Value findValue(const Regex& re, std::u32string_view context, const Found& link, size_t n, int locat, size_t prevEnd,
                size_t nextStart, size_t previousTaken) {
    if (!re.valid()) return {};
    const size_t pos = link.start;
    const size_t beforeFrom = pos > n ? pos - n : 0;
    if (locat == 1) return {lastValue(re, slice(context, beforeFrom, pos))};
    if (locat == 2) return {firstValue(re, slice(context, pos, pos + n))};
    size_t end = 0;
    std::u32string after = firstValue(re, slice(context, pos, std::min(pos + n, nextStart)), &end);
    if (!after.empty()) return {std::move(after), std::min(pos, context.size()) + end};
    return {lastValue(re, slice(context, std::max({beforeFrom, prevEnd, previousTaken}), pos))};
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

} // namespace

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

bool ruleCompiles(const LinkRule& rule) {
    return compileRule(rule).has_value();
}

std::vector<LinkHit> getHyperlinksInfo(std::u32string_view text, const LinkRule& rule, const ExtractHooks& hooks) {
    std::vector<LinkHit> hits;
    const auto compiled = compileRule(rule);
    if (!compiled) return hits;

    std::vector<Found> found;
    for (const auto& m : compiled->link.findAll(text)) {
        if (m.length() == 0) continue;
        if (compiled->hasDomain) {
            const auto host = compiled->hostCheck.search(m.view());
            if (host && !startsWithNoCase(host->view(), compiled->domain.host)) continue;
        }
        found.push_back({m.start(), m.length(), m.str()});
    }
    if (found.empty()) return hits;

    const std::u32string context = hooks.filterText ? hooks.filterText(text) : std::u32string(text);
    const Regex codeRe = rule.extraction.empty() ? Regex() : codePattern(rule.extraction);
    const Regex passRe = rule.password.empty() ? Regex() : codePattern(rule.password);
    const size_t codeWindow = constant::INT_CODE_WINDOW;
    const size_t passWindow = constant::INT_PASSWORD_WINDOW;

    hits.reserve(found.size());
    size_t codeTaken = 0;
    size_t passwordTaken = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        const size_t prevEnd = i == 0 ? 0 : found[i - 1].start + found[i - 1].length;
        const size_t nextStart = i + 1 < found.size() ? found[i + 1].start : context.size();

        LinkHit hit;
        hit.position = f.start;
        const std::u32string whole =
            compiled->hasDomain ? publicMethods::supplementWhole(f.text, compiled->domain.whole) : f.text;
        hit.link = hooks.afterCapture ? hooks.afterCapture(whole) : whole;
        Value code = findValue(codeRe, context, f, codeWindow, rule.excLocat, prevEnd, nextStart, codeTaken);
        codeTaken = code.takenUpTo;
        hit.code = std::move(code.text);
        if (hit.code.empty()) {
            if (auto q = queryCodePattern().search(f.text)) hit.code = q->str(1);
        }
        Value passwordValue =
            findValue(passRe, context, f, passWindow, rule.pwLocat, prevEnd, nextStart, passwordTaken);
        passwordTaken = passwordValue.takenUpTo;
        const std::u32string password = std::move(passwordValue.text);
        if (!password.empty()) hit.remark = std::u32string(constant::STR_PASSWORD_PREFIX) + password;
        hit.remark += getRemarks(context, f.start, f.length, rule.remarks);
        hit.ruleName = rule.name;
        hits.push_back(std::move(hit));
    }
    return hits;
}

void sortHits(std::vector<LinkHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const LinkHit& a, const LinkHit& b) {
        return std::tie(a.position, a.link, a.code, a.remark, a.ruleName) <
               std::tie(b.position, b.link, b.code, b.remark, b.ruleName);
    });
}

CompositeResult getCompositeHits(std::u32string_view text, const std::vector<LinkRule>& rules,
                                 const ExtractHooks& hooks) {
    CompositeResult out;
    for (const LinkRule& rule : rules) {
        if (!ruleCompiles(rule)) {
            out.skippedRules.push_back(rule.name);
            continue;
        }
        auto hits = getHyperlinksInfo(text, rule, hooks);
        out.hits.insert(out.hits.end(), std::make_move_iterator(hits.begin()), std::make_move_iterator(hits.end()));
    }
    sortHits(out.hits);
    return out;
}

} // namespace links
