#include "common/ui/Ucs4.h"

namespace publicMethods {

std::u32string toU32(QStringView text) {
    std::u32string out(static_cast<size_t>(text.size()), U'\0');
    const char16_t* in = text.utf16();
    const size_t size = static_cast<size_t>(text.size());
    size_t n = 0;
    for (size_t i = 0; i < size; ++i) {
        const char32_t c = in[i];
        if (c < 0xD800 || c > 0xDFFF) {
            out[n++] = c;
        } else if (c <= 0xDBFF && i + 1 < size && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            out[n++] = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else {
            out[n++] = 0xFFFD;
        }
    }
    out.resize(n);
    return out;
}

QString fromU32(std::u32string_view text) {
    qsizetype units = 0;
    for (const char32_t c : text)
        units += c > 0xFFFF && c <= 0x10FFFF ? 2 : 1;
    QString out(units, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (const char32_t c : text) {
        if (c <= 0xFFFF) {
            *to++ = c >= 0xD800 && c <= 0xDFFF ? u'\uFFFD' : static_cast<char16_t>(c);
        } else if (c <= 0x10FFFF) {
            *to++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *to++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *to++ = u'\uFFFD';
        }
    }
    return out;
}

} // namespace publicMethods
