#pragma once
// What makes a text HTML: the element names browsers know, and the test whether a text holds
// markup a browser would render as elements (rather than code, mail headers or placeholders that
// merely use angle brackets).

#include <string_view>

namespace html {

/// Whether the lower-case name is an element of HTML (obsolete ones that browsers still render
/// included) or one of the foreign roots svg and math.
bool isHtmlElementName(std::u32string_view lowerName);

/// Whether the text is HTML: it holds an HTML doctype or an html, head or body start tag, or tags of
/// known elements that a browser would render (an end tag, a start tag with an attribute value,
/// or one of br, hr, p and wbr as a bare tag; any letter case, "/" allowed) on more than one in
/// eight of its lines or around the whole text (a copied fragment: "<pre …>" many lines "</pre>"). Comments and
/// character references alone do not count (a Markdown comment, "AT&amp;T"), nor do angle brackets around a generic
/// type argument ("Vec<T>", "List<Data>"), an #include line, an address ("<neil@example.org>"), a placeholder
/// ("<file>", "<input>"), or a tag or two that a long text quotes in its code samples.
bool looksLikeHtml(std::u32string_view text);

} // namespace html
