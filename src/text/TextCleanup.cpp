#include "text/TextCleanup.h"

#include "common/Regex.h"
#include "links/Patterns.h"
#include "text/ChapterIndex.h"
#include "text/HtmlMarkup.h"
#include "text/HtmlText.h"

namespace text {

std::u32string getHtml2Text(std::u32string_view html) {
    return html::renderedText(html);
}

bool hasHtmlMarkup(std::u32string_view text) {
    return html::looksLikeHtml(text);
}

std::u32string cleanupText(std::u32string_view input, const CleanupOptions& options) {
    // Plain text copied from a page or an editor has nothing to clean; collapsing its white space
    // would join all its lines into one.
    const bool html = options.cleanHtml && hasHtmlMarkup(input);
    std::u32string text = html ? getHtml2Text(input) : std::u32string(input);
    if (options.blankLink) text = publicMethods::deleteBlankLine(text, 0);
    if (options.blankIndent) {
        static const regex::Regex indent(U"^\\s+", regex::MultiLine);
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
