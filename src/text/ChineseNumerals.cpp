#include "text/ChineseNumerals.h"

#include <algorithm>
#include <array>

namespace publicMethods {
namespace {

struct Names {
    std::u32string_view digits; // 0..9
    std::u32string_view places; // units (none), tens, hundreds, thousands
};
constexpr Names kOrdinary{U"零一二三四五六七八九", U" 十百千"};
constexpr Names kFinancial{U"零壹贰叁肆伍陆柒捌玖", U" 拾佰仟"};
constexpr std::array<std::u32string_view, 4> kGroups = {U"", U"万", U"亿", U"兆"};
constexpr size_t kMaxDigits = 16;

// A group of one to four digits that is not all zeros, read from its highest non-zero digit:
// a run of zeros between digits is one 零, zeros at the low end vanish.
void appendGroup(std::u32string& out, std::u32string_view group, const Names& names) {
    bool pendingZero = false;
    bool started = false;
    for (size_t i = 0; i < group.size(); ++i) {
        const int d = static_cast<int>(group[i] - U'0');
        const size_t place = group.size() - 1 - i;
        if (d == 0) {
            pendingZero = started;
            continue;
        }
        if (pendingZero) out.push_back(names.digits[0]);
        pendingZero = false;
        started = true;
        out.push_back(names.digits[d]);
        if (place > 0) out.push_back(names.places[place]);
    }
}

} // namespace

std::u32string convertDigit2Chinese(std::u32string_view digits, int style) {
    const Names& names = style == 0 ? kFinancial : kOrdinary;
    std::u32string_view body = digits;
    const bool negative = !body.empty() && body.front() == U'-';
    if (negative) body.remove_prefix(1);
    if (body.empty() || !std::all_of(body.begin(), body.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; }))
        return std::u32string(digits);
    while (body.size() > 1 && body.front() == U'0')
        body.remove_prefix(1);
    if (body.size() > kMaxDigits) return std::u32string(digits);

    std::u32string out;
    if (negative && body != U"0") out = U"负";
    if (body == U"0") return out + names.digits[0];

    const size_t groupCount = (body.size() + 3) / 4;
    size_t at = 0;
    bool zeroBefore = false; // zeros stand between the last group written and the next one
    for (size_t g = groupCount; g-- > 0;) {
        const size_t len = body.size() - at - 4 * g;
        const std::u32string_view group = body.substr(at, len);
        at += len;
        if (std::all_of(group.begin(), group.end(), [](char32_t c) { return c == U'0'; })) {
            zeroBefore = true;
            continue;
        }
        // A lower group below 1000 starts with zeros: one 零 for them and for any zero groups above.
        if (g + 1 < groupCount && (zeroBefore || group.front() == U'0')) out.push_back(names.digits[0]);
        zeroBefore = false;
        appendGroup(out, group, names);
        out += kGroups[g];
    }
    return out;
}

} // namespace publicMethods
