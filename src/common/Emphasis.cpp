#include "common/Emphasis.h"

namespace emphasis {
namespace {

// A marker is "@1" or "@2"; returns its digit or 0.
char32_t markerAt(std::u32string_view text, size_t i) {
    if (i + 1 < text.size() && text[i] == U'@' && (text[i + 1] == U'1' || text[i + 1] == U'2')) return text[i + 1];
    return 0;
}

void appendPlain(std::vector<Span>& out, std::u32string_view piece) {
    if (piece.empty()) return;
    if (!out.empty() && out.back().tag == 0)
        out.back().text.append(piece);
    else
        out.push_back({std::u32string(piece), 0});
}

} // namespace

// Scans as the pattern "(@1|@2).+?\1" does: at each position a marker opens a span when the same
// marker follows after at least one character (in tooltip mode, with no line feed between);
// otherwise the '@' is plain text and the scan moves on by one character.
std::vector<Span> parseEmphasis(std::u32string_view text, Mode mode) {
    std::vector<Span> out;
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char32_t digit = markerAt(text, i);
        if (digit == 0) {
            ++i;
            continue;
        }
        size_t close = std::u32string_view::npos;
        for (size_t j = i + 2; j < text.size(); ++j) {
            if (j > i + 2 && markerAt(text, j) == digit) {
                close = j;
                break;
            }
            if (mode == Mode::Tooltip && text[j] == U'\n') break;
        }
        if (close == std::u32string_view::npos) {
            ++i;
            continue;
        }
        appendPlain(out, text.substr(plainStart, i - plainStart));
        out.push_back({std::u32string(text.substr(i + 2, close - i - 2)), digit == U'1' ? 1 : 2});
        i = close + 2;
        plainStart = i;
    }
    appendPlain(out, text.substr(plainStart));
    return out;
}

std::u32string stripMarkers(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (markerAt(text, i)) {
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

size_t countMarkers(std::u32string_view text) {
    size_t n = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (markerAt(text, i)) {
            ++n;
            ++i;
        }
    }
    return n;
}

} // namespace emphasis
