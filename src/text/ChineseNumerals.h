#pragma once
// Chinese numerals for the chapter numbers of text mode.

#include <string>
#include <string_view>

namespace publicMethods {

/// The Chinese numeral of a whole number given as its decimal digits: style 1 ordinary
/// (一十二), style 0 financial (壹拾贰). Tens keep their digit (10 is 一十); a run of zeros inside
/// the number reads as one 零, also across whole groups of four (100000001 is 一亿零一).
/// A leading "-" gives "负" before the numeral. Texts that are not digits, and numbers of more
/// than sixteen digits (beyond 兆), come back unchanged.
std::u32string convertDigit2Chinese(std::u32string_view digits, int style = 1);

} // namespace publicMethods
