#pragma once
// What appending a capture to the text box writes: the joiner and the text as pieces, each with
// or without the "ODD" shading. The panel only applies the pieces to its text box.

#include <string>
#include <string_view>
#include <vector>

namespace text {

/// Joiners, the indexes of ctrl_comConnectModel.
enum Joiner { JoinDirect = 0, JoinEnsureBreak = 1, JoinBlankLine = 2, JoinSeparator = 3 };

struct InsertPiece {
    std::u32string text;
    bool odd = false; ///< carries the "ODD" tag

    bool operator==(const InsertPiece&) const = default;
};

/// The text as the box holds it: every CR LF and every lone CR a line feed. The box makes a line
/// break of each CR, so a CR LF left alone would show (and export) as two.
std::u32string boxLineBreaks(std::u32string_view text);

/// The separator field's text with every "\n" (backslash, n) as a line feed.
std::u32string expandSeparator(std::u32string_view separator);

/// The pieces to append for one capture, in order; empty (nothing to append) for an empty text.
/// `lastChar` is the box content's last character, 0 for an empty box; `counter` is
/// intTextCounter before the append: an odd counter shades the new capture, an even one the
/// line feed that closes the previous capture.
std::vector<InsertPiece> planInsertTextContent(std::u32string text, int joiner, std::u32string_view separator,
                                               char32_t lastChar, int counter);

} // namespace text
