#pragma once
// Whether a text is HTML at all, for callers that clean HTML only where there is some.

#include <string_view>

namespace text {

/// True when the text holds at least one tag: "<" followed by a letter, "/" and a letter, or "!",
/// then a ">" before the next "<". A "<" in plain prose ("a < b", "<-") is not a tag.
bool hasMarkup(std::u32string_view text);

} // namespace text
