#include "links/CodeSearch.h"

#include "common/SharedCache.h"
#include "links/MatchBudget.h"
#include "links/StretchedScan.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

namespace links {
namespace {

// Markup a formatted copy leaves between a keyword and its value: HTML tags, BBCode tags and
// the entities of blanks.
constexpr std::u32string_view kTag =
    U"(?:</?[a-z][a-z0-9]{0,10}(?:\\s[^<>\\n]{0,200})?/?>"
    U"|\\[/?(?:b|i|u|s|color|size|font|align|url|quote|code|hide|free|strike|sup|sub|backcolor|bgcolor|highlight"
    U"|p|indent|float|table|tr|td|list)(?:=[^\\[\\]\\n]{0,100})?\\]"
    U"|&(?:nbsp|ensp|emsp|thinsp|quot|#160|#xa0|#8203);)";
// Emphasis, quotes and brackets that wrap a keyword or a value.
constexpr std::u32string_view kMark = U"[*`\"'“”‘’「」『』【】〔〕《》〈〉()（）\\[\\]<>]";
// A label digit ("提取码1：") or a note in brackets ("(区分大小写)") between keyword and colon;
// brackets holding nothing but value characters are a wrapped value, not a note.
constexpr std::u32string_view kNote =
    U"(?>(?:\\h{0,3}(?:[0-9]{1,2}(?=\\h*[:：])"
    U"|[(（](?=[^()（）\\n]{0,20}[^-+~!0-9a-z.@#$%&()（）\\n])[^()（）\\n]{1,20}[)）]))?)";
// After a Chinese keyword the note may also be a word of ASCII letters and digits before a colon:
// a value that follows a separator wins over the one glued to the keyword ("密码jxnb：abcd").
constexpr std::u32string_view kChineseNote =
    U"(?:[0-9a-z]{1,10}(?=\\h*[:：])"
    U"|\\h{0,3}[(（](?=[^()（）\\n]{0,20}[^-+~!0-9a-z.@#$%&()（）\\n])[^()（）\\n]{1,20}[)）])?";
constexpr std::u32string_view kValue = U"([-+~!0-9a-z.@#$%&]++)";
// A line break between keyword and value is crossed only when the next line holds the value
// alone, wrapped in marks or markup or followed by punctuation at most: "提取码\n2 先保存" names no
// code "2". A mobile phone number or a date alone on that line is no code either.
std::u32string loneValue() {
    const std::u32string wrap = U"\\h|" + std::u32string(kTag) + U"|" + std::u32string(kMark);
    return U"(?=(?:" + wrap +
           U")*+(?!1[3-9][0-9]{9}(?![0-9])|[0-9]{4}[-/.][0-9]{1,2}[-/.][0-9]{1,2}(?![0-9]))[-+~!0-9a-z.@#$%&]++(?:" +
           wrap + U"|[,;?。，；！？、])*+(?:\\R|$))";
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace

regex::Regex codePattern(std::u32string_view keywords) {
    // Keywords that do not compile on their own could open a class or group that swallows the
    // rest of the pattern.
    if (!regex::isCorrectRegular(keywords)) return {};
    const std::u32string sepNoColon =
        U"(?:\\h|\\R" + loneValue() + U"|" + std::u32string(kTag) + U"|" + std::u32string(kMark) + U")";
    const std::u32string sep = U"(?:[:：]|" + sepNoColon.substr(3);
    std::u32string p = U"((?:";
    p += keywords;
    p += U")+)";
    // the rest of an English keyword word: "pass" → "password:", "code" → "codes:", never "passport:"
    p += U"(?:(?<=[a-z])(?:word|code|wd|key|phrase|s)(?=[:：\\s]))?";
    p += U"(?|(?<=[0-9a-z])"; // after an ASCII keyword
    p += kNote;
    // a colon; or an "=" before a quoted value (pwd='ab12', unlike a link's ?pwd=ab12); or blanks
    // and marks before a value that holds a digit
    p += U"(?:" + sepNoColon + U"*+[:：]" + sep + U"*+|\\h*+=\\h*+(?=[\"'“‘])" + sep + U"*+|" + sepNoColon +
         U"++(?=[-+~!.@#$%&a-z]*+[0-9]))";
    p += kValue;
    p += U"|(?<![0-9a-z])[^\\W0-9a-z]{0,10}+"; // after a Chinese keyword: words such as "为" first
    p += kChineseNote;
    p += sep + U"*+";
    p += kValue;
    p += U")";
    regex::Regex re(p, regex::IgnoreCase | regex::MultiLine);
    re.setBaseMatchLimit(kExtractMatchLimit);
    return re;
}

std::shared_ptr<const regex::Regex> cachedCodePattern(const std::u32string& keywords) {
    // Compiling the pattern costs more than scanning a short post; captures repeat the same few
    // keyword texts.
    static common::SharedCache<std::u32string, regex::Regex> cache(64);
    return cache.get(keywords, [&] { return codePattern(keywords); });
}

namespace {

// What a scan for codes makes of one match: an ASCII keyword never starts inside a word
// ("barcode"), checked here rather than by a look-behind in the pattern, which would keep the
// engine from skipping ahead quickly; then the scan goes on right after the keyword's start.
// Otherwise the code the match holds, if it holds one.
struct ReadMatch {
    bool inWord = false;
    std::optional<CodeMatch> code;
};
ReadMatch readMatch(const regex::Match& m, std::u32string_view context, size_t value) {
    const size_t keyword = m.start(1);
    if (keyword > 0 && isAsciiLetter(context[keyword - 1]) && isAsciiLetter(context[keyword])) return {true, {}};
    if (!m.matched(value) || m.length(value) == 0) return {};
    return {false, CodeMatch{keyword, m.start(value), m.end(value)}};
}

} // namespace

std::vector<CodeMatch> scanCodes(const regex::Regex& pattern, std::u32string_view context, MatchBudget* budget,
                                 const std::vector<Span>* regions) {
    std::vector<CodeMatch> out;
    if (!pattern.valid()) return out;
    const size_t value = pattern.groupCount();
    const std::vector<Span> whole{{0, context.size()}};
    size_t done = 0; // where the previous region's scan stopped
    for (const Span& region : regions ? *regions : whole) {
        // The text after the region is there for the separators and value of a keyword near its end.
        const std::u32string_view subject = context.substr(0, std::min(context.size(), region.end + kTailRoom));
        regex::Regex::Cursor cursor{std::max(region.start, done), false};
        while (!(budget && budget->spent())) {
            const auto m = pattern.next(subject, cursor);
            if (budget) budget->note(pattern);
            if (!m || m->start(1) >= region.end) break;
            const ReadMatch read = readMatch(*m, context, value);
            if (read.inWord) {
                cursor = {m->start(1) + 1, false};
                continue;
            }
            if (!read.code) continue;
            out.push_back(*read.code);
            done = m->end();
        }
    }
    return out;
}

bool scansInStretches(const regex::Regex& pattern) {
    const std::u32string& p = pattern.pattern();
    return pattern.valid() && pattern.minLength() > 0 && p.find(U"(*") == std::u32string::npos &&
           p.find(U"\\G") == std::u32string::npos && p.find(U"\\K") == std::u32string::npos;
}

std::function<std::vector<CodeMatch>(MatchBudget&)>
scanCodesInStretches(std::shared_ptr<const regex::Regex> pattern, std::u32string_view context,
                     const std::vector<Span>& regions, size_t parts, std::vector<std::function<void(MatchBudget&)>>& jobs) {
    if (!scansInStretches(*pattern)) return {};
    // What a match keeps: its code, and where it ends (the next region's scan starts there at
    // the earliest).
    using Kept = std::pair<CodeMatch, size_t>;
    using Scan = StretchedScan<Kept>;
    struct State {
        std::shared_ptr<const regex::Regex> pattern;
        std::vector<Span> regions;
        std::deque<Scan> scans; // one per region; stays in place while jobs refer to it
    };
    auto state = std::make_shared<State>(State{std::move(pattern), regions, {}});
    constexpr size_t kLeast = 1 << 16; // a stretch shorter than this is not worth a job of its own
    for (const Span& region : state->regions) {
        const std::u32string_view subject = context.substr(0, std::min(context.size(), region.end + kTailRoom));
        const regex::Regex& re = *state->pattern;
        const size_t value = re.groupCount();
        // One step of scanCodes' loop over this region.
        Scan::StepFn step = [&re, subject, context, value](size_t from, size_t limit,
                                                          MatchBudget& budget) -> std::optional<Scan::Step> {
            if (budget.spent()) return std::nullopt;
            const auto m = re.search(subject, from, limit); // the keyword starts the match
            budget.note(re);
            if (!m || m->start(1) >= limit) return std::nullopt;
            const ReadMatch read = readMatch(*m, context, value);
            if (read.inWord) return Scan::Step{m->start(), m->start(1) + 1, std::nullopt};
            if (!read.code) return Scan::Step{m->start(), m->end(), std::nullopt};
            return Scan::Step{m->start(), m->end(), Kept{*read.code, m->end()}};
        };
        const size_t length = region.end - region.start;
        const size_t n = std::clamp<size_t>(length / kLeast, 1, std::max<size_t>(parts, 1));
        Scan& scan = state->scans.emplace_back(Scan::cutsOf(region.start, region.end, n), std::move(step));
        for (size_t k = 0; k < scan.stretches(); ++k)
            jobs.push_back([&scan, k, state](MatchBudget& budget) { scan.scan(k, budget); });
    }
    return [state](MatchBudget& budget) {
        std::vector<CodeMatch> out;
        size_t done = 0;
        for (size_t r = 0; r < state->regions.size(); ++r) {
            for (const Kept& kept : state->scans[r].merge(std::max(state->regions[r].start, done), budget)) {
                out.push_back(kept.first);
                done = kept.second;
            }
        }
        return out;
    };
}

std::u32string queryCode(std::u32string_view link) {
    static const regex::Regex re(U"[?&](?:pwd|password|passcode)=([0-9a-z]+)", regex::IgnoreCase);
    // most links have no query: no call at all
    if (std::none_of(link.begin(), link.end(), [](char32_t c) { return c == U'?' || c == U'&'; })) return {};
    if (auto m = re.search(link)) return m->str(1);
    return {};
}

size_t keywordHits(const std::u32string& keywords, std::u32string_view text, size_t most, MatchBudget* budget) {
    static common::SharedCache<std::u32string, regex::Regex> cache(64);
    const auto pattern = cache.get(keywords, [&] {
        regex::Regex re;
        if (!keywords.empty() && regex::isCorrectRegular(keywords))
            re = regex::Regex(U"(?:" + keywords + U")+", regex::IgnoreCase);
        re.setBaseMatchLimit(kExtractMatchLimit);
        return re;
    });
    const regex::Regex& re = *pattern;
    if (!re.valid()) return 0;
    size_t hits = 0;
    regex::Regex::Cursor cursor;
    while (hits < most && !(budget && budget->spent())) {
        const auto m = re.next(text, cursor);
        if (budget) budget->note(re);
        if (!m) break;
        if (m->length() > 0) ++hits;
    }
    return hits;
}

namespace {

constexpr std::u32string_view kDriveHosts =
    U"(?:[-0-9a-z]{1,63}\\.)?(?:pan\\.baidu\\.com|pan\\.quark\\.cn|cloud\\.189\\.cn|pan\\.xunlei\\.com"
    U"|(?:aliyundrive|alipan|123pan|123684|123865|123912)\\.(?:com|cn)|lanzou[a-z]?\\.com)";

// A short code: letters and digits, at least one digit.
bool holdsDigit(std::u32string_view s) {
    return std::any_of(s.begin(), s.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

} // namespace

bool isDriveLink(std::u32string_view link) {
    static const regex::Regex re(U"(?:https?://)?" + std::u32string(kDriveHosts) + U"/", regex::IgnoreCase);
    return re.matchAt(link).has_value();
}

std::u32string looseCode(std::u32string_view text, std::u32string_view link, size_t from, size_t limit) {
    limit = std::min(limit, text.size());
    if (from >= limit) return {};
    // The link's line, and the line after it unless another link stands there: a code written
    // before that link on its line is that link's.
    const size_t ownEnd = std::min(text.find(U'\n', from), limit);
    size_t end = ownEnd;
    if (ownEnd < limit) {
        end = std::min(text.find(U'\n', ownEnd + 1), text.size());
        if (limit < end) end = ownEnd;
    }
    const std::u32string_view subject = text.substr(0, end);
    static const regex::Regex bracket(U"\\h*+[(（\\[【]\\h*+([0-9a-z]{4})\\h*+[)）\\]】](?=\\h|$|[,.;!?，。；！？、])",
                                      regex::IgnoreCase | regex::MultiLine);
    // Resolutions, codecs, episodes and versions in brackets are no codes.
    static const regex::Regex media(
        U"[0-9]{3}[pk]|[0-9]k[0-9]{2}|[xh]26[45]|s[0-9]e[0-9]|e?p[0-9]{2,3}|[0-9]of[0-9]|win[0-9]{1,2}|ios[0-9]{1,2}",
        regex::IgnoreCase);
    if (isDriveLink(link)) {
        if (const auto m = bracket.matchAt(subject, from)) {
            const std::u32string_view v = m->view(1);
            const bool letter = std::any_of(v.begin(), v.end(), [](char32_t c) { return c > U'9'; });
            if (letter && holdsDigit(v) && !media.fullMatch(v)) return std::u32string(v);
        }
    }
    static const regex::Regex loose(U"(?<![\\p{Han}0-9a-z])(?:取[码碼]|[码碼]|提取|access|passwd|pw)\\h*+[:：]\\h*+"
                                    U"[`'\"“「【(（\\[]?([0-9a-z]{3,8})(?![-+~!0-9a-z.@#$%&])",
                                    regex::IgnoreCase);
    if (const auto m = loose.search(subject, from); m && holdsDigit(m->view(1))) return m->str(1);
    return {};
}

const regex::Regex& otherLinkPattern() {
    static const regex::Regex re = [] {
        regex::Regex r(U"ed2k://\\|[^\\r\\n]*?\\|/"
                       U"|magnet:\\?[-0-9a-z_.~%/?#=&+:@!$;,*]++"
                       U"|(?:https?|ftps?|thunder|flashget|qqdl|ed2k|bdpan)://[-0-9a-z_.~%/?#=&+:@!$;,*|]++"
                       U"|(?<![-0-9a-z_.])(?:[-0-9a-z]{1,63}\\.)?"
                       U"(?:pan\\.baidu\\.com|pan\\.quark\\.cn|cloud\\.189\\.cn|pan\\.xunlei\\.com"
                       U"|(?:aliyundrive|alipan|123pan|123684|123865|123912)\\.(?:com|cn)|lanzou[a-z]?\\.com)"
                       U"/[-0-9a-z_.~%/?#=&+:@!$;,*]++",
                       regex::IgnoreCase);
        r.setBaseMatchLimit(kExtractMatchLimit);
        return r;
    }();
    return re;
}

std::vector<Span> otherLinks(std::u32string_view text, MatchBudget* budget) {
    const regex::Regex& re = otherLinkPattern();
    std::vector<Span> out;
    regex::Regex::Cursor cursor;
    while (!(budget && budget->spent())) {
        const auto m = re.next(text, cursor);
        if (budget) budget->note(re);
        if (!m) break;
        out.push_back({m->start(), m->end()});
    }
    return out;
}

} // namespace links
