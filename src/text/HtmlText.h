#pragma once
// HTML to the text a browser shows for it, by the rules of innerText: the content of the body
// (of the whole input when it has no body start tag), hidden elements left out (head, script,
// style, template, noscript, the hidden attribute, an inline display:none …), white space
// collapsed except where white-space keeps it (pre, white-space:pre…), a line break at the
// boundaries of block boxes (two around a paragraph), a tab between the cells of a table row and
// a line feed between rows, nothing for inline elements, character references decoded once.
//
// Where innerText drops the line breaks at the very end, one line feed is kept when the content
// ends with a block, so that consecutive captures of whole blocks stay on lines of their own.

#include <string>
#include <string_view>

namespace html {

/// Reads the input once, token by token (no tree is built); never fails.
std::u32string renderedText(std::u32string_view html);

} // namespace html
