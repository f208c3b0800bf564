// Keyword interception with arbitrary keywords, modes and texts: never fails nor hangs, the
// keyword cuts are pieces of the text and the line modes never grow it.
#include "common/Utf.h"
#include "text/Intercept.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    text::InterceptOptions o;
    o.mode = data[0] % 11;
    o.handle = (data[1] >> 4) % 4;
    o.include = data[1] % 4;
    // The rest is keyword 1, keyword 2 and the text, separated by tabs (lengths from the keywords).
    const std::u32string rest = utf::toU32(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
    const size_t a = std::min(rest.find(U'\t'), rest.size());
    const size_t b = a < rest.size() ? std::min(rest.find(U'\t', a + 1), rest.size()) : rest.size();
    o.key1 = rest.substr(0, a);
    o.key2 = a < rest.size() ? rest.substr(a + 1, b - a - 1) : U"";
    o.length1 = o.key1;
    o.length2 = o.key2;
    const std::u32string text = b < rest.size() ? rest.substr(b + 1) : U"";

    const auto r = text::interceptText(text, o);
    if (r.error != text::InterceptError::None && r.text != text) std::abort();
    if (o.mode >= 1 && o.mode <= 3 && text.find(r.text) == std::u32string::npos) std::abort();
    if (o.mode >= 5 && r.text.size() > text.size()) std::abort();
    return 0;
}
