// Keyword interception with arbitrary keywords, modes and texts: never fails nor hangs, the
// keyword cuts are pieces of the text and the line modes never grow it.
#include "common/Regex.h"
#include "common/Utf.h"
#include "text/Intercept.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

std::optional<text::KeyMatch> find(const regex::Regex& re, std::u32string_view text) {
    const auto m = re.search(text);
    if (!m) return std::nullopt;
    return text::KeyMatch{m->start(), m->length()};
}

// Mode 4 written plainly: both keywords searched afresh in every rest.
std::u32string plainBetween(std::u32string_view text, const text::InterceptOptions& o) {
    const regex::Regex key1(o.key1, regex::IgnoreCase | regex::MultiLine);
    const regex::Regex key2(o.key2, regex::IgnoreCase | regex::MultiLine);
    std::u32string out;
    bool any = false;
    std::u32string_view rest = text;
    for (auto m2 = find(key2, rest); m2 && !(m2->length == 0 && m2->position == 0); m2 = find(key2, rest)) {
        const size_t end = m2->position + m2->length;
        if (any) out.push_back(U'\n');
        out += text::interceptMatchingKey(rest.substr(0, end), find(key1, rest), m2, o.handle, o.include);
        any = true;
        rest.remove_prefix(end);
    }
    return any ? out : text::interceptMatchingKey(text, find(key1, text), std::nullopt, o.handle, o.include);
}

} // namespace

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
    if (o.mode == 4 && r.error == text::InterceptError::None && r.text != plainBetween(text, o)) std::abort();
    return 0;
}
