#pragma once
// Keyword interception (step 4 of the text-mode cleanup): cut a capture down to what follows,
// precedes or lies between keywords, or to the lines that pass a keyword or length test.

#include "text/TextOptions.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

/// Where a keyword matched, in code points of the text searched.
struct KeyMatch {
    size_t position = 0;
    size_t length = 0;
};

struct InterceptResult {
    std::u32string text;
    /// The first setting of the mode that is not valid (a keyword that does not compile, a line
    /// length that is not a whole number); the text then passes through uncut.
    InterceptError error = InterceptError::None;
};

/// How far past a match's position a cut lies: side 0 the start cut (the match is skipped when
/// the keyword handling drops keyword 1), side 1 the end cut (the match is included when the
/// keyword handling keeps keyword 2).
size_t keyLenght(size_t matchLength, int side, int include);

/// The keyword cut of a text between a start match and an end match (either may be missing).
std::u32string interceptMatchingKey(std::u32string_view text, const std::optional<KeyMatch>& start,
                                    const std::optional<KeyMatch>& end, int handle, int include);

/// The interception of options.mode.
InterceptResult interceptText(std::u32string_view text, const InterceptOptions& options);
/// interceptText() of a text the caller gives up: a text that is not cut is handed back, not copied.
InterceptResult takeInterceptedText(std::u32string&& text, const InterceptOptions& options);

/// The lines of a text for the line modes: breaks are LF, CR, CR LF, VT, FF, U+001C..U+001E,
/// U+0085, U+2028 and U+2029; a break at the very end starts no further line.
std::vector<std::u32string_view> splitLines(std::u32string_view text);

} // namespace text
