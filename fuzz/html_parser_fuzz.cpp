// The tolerant HTML parser: any bytes parse, the node array is a well-formed tree, and writing the
// first element of a name while reading gives what the tree gives.
#include "common/Utf.h"
#include "text/HtmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u32string input = utf::toU32(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto doc = html::Document::parse(input);
    for (size_t id = 0; id < doc.size(); ++id) {
        const auto& n = doc.node(id);
        if (n.end <= id || n.end > doc.size()) std::abort();
        if (n.parent != html::Document::npos && (n.parent >= id || doc.node(n.parent).end < n.end)) std::abort();
        if (n.kind != html::NodeKind::Element && n.end != id + 1) std::abort();
    }
    std::u32string text;
    for (const size_t id : doc.topLevel()) {
        text += doc.textContent(id);
        (void)doc.outerHtml(id);
    }
    // The streaming writer of the first element gives what the tree gives.
    for (const std::u32string_view name : {U"body", U"p", U"script", U"br"}) {
        const size_t id = doc.findElement(name);
        const auto streamed = html::firstElementHtml(input, name);
        if ((id == html::Document::npos) != !streamed) std::abort();
        if (streamed && *streamed != doc.outerHtml(id)) std::abort();
    }
    // Decoding only shortens text: every reference is longer than what it stands for.
    if (text.size() > input.size()) std::abort();
    return 0;
}
