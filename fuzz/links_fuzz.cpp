// Link extraction with arbitrary text and rule fields: it must neither crash nor hang, and every
// hit must point into the text. The input is split at NUL bytes into the text, the expression,
// the domain and the two keyword texts; one byte picks the positions and the remark mode.
#include "common/Regex.h"
#include "common/TextLines.h"
#include "common/Utf.h"
#include "links/HostPathPattern.h"
#include "links/LinkExtractor.h"
#include "links/Patterns.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::u32string> parts;
    while (parts.size() < 5) {
        const size_t nul = input.find('\0');
        parts.push_back(utf::toU32(input.substr(0, nul)));
        if (nul == std::string_view::npos) {
            input = {};
        } else {
            input.remove_prefix(nul + 1);
        }
    }
    const unsigned modes = input.empty() ? size : static_cast<unsigned char>(input.front());
    const std::u32string& text = parts[0];
    links::LinkRule rule{U"fuzz",
                         parts[1].empty() ? U"*" : parts[1],
                         parts[2],
                         parts[3],
                         parts[4],
                         static_cast<int>(modes % 3),
                         static_cast<int>(modes / 3 % 3),
                         static_cast<int>(modes / 9 % 10)};

    const auto hits = links::getHyperlinksInfo(text, rule);
    for (const auto& hit : hits) {
        if (hit.position >= text.size() || hit.link.empty()) std::abort();
        (void)links::getRemarks(text, hit.position, hit.link.size(), rule.remarks);
    }
    // A filter step that shortens the context: windows and remark lines may then lie past its end.
    links::ExtractHooks hooks;
    hooks.filterText = [](std::u32string_view s) { return std::u32string(s.substr(0, s.size() / 2)); };
    hooks.afterCapture = [](std::u32string_view s) { return std::u32string(s) + U"/"; };
    for (const auto& hit : links::getHyperlinksInfo(text, rule, hooks))
        if (hit.position >= text.size()) std::abort();
    (void)links::getCompositeHits(text, {rule, links::LinkRule{U"b", U"[a-z]+", U"", U"码", U"", 0, 0, 9}}, hooks);
    // The linear host-and-path search must find what the engine finds for the whole pattern.
    const std::u32string path = publicMethods::convertExpression(rule.expression);
    const links::HostPathPattern linear(U"https", path, regex::IgnoreCase | regex::MultiLine, false);
    const regex::Regex whole(U"(https://)?([\\w\\.]*)" + path, regex::IgnoreCase | regex::MultiLine);
    if (linear.linear() && text.size() < 2000) {
        std::vector<links::Span> want;
        for (const auto& m : whole.findAll(text))
            if (m.length() > 0) want.push_back({m.start(), m.end()});
        const auto got = linear.findAll(text);
        if (!whole.limitExceeded() && got != want) std::abort();
    }
    (void)publicMethods::supplementWhole(text, parts[2]);
    (void)publicMethods::rectifyDomain(parts[2]);
    (void)publicMethods::deleteBlankLine(text, 0);
    (void)publicMethods::deleteBlankLine(text, 1);
    return 0;
}
