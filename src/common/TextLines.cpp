#include "common/TextLines.h"

#include "common/Regex.h"

namespace publicMethods {

std::u32string deleteBlankLine(std::u32string_view text, int op) {
    static const regex::Regex blankLines(U"^\\s*$\\n", regex::MultiLine);
    static const regex::Regex indents(U"^[ \u3000\\s]+", regex::MultiLine);
    const regex::Regex& re = op == 0 ? blankLines : indents;
    if (auto out = re.substitute(text, U"")) return std::move(*out);
    return std::u32string(text);
}

} // namespace publicMethods
