#pragma once
// Reading a whole number from a stored or typed text, as the program's settings always have:
// like Python's int(), blanks around the digits and an optional sign are allowed.

#include <charconv>
#include <optional>
#include <string_view>

namespace numbers {

/// The text without the blanks (space, tab, line breaks, form feed, vertical tab) around it.
constexpr std::string_view trimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

/// The whole number the text spells, or nothing when it spells none or the value does not fit.
template <typename Int> std::optional<Int> parseWhole(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    Int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace numbers
