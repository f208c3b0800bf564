#pragma once
// The running chapter number put in front of each capture in text mode.

#include "text/TextOptions.h"

#include <string>
#include <string_view>

namespace text {

/// The number style that switches numbering off.
inline constexpr std::u32string_view STR_INDEX_NONE = U"无序号";

/// True when the style holds a number marker: "1", "一", "壹" or "１" (full-width one).
bool isCorrectIndexFormat(std::u32string_view style);

/// The chapter number text for the next capture: n = counter + start number (1 when the start
/// field is not a whole number); every "1" becomes n's digits, "一" its ordinary numeral, "壹" its
/// financial numeral and "１" its full-width digits. A typed "\n" (backslash, n) becomes a line
/// feed. A negative n keeps its minus sign in the digit forms and reads 负… in Chinese; an n of
/// more than sixteen digits is written in digits in the Chinese forms too.
std::u32string getCurrentIndexText(std::u32string_view style, std::u32string_view startIndex, int counter);

/// Step 5 of the cleanup: the number text in front of the text when numbering is on (also for an
/// empty text), with a line feed between them when "换行" is ticked; else the text unchanged.
std::u32string applyChapterIndex(std::u32string text, const IndexOptions& options);

} // namespace text
