#include "text/ChapterIndex.h"

#include "text/ChineseNumerals.h"
#include "text/DecimalText.h"

#include <algorithm>

namespace text {
namespace {

void replaceAll(std::u32string& s, std::u32string_view from, std::u32string_view to) {
    for (size_t at = s.find(from); at != std::u32string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::u32string fullWidth(std::u32string_view digits) {
    std::u32string out(digits);
    for (char32_t& c : out) {
        if (c >= U'0' && c <= U'9')
            c = c - U'0' + 0xFF10;
        else if (c == U'-')
            c = 0xFF0D;
    }
    return out;
}

} // namespace

bool isCorrectIndexFormat(std::u32string_view style) {
    return std::any_of(style.begin(), style.end(),
                       [](char32_t c) { return c == U'1' || c == U'一' || c == U'壹' || c == U'１'; });
}

std::u32string getCurrentIndexText(std::u32string_view style, std::u32string_view startIndex, int counter) {
    const DecimalNumber start = parseDecimal(startIndex).value_or(DecimalNumber{false, U"1"});
    const DecimalNumber n = addDecimal(start, static_cast<std::uint64_t>(std::max(counter, 0)));
    const std::u32string arabic = (n.negative ? U"-" : U"") + n.digits;
    const std::u32string ordinary = publicMethods::convertDigit2Chinese(arabic, 1);
    const std::u32string financial = publicMethods::convertDigit2Chinese(arabic, 0);
    const std::u32string wide = fullWidth(arabic);

    std::u32string out(style);
    replaceAll(out, U"1", arabic);
    replaceAll(out, U"一", ordinary);
    replaceAll(out, U"壹", financial);
    replaceAll(out, U"１", wide);
    replaceAll(out, U"\\n", U"\n");
    return out;
}

std::u32string applyChapterIndex(std::u32string text, const IndexOptions& options) {
    if (options.style == STR_INDEX_NONE || !isCorrectIndexFormat(options.style)) return text;
    std::u32string number = getCurrentIndexText(options.style, options.startIndex, options.counter);
    // "换行" asks for a line break after the number; a style that already ends in one has it.
    if (options.lineBreak && (number.empty() || number.back() != U'\n')) number.push_back(U'\n');
    return number + text;
}

} // namespace text
