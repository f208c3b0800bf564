#pragma once
// Whole numbers typed into the text tab's fields: blanks around them and a sign are allowed, and
// any number of digits (the start number of the chapter numbering is not limited).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

struct DecimalNumber {
    bool negative = false;
    std::u32string digits = U"0"; ///< ASCII digits, no leading zeros
};

/// The number in the text, or nothing when the text (blanks aside) is not a whole number.
/// Digits may be ASCII or full width.
std::optional<DecimalNumber> parseDecimal(std::u32string_view text);
/// The same number as a 64-bit value, held at the limits when it does not fit.
std::optional<long long> parseInteger(std::u32string_view text);
/// number + k, exact for any number of digits.
DecimalNumber addDecimal(const DecimalNumber& number, std::uint64_t k);

} // namespace text
