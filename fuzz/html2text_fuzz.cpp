// HTML to text and the cleanup steps: never fail, no tag survives, and the result is what the
// conversion written plainly, one pattern over the whole text after another, gives.
#include "common/Regex.h"
#include "common/Utf.h"
#include "common/constant.h"
#include "text/HtmlDocument.h"
#include "text/TextCleanup.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

std::u32string plainHtml2Text(std::u32string_view html) {
    using regex::Regex;
    const auto doc = html::Document::parse(html);
    const size_t body = doc.findElement(U"body");
    std::u32string text = body == html::Document::npos ? std::u32string(html) : doc.outerHtml(body);
    for (const auto name : constant::STRS_HTML_TAGS_NOT_TEXT) {
        const std::u32string n(name);
        text = *Regex(U"<" + n + U"[^>]*>.*</" + n + U">", regex::IgnoreCase | regex::DotAll).substitute(text, U"");
    }
    text = *Regex(U"\\s+").substitute(text, U" ");
    for (const auto entry : constant::STRS_HTML_TAGS_ENTER)
        text = *Regex(U"<" + std::u32string(entry) + U"[^>]*>", regex::IgnoreCase).substitute(text, U"\\n");
    return *Regex(U"<[^>]*>").substitute(text, U"");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u32string input = utf::toU32(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::u32string out = text::getHtml2Text(input);
    if (out != plainHtml2Text(input)) std::abort();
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
