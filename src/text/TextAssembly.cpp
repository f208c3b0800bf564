#include "text/TextAssembly.h"

namespace text {

std::u32string boxLineBreaks(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'\r') {
            out.push_back(text[i]);
            continue;
        }
        out.push_back(U'\n');
        if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
    }
    return out;
}

std::u32string expandSeparator(std::u32string_view separator) {
    std::u32string out;
    out.reserve(separator.size());
    for (size_t i = 0; i < separator.size(); ++i) {
        if (separator[i] == U'\\' && i + 1 < separator.size() && separator[i + 1] == U'n') {
            out.push_back(U'\n');
            ++i;
        } else {
            out.push_back(separator[i]);
        }
    }
    return out;
}

std::vector<InsertPiece> planInsertTextContent(std::u32string text, int joiner, std::u32string_view separator,
                                               char32_t lastChar, int counter) {
    std::vector<InsertPiece> pieces;
    if (text.empty()) return pieces;
    const bool newOdd = counter % 2 != 0;
    const bool previousOdd = !newOdd;

    // The capture's text becomes its piece as it is: a long one is not copied.
    std::u32string body = std::move(text);
    switch (joiner) {
    case JoinEnsureBreak:
    case JoinBlankLine:
        if (lastChar != U'\n' && body.front() != U'\n') pieces.push_back({U"\n", previousOdd});
        if (joiner == JoinBlankLine) pieces.push_back({U"\n", newOdd});
        break;
    case JoinSeparator:
        body.insert(0, expandSeparator(separator));
        break;
    default:
        break;
    }
    pieces.push_back({std::move(body), newOdd});
    return pieces;
}

} // namespace text
