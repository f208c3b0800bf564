// HTML to text and the cleanup steps: never fail, and no tag survives.
#include "common/Utf.h"
#include "text/TextCleanup.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u32string input = utf::toU32(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::u32string out = text::getHtml2Text(input);
    // White space is collapsed to blanks; line feeds come only from tags.
    for (const char32_t c : out)
        if (c == U'\t' || c == U'\r' || c == 0x3000) std::abort();
    // A "<" stays only when no ">" follows it.
    const size_t lt = out.find(U'<');
    if (lt != std::u32string::npos && out.find(U'>', lt) != std::u32string::npos) std::abort();

    const auto cleaned = text::cleanupText(input, text::CleanupOptions{});
    if (!cleaned.empty() && (cleaned.front() == U' ' || cleaned.front() == U'\n')) std::abort();
    return 0;
}
