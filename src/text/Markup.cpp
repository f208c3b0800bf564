#include "text/Markup.h"

namespace text {
namespace {

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace

bool hasMarkup(std::u32string_view text) {
    size_t at = text.find(U'<');
    while (at != std::u32string_view::npos) {
        const size_t next = at + 1;
        bool opens = false;
        if (next < text.size()) {
            const char32_t c = text[next];
            opens =
                isAsciiLetter(c) || c == U'!' || (c == U'/' && next + 1 < text.size() && isAsciiLetter(text[next + 1]));
        }
        const size_t following = text.find(U'<', next);
        if (opens) {
            // Only up to the next "<", so a text full of "<" is still read once.
            const size_t end = following == std::u32string_view::npos ? text.size() : following;
            if (text.substr(0, end).find(U'>', next) != std::u32string_view::npos) return true;
        }
        at = following;
    }
    return false;
}

} // namespace text
