// HTML to text and the cleanup steps: never fail, no carriage return or form feed survives, and a
// text without markup or references comes out as a browser shows it: white-space runs as one
// blank, none at either end.
#include "common/Utf.h"
#include "text/TextCleanup.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool collapsible(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f';
}

std::u32string collapsed(std::u32string_view text) {
    std::u32string out;
    bool blank = false;
    for (char32_t c : text) {
        if (collapsible(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out.push_back(U' ');
        blank = false;
        out.push_back(c == U'\u00A0' ? U' ' : c);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u32string input = utf::toU32(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::u32string out = text::getHtml2Text(input);
    for (const char32_t c : out)
        if (c == U'\r' || c == U'\f') std::abort();
    if (input.find_first_of(U"<&") == std::u32string::npos && out != collapsed(input)) std::abort();

    const auto cleaned = text::cleanupText(input, text::CleanupOptions{});
    if (!cleaned.empty() && (cleaned.front() == U' ' || cleaned.front() == U'\n')) std::abort();
    return 0;
}
