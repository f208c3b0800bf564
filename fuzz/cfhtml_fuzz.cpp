// Fuzz target: the "HTML Format" decoder on arbitrary bytes. It must never crash, and a decode
// that succeeds must hold every piece, with the header at the first byte.
#include "clipboard/HTMLClipboard.h"
#include "clipboard/MemoryClipboard.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clipboard::MemoryClipboard backend;
    clipboard::HtmlClipboard reader(backend);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool ok = reader.DecodeClipboardSource(bytes);
    const bool any = reader.prefix || reader.html || reader.fragment || reader.selection || reader.source ||
                     reader.htmlClipboardVersion;
    if (ok != any) std::abort();
    if (ok) {
        if (!(reader.prefix && reader.html && reader.fragment && reader.selection && reader.source &&
              reader.htmlClipboardVersion))
            std::abort();
        if (reader.prefix->rfind(U"Version:", 0) != 0) std::abort();
        // A piece never holds more characters than the data has bytes.
        if (reader.fragment->size() > size || reader.html->size() > size) std::abort();
    }
    return 0;
}
