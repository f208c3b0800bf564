#pragma once
// The read-me file's mark-up: each top-level element of the file is shown as its whole text in the
// font and colour its attributes name (name, size, color, bold); text between elements is shown in
// the text area's own font.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace html {
class Document;
}

namespace readmeText {

/// One piece of the read-me text in the order it is shown.
struct Run {
    std::u32string text;
    int node = 0;           // the top-level node it comes from, counted from 1 (its tag is "TAG<node>")
    bool formatted = false; // false: shown in the text area's font (plain text, or a bad size/colour)
    std::u32string family = U"宋体";
    int size = 12; // points, 4 to 50
    std::u32string color = U"black";
    bool bold = false;
};

struct Markup {
    std::vector<Run> runs;
    std::vector<std::string> diagnostics; // "颜色设置出错：<color>" for each element left unformatted
};

/// Whether the toolkit knows a colour name (the "#" forms are checked here: six hex digits only).
using ColorNameCheck = std::function<bool(std::u32string_view name)>;

/// True for "#" followed by exactly six hexadecimal digits.
bool isHexColor(std::u32string_view color);

/// The runs of a parsed read-me file. Comments and declarations are counted but not shown.
Markup readmeRuns(const html::Document& document, const ColorNameCheck& knownColorName);
/// The same for the file's text, parsed by the tolerant HTML parser.
Markup readmeRuns(std::u32string_view text, const ColorNameCheck& knownColorName);

} // namespace readmeText
