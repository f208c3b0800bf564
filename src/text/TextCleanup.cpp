#include "text/TextCleanup.h"

#include "common/Regex.h"
#include "common/constant.h"
#include "links/Patterns.h"
#include "text/ChapterIndex.h"
#include "text/HtmlDocument.h"

#include <vector>

namespace text {
namespace {

using regex::Regex;

// Removes "<name[^>]*>.*</name>" (greedy, dot matching line breaks). The greedy match runs from
// the first start tag to the last end tag, so there is at most one, and it exists exactly when
// an end tag follows the first start tag; finding both ends directly keeps this linear.
void removeElementSpan(std::u32string& text, std::u32string_view name) {
    const Regex open(U"<" + std::u32string(name) + U"[^>]*>", regex::IgnoreCase);
    const Regex close(U"</" + std::u32string(name) + U">", regex::IgnoreCase);
    const auto first = open.search(text);
    if (!first) return;
    size_t lastEnd = 0;
    for (auto m = close.search(text, first->end()); m; m = close.search(text, m->end()))
        lastEnd = m->end();
    if (lastEnd == 0) return;
    text.erase(first->start(), lastEnd - first->start());
}

// Replaces every match of a pattern that never matches the empty text, like substitute() with a
// plain replacement, without building the list of all matches first.
std::u32string replaceEach(std::u32string_view text, const Regex& re, std::u32string_view with) {
    std::u32string out;
    out.reserve(text.size());
    size_t last = 0;
    for (auto m = re.search(text); m; m = re.search(text, last)) {
        out.append(text.substr(last, m->start() - last));
        out.append(with);
        last = m->end();
    }
    out.append(text.substr(last));
    return out;
}

// True when some "<" is followed by another "<" before the next ">". Without that, every tag
// match is the span from a "<" to the first ">" after it, the spans do not overlap, and the
// line-feed tags and the removal of the other tags can be done in one pass.
bool hasNestedOpen(std::u32string_view text) {
    bool open = false;
    for (const char32_t c : text) {
        if (c == U'<') {
            if (open) return true;
            open = true;
        } else if (c == U'>') {
            open = false;
        }
    }
    return false;
}

// Step 4 then step 5, each pattern over the whole text in turn.
std::u32string tagsInTurn(std::u32string text) {
    static const std::vector<Regex> enters = [] {
        std::vector<Regex> res;
        for (const auto tag : constant::STRS_HTML_TAGS_ENTER)
            res.emplace_back(U"<" + std::u32string(tag) + U"[^>]*>", regex::IgnoreCase);
        return res;
    }();
    // The template writes a line feed as "\n" so that it holds no raw control character.
    for (const auto& re : enters)
        text = re.substitute(text, U"\\n").value_or(text);
    static const Regex anyTag(U"<[^>]*>");
    return anyTag.substitute(text, U"").value_or(text);
}

std::u32string enterEntries() {
    std::u32string entries;
    for (const auto entry : constant::STRS_HTML_TAGS_ENTER)
        entries += (entries.empty() ? U"" : U"|") + std::u32string(entry);
    return entries;
}

// Only runs that change: two or more white-space characters, or one that is not a blank.
const Regex& blankRuns() {
    static const Regex re(U"\\s{2,}|(?! )\\s");
    return re;
}

// Steps 3, 4 and 5 in one pass when the tag spans do not overlap: white-space runs become one
// blank, a tag whose name starts with one of the line-feed entries becomes a line feed, every
// other tag goes. Collapsing white space first would give the same: it never touches "<" or ">",
// so the tag spans and their names' starts stay as they are, and a tag goes whole either way.
std::u32string blanksAndTagsAtOnce(std::u32string_view text) {
    static const Regex re(U"<(" + enterEntries() + U")?[^>]*>|\\s{2,}|(?! )\\s", regex::IgnoreCase);
    std::u32string out;
    out.reserve(text.size());
    size_t last = 0;
    // No match is empty, so each search can start where the last match ended.
    for (auto m = re.search(text); m; m = re.search(text, last)) {
        out.append(text.substr(last, m->start() - last));
        if (text[m->start()] != U'<')
            out.push_back(U' ');
        else if (m->matched(1))
            out.push_back(U'\n');
        last = m->end();
    }
    out.append(text.substr(last));
    return out;
}

} // namespace

std::u32string getHtml2Text(std::u32string_view html) {
    // A body element can only come from a body start tag: texts without one need no parse.
    static const Regex bodyTag(U"<body", regex::IgnoreCase);
    std::u32string text;
    if (bodyTag.search(html))
        text = html::firstElementHtml(html, U"body").value_or(std::u32string(html));
    else
        text = std::u32string(html);

    for (const auto name : constant::STRS_HTML_TAGS_NOT_TEXT)
        removeElementSpan(text, name);

    // No tag can match past the last ">"; after it only white space changes.
    const size_t gt = text.rfind(U'>');
    const std::u32string_view head = std::u32string_view(text).substr(0, gt == std::u32string::npos ? 0 : gt + 1);
    if (gt != std::u32string::npos && !hasNestedOpen(head)) {
        std::u32string out = blanksAndTagsAtOnce(head);
        out += replaceEach(std::u32string_view(text).substr(gt + 1), blankRuns(), U" ");
        return out;
    }
    text = replaceEach(text, blankRuns(), U" ");
    if (gt == std::u32string::npos) return text;
    const size_t lastGt = text.rfind(U'>');
    std::u32string out = tagsInTurn(text.substr(0, lastGt + 1));
    out.append(std::u32string_view(text).substr(lastGt + 1));
    return out;
}

bool hasHtmlMarkup(std::u32string_view text) {
    const auto letter = [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); };
    for (size_t at = text.find(U'<'); at != std::u32string_view::npos; at = text.find(U'<', at + 1)) {
        const char32_t next = at + 1 < text.size() ? text[at + 1] : 0;
        if (letter(next) || next == U'!') return true;
        if (next == U'/' && at + 2 < text.size() && letter(text[at + 2])) return true;
    }
    return false;
}

namespace {

// Steps 2 and 3 on a text of their own, each result replacing it.
std::u32string cleanupLines(std::u32string text, const CleanupOptions& options) {
    if (options.blankLink) text = publicMethods::deleteBlankLine(text, 0);
    if (options.blankIndent) {
        static const Regex indent(U"^\\s+", regex::MultiLine);
        if (auto out = indent.substitute(text, U"")) text = std::move(*out);
    }
    return text;
}

} // namespace

std::u32string cleanupText(std::u32string_view input, const CleanupOptions& options) {
    // Plain text copied from a page or an editor has nothing to clean; collapsing its white space
    // would join all its lines into one.
    const bool html = options.cleanHtml && hasHtmlMarkup(input);
    return cleanupLines(html ? getHtml2Text(input) : std::u32string(input), options);
}

TextContent getTextContent(std::u32string_view input, const CleanupOptions& cleanup, const InterceptOptions& intercept,
                           const IndexOptions& index) {
    auto cut = interceptText(cleanupText(input, cleanup), intercept);
    return TextContent{applyChapterIndex(std::move(cut.text), index), cut.error};
}

TextContent takeTextContent(std::u32string&& input, const CleanupOptions& cleanup, const InterceptOptions& intercept,
                            const IndexOptions& index) {
    std::u32string text = std::move(input);
    if (cleanup.cleanHtml && hasHtmlMarkup(text)) text = getHtml2Text(text);
    auto cut = takeInterceptedText(cleanupLines(std::move(text), cleanup), intercept);
    return TextContent{applyChapterIndex(std::move(cut.text), index), cut.error};
}

} // namespace text
