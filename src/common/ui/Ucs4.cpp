#include "common/ui/Ucs4.h"

#include <algorithm>

namespace publicMethods {
namespace {

// Text is converted a block at a time where a block holds no surrogate (or, the other way, no
// value beyond 16 bits): the usual text then goes over in plain copies the compiler vectorises,
// and only blocks with something to look at go character by character.
constexpr size_t kBlock = 32;

bool hasSurrogate(const char16_t* in) {
    unsigned found = 0;
    for (size_t k = 0; k < kBlock; ++k)
        found |= (in[k] & 0xF800) == 0xD800;
    return found != 0;
}

bool allPlainUnits(const char32_t* in) {
    unsigned other = 0;
    for (size_t k = 0; k < kBlock; ++k)
        other |= in[k] > 0xFFFF || (in[k] & 0xF800) == 0xD800;
    return other == 0;
}

} // namespace

std::u32string toU32(QStringView text) {
    std::u32string out(static_cast<size_t>(text.size()), U'\0');
    const char16_t* in = text.utf16();
    const size_t size = static_cast<size_t>(text.size());
    char32_t* to = out.data();
    size_t i = 0;
    while (i < size) {
        if (size - i >= kBlock && !hasSurrogate(in + i)) {
            for (size_t k = 0; k < kBlock; ++k)
                to[k] = in[i + k];
            to += kBlock;
            i += kBlock;
            continue;
        }
        // A pair may end one past the block.
        for (const size_t end = std::min(size, i + kBlock); i < end; ++i) {
            const char32_t c = in[i];
            if (c < 0xD800 || c > 0xDFFF) {
                *to++ = c;
            } else if (c <= 0xDBFF && i + 1 < size && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                *to++ = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
                ++i;
            } else {
                *to++ = 0xFFFD;
            }
        }
    }
    out.resize(static_cast<size_t>(to - out.data()));
    return out;
}

QString fromU32(std::u32string_view text) {
    qsizetype units = 0;
    for (const char32_t c : text)
        units += c > 0xFFFF && c <= 0x10FFFF ? 2 : 1;
    QString out(units, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    const char32_t* in = text.data();
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        if (size - i >= kBlock && allPlainUnits(in + i)) {
            for (size_t k = 0; k < kBlock; ++k)
                to[k] = static_cast<char16_t>(in[i + k]);
            to += kBlock;
            i += kBlock;
            continue;
        }
        for (const size_t end = std::min(size, i + kBlock); i < end; ++i) {
            const char32_t c = in[i];
            if (c <= 0xFFFF) {
                *to++ = c >= 0xD800 && c <= 0xDFFF ? u'\uFFFD' : static_cast<char16_t>(c);
            } else if (c <= 0x10FFFF) {
                *to++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                *to++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                *to++ = u'\uFFFD';
            }
        }
    }
    return out;
}

} // namespace publicMethods
