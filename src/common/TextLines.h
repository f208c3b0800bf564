#pragma once
// Line helpers on UTF-32 text shared by link mode and text mode.

#include <string>
#include <string_view>

namespace publicMethods {

/// op 0: removes every line that holds only white space. Any other op: removes all white space
/// at the start of every line, line breaks included, so blank lines and indents vanish.
std::u32string deleteBlankLine(std::u32string_view text, int op = 0);
/// The same, in the text's own storage: a large text is not held twice.
void deleteBlankLineInPlace(std::u32string& text, int op = 0);

} // namespace publicMethods
