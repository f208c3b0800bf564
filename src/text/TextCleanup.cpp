#include "text/TextCleanup.h"

#include "common/Regex.h"
#include "common/TextLines.h"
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

namespace {

// Steps 2 and 3 on a text of their own, each result replacing it.
std::u32string cleanupLines(std::u32string text, const CleanupOptions& options) {
    if (options.blankLink) publicMethods::deleteBlankLineInPlace(text, 0);
    if (options.blankIndent) publicMethods::deleteBlankLineInPlace(text, 1); // what "^\\s+" matches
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
