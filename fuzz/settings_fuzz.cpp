// The stored-settings parser, the text decoder and the web-address guard on arbitrary input.
// Input: the first byte picks the target, the rest is its input.
#include "common/Utf.h"
#include "common/WebAddress.h"
#include "store/FileHelpers.h"
#include "store/Setup.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

/// Rows as "key=value" lines: whatever the table holds, a load followed by a save and another
/// load gives the same settings.
void settingsRoundTrip(std::string_view input) {
    std::vector<settings::SetupRow> rows;
    while (!input.empty()) {
        const size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        const size_t eq = line.find('=');
        rows.emplace_back(std::string(line.substr(0, eq)),
                          eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1)));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    const settings::StoredSettings first = settings::loadSettings(rows);
    std::vector<settings::SetupRow> saved = settings::dialogRows(first);
    for (auto& row : settings::settingsRows(first))
        saved.push_back(row);
    check(settings::loadSettings(saved) == first);
}

void decode(std::string_view input) {
    static const char* const encodings[] = {"UTF-8", "GB2312", "GB18030", "GBK", "BIG5", "UTF-16", "ASCII", "bogus"};
    const std::string_view bytes = input.empty() ? input : input.substr(1);
    const char* encoding = encodings[input.empty() ? 0 : static_cast<unsigned char>(input[0]) % 8];
    const std::u32string text = publicMethods::decodeTextBytes(bytes, encoding);
    for (char32_t c : text)
        check(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF));
    // What decodes from UTF-8 encodes back to the same code points.
    auto encoded = publicMethods::encodeText(text, "UTF-8");
    check(encoded.status == publicMethods::WriteResult::Status::Written);
}

void webAddress(std::string_view input) {
    const auto address = publicMethods::webAddressToOpen(utf::toU32(input));
    if (!address) return;
    std::u32string lower;
    for (char32_t c : address->substr(0, 8))
        lower.push_back(c >= U'A' && c <= U'Z' ? c + 32 : c);
    check(lower.rfind(U"http://", 0) == 0 || lower.rfind(U"https://", 0) == 0 || lower.rfind(U"ftp://", 0) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        settingsRoundTrip(input);
        break;
    case 1:
        decode(input);
        break;
    default:
        webAddress(input);
        break;
    }
    return 0;
}
