#include "clipboard/ClipboardFormats.h"

#include "common/Utf.h"

#include <map>
#include <mutex>
#include <vector>

namespace clipboard {

std::string toUnicodeTextBytes(std::u32string_view text) {
    const std::u16string units = utf::toU16(text);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

std::u32string fromUnicodeTextBytes(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8));
        units.push_back(u);
    }
    return utf::fromU16(units);
}

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, unsigned, std::less<>> ids;
    std::vector<std::string> names; // index = id - kFirstId
};

constexpr unsigned kFirstId = 0xC000;

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

unsigned registeredFormatId(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.ids.find(name); it != r.ids.end()) return it->second;
    const unsigned id = kFirstId + static_cast<unsigned>(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

std::optional<std::string> registeredFormatName(unsigned id) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (id < kFirstId || id - kFirstId >= r.names.size()) return std::nullopt;
    return r.names[id - kFirstId];
}

} // namespace clipboard
