#pragma once
// The emphasis markup of status and tooltip texts: a run between two "@1" markers is shown red,
// between two "@2" markers blue, without the markers. Spans do not nest; markers that form no
// span stay visible as written.

#include <string>
#include <string_view>
#include <vector>

namespace emphasis {

/// Where the text is shown: in the status line a span may run across line breaks, in a tooltip not.
enum class Mode { Status, Tooltip };

/// A piece of the rendered text: tag 0 plain, 1 "Empha1" (red), 2 "Empha2" (blue).
struct Span {
    std::u32string text;
    int tag = 0;
    bool operator==(const Span&) const = default;
};

/// Cuts the text into plain and emphasised pieces, left to right. Adjacent plain text is merged
/// into one piece; no piece is empty.
std::vector<Span> parseEmphasis(std::u32string_view text, Mode mode);

/// The text with every "@1" and "@2" removed, paired or not.
std::u32string stripMarkers(std::u32string_view text);
/// Number of "@1" and "@2" occurrences, paired or not.
size_t countMarkers(std::u32string_view text);

} // namespace emphasis
