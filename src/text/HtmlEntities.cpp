#include "text/HtmlEntities.h"

#include <algorithm>
#include <array>

namespace html {
namespace {

constexpr NamedReference kTable[] = {
#include "text/HtmlEntityTable.inc"
};

// Names are at most 32 characters with their ";"; legacy names without ";" at most 6.
constexpr size_t kMaxName = 31;
constexpr size_t kMaxLegacyName = 6;

// Numeric references to C1 controls mean the windows-1252 characters of those bytes.
constexpr std::array<char32_t, 32> kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isAsciiAlnum(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

int hexValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
    return -1;
}

char32_t numericValue(unsigned long long value) {
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
    if (value >= 0x80 && value <= 0x9F) return kWindows1252[value - 0x80];
    return static_cast<char32_t>(value);
}

size_t decodeNumeric(std::u32string_view text, size_t amp, std::u32string& out) {
    size_t i = amp + 2; // after "&#"
    const bool hex = i < text.size() && (text[i] == U'x' || text[i] == U'X');
    if (hex) ++i;
    const size_t digitsStart = i;
    unsigned long long value = 0;
    const unsigned base = hex ? 16 : 10;
    for (; i < text.size(); ++i) {
        const int d = hex ? hexValue(text[i]) : (text[i] >= U'0' && text[i] <= U'9' ? int(text[i] - U'0') : -1);
        if (d < 0) break;
        if (value <= 0x10FFFF) value = value * base + static_cast<unsigned>(d); // saturates past the range
    }
    if (i == digitsStart) return 0;
    if (i < text.size() && text[i] == U';') ++i;
    out.push_back(numericValue(value));
    return i - amp;
}

void append(std::u32string& out, const NamedReference& ref) {
    out.push_back(ref.first);
    if (ref.second) out.push_back(ref.second);
}

} // namespace

std::span<const NamedReference> namedReferences() {
    return kTable;
}

const NamedReference* findNamedReference(std::string_view name) {
    const auto* it = std::lower_bound(std::begin(kTable), std::end(kTable), name,
                                      [](const NamedReference& r, std::string_view n) { return r.name < n; });
    return it != std::end(kTable) && it->name == name ? it : nullptr;
}

size_t decodeCharacterReferenceAt(std::u32string_view text, size_t amp, std::u32string& out, bool inAttribute) {
    if (amp + 1 >= text.size()) return 0;
    if (text[amp + 1] == U'#') return decodeNumeric(text, amp, out);

    const size_t start = amp + 1;
    size_t end = start;
    while (end < text.size() && isAsciiAlnum(text[end]) && end - start <= kMaxName)
        ++end;
    if (end == start) return 0;
    std::string name;
    name.reserve(end - start + 1);
    for (size_t i = start; i < end; ++i)
        name.push_back(static_cast<char>(text[i]));

    if (end - start <= kMaxName && end < text.size() && text[end] == U';') {
        name.push_back(';');
        if (const auto* ref = findNamedReference(name)) {
            append(out, *ref);
            return end + 1 - amp;
        }
        name.pop_back();
    }
    // The longest legacy name that begins the run, which works without its ";".
    for (size_t len = std::min(name.size(), kMaxLegacyName); len >= 2; --len) {
        const auto* ref = findNamedReference(std::string_view(name).substr(0, len));
        if (!ref) continue;
        const size_t after = start + len;
        if (inAttribute && after < text.size() && (isAsciiAlnum(text[after]) || text[after] == U'=')) return 0;
        append(out, *ref);
        return after - amp;
    }
    return 0;
}

std::u32string decodeCharacterReferences(std::u32string_view text, bool inAttribute) {
    std::u32string out;
    out.reserve(text.size());
    appendDecoded(out, text, inAttribute);
    return out;
}

void appendDecoded(std::u32string& out, std::u32string_view text, bool inAttribute) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t amp = text.find(U'&', i);
        if (amp == std::u32string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        const size_t used = decodeCharacterReferenceAt(text, amp, out, inAttribute);
        if (used == 0) {
            out.push_back(U'&');
            i = amp + 1;
        } else {
            i = amp + used;
        }
    }
}

} // namespace html
