#pragma once
// Character-class conversions of the conversion step: full and half width, HTML entities.
// Pure functions on UTF-32 text; they keep no state and cannot fail.

#include <string>
#include <string_view>

namespace preprocess {

/// Full width to half width. `collection` restricts which characters convert; empty means all.
std::u32string convertQ2B(std::u32string_view text, std::u32string_view collection = {});
/// Half width to full width, with the same meaning of `collection`.
std::u32string convertB2Q(std::u32string_view text, std::u32string_view collection = {});
/// Characters of the entity table to entity names (`model` 0) or to entity numbers (any other value).
std::u32string convertHtmlChar(std::u32string_view text, int model = 0);
/// The table's entity names and numbers back to characters, in one pass (decoded text is not re-read).
std::u32string convertHtmlEscape(std::u32string_view text);

} // namespace preprocess
