#include "common/TooltipGeometry.h"

#include "common/Emphasis.h"

#include <algorithm>

namespace publicMethods {

size_t getTextRealLen(std::u32string_view text) {
    size_t len = 0;
    for (char32_t c : text)
        len += (c < 32 || c > 126) ? 2 : 1;
    return len;
}

} // namespace publicMethods

namespace tooltip {

TextInfo getTextInfo(std::u32string_view text) {
    TextInfo info;
    info.markers = emphasis::countMarkers(text);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        ++info.lines;
        info.maxLen = std::max(info.maxLen,
                               publicMethods::getTextRealLen(emphasis::stripMarkers(text.substr(start, end - start))));
        start = end + 1;
    }
    return info;
}

Size tipSize(std::u32string_view text) {
    const TextInfo info = getTextInfo(text);
    return {static_cast<int>(info.maxLen * 6 + 4 + info.markers * 2 + 1),
            static_cast<int>(info.lines * kLineHeight + 4 + 1)};
}

std::u32string wrapLines(std::u32string_view text, size_t maxUnits) {
    std::u32string out;
    out.reserve(text.size() + text.size() / 16);
    size_t units = 0;
    for (char32_t c : text) {
        if (c == U'\n') {
            out += c;
            units = 0;
            continue;
        }
        const size_t width = publicMethods::getTextRealLen(std::u32string_view(&c, 1));
        if (units > 0 && units + width > maxUnits) {
            out += U'\n';
            units = 0;
        }
        out += c;
        units += width;
    }
    return out;
}

} // namespace tooltip
