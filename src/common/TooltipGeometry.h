#pragma once
// Sizes of a tooltip window, computed from its text alone so the formula is testable without a display.

#include <cstddef>
#include <string>
#include <string_view>

namespace publicMethods {

/// Display length: 2 units for a character below 32 or above 126, 1 for printable ASCII.
size_t getTextRealLen(std::u32string_view text);

} // namespace publicMethods

namespace tooltip {

/// What the size formula needs: the line count, the longest line's display length with the
/// markers removed, and the number of markers in the whole text.
struct TextInfo {
    size_t lines = 0;
    size_t maxLen = 0;
    size_t markers = 0;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

/// Pixels a tip allows for each line of its text.
inline constexpr int kLineHeight = 12;

/// Lines are cut at line feeds; a final line feed adds no line.
TextInfo getTextInfo(std::u32string_view text);
/// Width L*6 + 4 + M*2 + 1, height lines*12 + 4 + 1 pixels.
Size tipSize(std::u32string_view text);
/// Plain text broken into lines of at most `maxUnits` display units (a line break where a line
/// would grow longer), for a tip that shows a text too long for its box.
std::u32string wrapLines(std::u32string_view text, size_t maxUnits);

} // namespace tooltip
