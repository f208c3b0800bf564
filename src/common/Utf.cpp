#include "common/Utf.h"

#include "common/SideBySide.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace utf {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isScalar(char32_t c) {
    return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

void appendU8(std::string& out, char32_t c) {
    if (!isScalar(c)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one sequence at bytes[i]; returns its length, or 0 when it is not well-formed.
inline size_t decodeOne(std::string_view bytes, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > bytes.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || !isScalar(cp)) return 0;
    return len;
}

// UTF-8 to UTF-32; each byte that opens no well-formed sequence becomes U+FFFD, or nothing.
// Large texts are checked and decoded in stretches side by side, cut before bytes that open a
// character, so that no sequence runs across a cut.
constexpr size_t kStretchedFrom = size_t{8} << 20;

std::vector<size_t> leadCuts(std::string_view bytes, size_t parts) {
    std::vector<size_t> cuts{0};
    for (size_t k = 1; k < parts; ++k) {
        size_t at = std::max(cuts.back(), bytes.size() * k / parts);
        while (at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80)
            ++at;
        cuts.push_back(at);
    }
    cuts.push_back(bytes.size());
    return cuts;
}

// Runs part(k) for k in [0, parts) side by side.
template <class Part> void sideBySide(size_t parts, Part part) {
    std::vector<std::function<void()>> jobs;
    for (size_t k = 0; k < parts; ++k)
        jobs.push_back([&part, k] { part(k); });
    common::runSideBySide(jobs, parts);
}

bool validStretch(std::string_view bytes, size_t from, size_t to) {
    for (size_t i = from; i < to;) {
        char32_t cp;
        const size_t len = decodeOne(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// Decodes valid UTF-8 into `out`, which has room for exactly its characters; false (with `out`
// left in no particular state) when a stretch turns out not to be valid.
bool decodeInStretches(std::string_view utf8, std::u32string& out) {
    const size_t parts = common::sideBySideThreads();
    const std::vector<size_t> cuts = leadCuts(utf8, parts);
    std::vector<size_t> starts(parts + 1, 0);
    sideBySide(parts, [&](size_t k) {
        size_t n = 0;
        for (size_t i = cuts[k]; i < cuts[k + 1]; ++i)
            n += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        starts[k + 1] = n;
    });
    for (size_t k = 0; k < parts; ++k)
        starts[k + 1] += starts[k];
    common::resizeSideBySide(out, starts[parts]);
    std::vector<char> ok(parts, 1);
    sideBySide(parts, [&](size_t k) {
        char32_t* dst = out.data() + starts[k];
        char32_t* const end = out.data() + starts[k + 1];
        for (size_t i = cuts[k]; i < cuts[k + 1];) {
            char32_t cp;
            const size_t len = decodeOne(utf8, i, cp);
            if (len == 0 || dst == end) {
                ok[k] = 0;
                return;
            }
            *dst++ = cp;
            i += len;
        }
        if (dst != end) ok[k] = 0;
    });
    return std::find(ok.begin(), ok.end(), 0) == ok.end();
}

std::u32string decode(std::string_view utf8, bool dropInvalid) {
    if (utf8.size() >= kStretchedFrom && common::sideBySideThreads() > 1) {
        std::u32string out;
        if (decodeInStretches(utf8, out)) return out;
        // not valid throughout: the one-pass decoding below says how each fault reads
    }
    // Sized for the characters, not the bytes: a text in Chinese would otherwise take four times
    // its own size for as long as it lives. Every character of valid UTF-8 opens with a byte that
    // is no continuation byte; invalid input, one character per byte at worst, makes room as it goes.
    size_t starts = 0;
    for (char c : utf8)
        starts += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    std::u32string out;
    out.resize(starts);
    char32_t* dst = out.data();
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        if (dst == out.data() + out.size()) {
            const size_t used = out.size();
            out.resize(used + (n - i));
            dst = out.data() + used;
        }
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) { // ASCII runs are the common case in captured pages
            *dst++ = b;
            ++i;
            continue;
        }
        char32_t cp;
        const size_t len = decodeOne(utf8, i, cp);
        if (len == 0) { // a following lead byte starts afresh
            if (!dropInvalid) *dst++ = kReplacement;
            ++i;
        } else {
            *dst++ = cp;
            i += len;
        }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

} // namespace

std::u32string toU32(std::string_view utf8) {
    return decode(utf8, false);
}

std::u32string toU32Dropping(std::string_view utf8) {
    return decode(utf8, true);
}

std::string toU8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t c : text)
        appendU8(out, c);
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    if (bytes.size() < kStretchedFrom || common::sideBySideThreads() < 2) return validStretch(bytes, 0, bytes.size());
    const size_t parts = common::sideBySideThreads();
    const std::vector<size_t> cuts = leadCuts(bytes, parts);
    std::vector<char> ok(parts, 1);
    sideBySide(parts, [&](size_t k) { ok[k] = validStretch(bytes, cuts[k], cuts[k + 1]); });
    return std::find(ok.begin(), ok.end(), 0) == ok.end();
}

std::u32string fromU16(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back(kReplacement);
        } else {
            out.push_back(u);
        }
    }
    return out;
}

std::u16string toU16(std::u32string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (!isScalar(c)) c = kReplacement;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

std::string pathToU8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace utf
