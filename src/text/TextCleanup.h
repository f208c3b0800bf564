#pragma once
// The text-mode cleanup pipeline that every capture of the text tab runs through.

#include "text/Intercept.h"
#include "text/TextOptions.h"

#include <string>
#include <string_view>

namespace text {

/// HTML to text: the text a browser shows for a page or a fragment (html::renderedText).
std::u32string getHtml2Text(std::u32string_view html);

/// Whether the text is HTML a browser would render (html::looksLikeHtml): plain text that only
/// mentions "<stdio.h>", "Vec<T>" or "<neil@example.org>" is not.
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
