#pragma once
// The text-mode cleanup pipeline that every capture of the text tab runs through.

#include "text/Intercept.h"
#include "text/TextOptions.h"

#include <string>
#include <string_view>

namespace text {

/// HTML to text: a page's body (as the parser writes it back) or the fragment as it is, with
/// script, head and style spans removed, white space collapsed to single blanks, the end tags of
/// block elements and line-break tags turned into line feeds and every other tag removed.
std::u32string getHtml2Text(std::u32string_view html);

/// Whether the text holds HTML markup: a start tag, an end tag, a comment or a declaration
/// ("<" then a letter, "</" then a letter, or "<!"). A "<" followed by anything else is text.
bool hasHtmlMarkup(std::u32string_view text);

/// Steps 1 to 3: HTML to text, blank lines, white space at line starts (each when on). A text
/// without any markup passes the HTML step unchanged, so a plain copy keeps its lines.
std::u32string cleanupText(std::u32string_view text, const CleanupOptions& options);

struct TextContent {
    std::u32string text;
    /// Set when interception was skipped because a setting of its mode is not valid.
    InterceptError error = InterceptError::None;
};

/// The whole pipeline: cleanup, keyword interception, chapter number. Never fails; the text can
/// come out empty.
TextContent getTextContent(std::u32string_view text, const CleanupOptions& cleanup, const InterceptOptions& intercept,
                           const IndexOptions& index);
/// getTextContent() of a text the caller gives up: each step replaces it, so a large text is held
/// at most twice at any moment.
TextContent takeTextContent(std::u32string&& text, const CleanupOptions& cleanup, const InterceptOptions& intercept,
                            const IndexOptions& index);

} // namespace text
