#include "text/TextCleanup.h"

#include "common/Regex.h"
#include "common/constant.h"
#include "text/ChapterIndex.h"
#include "text/HtmlDocument.h"

#include <vector>

namespace text {
namespace {

using regex::Regex;

std::u32string toLower(std::u32string_view s) {
    std::u32string out(s);
    for (char32_t& c : out)
        if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    return out;
}

// A body element can only come from a body start tag, so texts without "<body" need no parse.
bool mayHoldBody(std::u32string_view html) { return toLower(html).find(U"<body") != std::u32string::npos; }

// Removes "<name[^>]*>.*</name>" (greedy, dot matching line breaks). The greedy match runs from
// the first start tag to the last end tag, so there is at most one, and it exists exactly when
// an end tag follows the first start tag; finding both ends directly keeps this linear.
void removeElementSpan(std::u32string& text, std::u32string_view name) {
    const Regex open(U"<" + std::u32string(name) + U"[^>]*>", regex::IgnoreCase);
    const Regex close(U"</" + std::u32string(name) + U">", regex::IgnoreCase);
    const auto first = open.search(text);
    if (!first) return;
    size_t lastEnd = 0;
    for (auto m = close.search(text, first->end()); m; m = close.search(text, m->end())) lastEnd = m->end();
    if (lastEnd == 0) return;
    text.erase(first->start(), lastEnd - first->start());
}

// Tags cannot match past the last ">", so patterns of the form "<…[^>]*>" run on the text up to
// it only; a "<" after it would otherwise scan to the end of the text once per "<".
std::u32string substituteTags(const std::u32string& text, const Regex& re, std::u32string_view with) {
    const size_t gt = text.rfind(U'>');
    if (gt == std::u32string::npos) return text;
    const std::u32string_view head = std::u32string_view(text).substr(0, gt + 1);
    std::u32string out = re.substitute(head, with).value_or(std::u32string(head));
    out.append(std::u32string_view(text).substr(gt + 1));
    return out;
}

} // namespace

std::u32string getHtml2Text(std::u32string_view html) {
    std::u32string text;
    if (mayHoldBody(html)) {
        const auto doc = html::Document::parse(html);
        const size_t body = doc.findElement(U"body");
        text = body == html::Document::npos ? std::u32string(html) : doc.outerHtml(body);
    } else {
        text = std::u32string(html);
    }

    for (const auto name : constant::STRS_HTML_TAGS_NOT_TEXT) removeElementSpan(text, name);

    static const Regex blanks(U"\\s+");
    text = blanks.substitute(text, U" ").value_or(text);

    static const std::vector<Regex> enters = [] {
        std::vector<Regex> res;
        for (const auto tag : constant::STRS_HTML_TAGS_ENTER)
            res.emplace_back(U"<" + std::u32string(tag) + U"[^>]*>", regex::IgnoreCase);
        return res;
    }();
    // A line feed in a template is written as "\n" so that the template holds no raw control character.
    for (const auto& re : enters) text = substituteTags(text, re, U"\\n");

    static const Regex anyTag(U"<[^>]*>");
    return substituteTags(text, anyTag, U"");
}

std::u32string cleanupText(std::u32string_view input, const CleanupOptions& options) {
    std::u32string text = options.cleanHtml ? getHtml2Text(input) : std::u32string(input);
    if (options.blankLink) {
        // TODO(links): switch to publicMethods::deleteBlankLine(text, 0) once it is on main.
        static const Regex blankLine(U"^\\s*$\\n", regex::MultiLine);
        text = blankLine.substitute(text, U"").value_or(text);
    }
    if (options.blankIndent) {
        static const Regex indent(U"^\\s+", regex::MultiLine);
        text = indent.substitute(text, U"").value_or(text);
    }
    return text;
}

TextContent getTextContent(std::u32string_view input, const CleanupOptions& cleanup, const InterceptOptions& intercept,
                           const IndexOptions& index) {
    auto cut = interceptText(cleanupText(input, cleanup), intercept);
    return TextContent{applyChapterIndex(std::move(cut.text), index), cut.error};
}

} // namespace text
