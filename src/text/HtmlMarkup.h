#pragma once
// What makes a text HTML: the element names browsers know, and the test whether a text holds
// markup a browser would render as elements (rather than code, mail headers or placeholders that
// merely use angle brackets).

#include <string_view>

namespace html {

/// Whether the lower-case name is an element of HTML (obsolete ones that browsers still render
/// included) or one of the foreign roots svg and math.
bool isHtmlElementName(std::u32string_view lowerName);

/// Whether the text holds a doctype, or a tag of a known element that a browser would render:
/// an end tag, a start tag with an attribute value, or one of br, hr, p and wbr as a bare tag
/// (any letter case, "/" allowed). Comments and character references alone do not count (a
/// Markdown comment, "AT&amp;T"), nor do angle brackets around a generic type argument ("Vec<T>",
/// "List<Data>"), an #include line, an address ("<neil@example.org>") or a placeholder
/// ("<file>", "<input>").
bool looksLikeHtml(std::u32string_view text);

} // namespace html
