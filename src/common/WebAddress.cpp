#include "common/WebAddress.h"

namespace publicMethods {
namespace {

bool isBlank(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || (c >= 0x1C && c <= 0x1F) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool isAsciiAlpha(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool isSchemeChar(char32_t c) {
    return isAsciiAlpha(c) || (c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U'.';
}

std::u32string lower(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out)
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    return out;
}

/// The length of a scheme ("xyz:") at the start, or 0.
size_t schemeLength(std::u32string_view text) {
    if (text.empty() || !isAsciiAlpha(text.front())) return 0;
    size_t i = 1;
    while (i < text.size() && isSchemeChar(text[i]))
        ++i;
    return i < text.size() && text[i] == U':' ? i : 0;
}

bool hasHost(std::u32string_view afterSlashes) {
    const size_t end = afterSlashes.find_first_of(U"/?#\\");
    std::u32string_view authority = afterSlashes.substr(0, end);
    if (auto at = authority.rfind(U'@'); at != std::u32string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != U':';
}

} // namespace

std::optional<std::u32string> webAddressToOpen(std::u32string_view address) {
    while (!address.empty() && isBlank(address.front()))
        address.remove_prefix(1);
    while (!address.empty() && isBlank(address.back()))
        address.remove_suffix(1);
    if (address.empty()) return std::nullopt;
    for (char32_t c : address)
        if (c < 0x20 || c == 0x7F || isBlank(c)) return std::nullopt;

    if (const size_t length = schemeLength(address)) {
        const std::u32string scheme = lower(address.substr(0, length));
        std::u32string_view rest = address.substr(length + 1);
        const bool web = scheme == U"http" || scheme == U"https" || scheme == U"ftp";
        if (web) {
            if (rest.substr(0, 2) != U"//" || !hasHost(rest.substr(2))) return std::nullopt;
            return std::u32string(address);
        }
        // "host:port/…" has a dot in its "scheme" or digits after the colon; anything else
        // (file:, javascript:, mailto:, a drive letter …) is another scheme and refused.
        const bool dotted = scheme.find(U'.') != std::u32string::npos;
        const bool port = !rest.empty() && rest.front() >= U'0' && rest.front() <= U'9';
        if (!dotted && !port) return std::nullopt;
        if (rest.substr(0, 2) == U"//") return std::nullopt;
    }
    if (address.front() == U'/' || address.front() == U'\\' || address.front() == U'.' || address.front() == U'~')
        return std::nullopt; // a local path
    if (!hasHost(address)) return std::nullopt;
    return U"http://" + std::u32string(address);
}

} // namespace publicMethods
