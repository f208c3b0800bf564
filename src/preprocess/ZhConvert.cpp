#include "preprocess/ZhConvert.h"

#include "common/Utf.h"
#include "preprocess/Converter.h"
#include "preprocess/ZhTables.h"

namespace preprocess {
namespace {

// Each line of a compiled-in table is a key followed by its value of the same length.
ConvertMap::Mapping parseTable(const tables::TablePart* parts, size_t count) {
    ConvertMap::Mapping rows;
    for (size_t p = 0; p < count; ++p) {
        const std::string_view blob(parts[p].data, parts[p].size);
        size_t pos = 0;
        while (pos < blob.size()) {
            size_t eol = blob.find('\n', pos);
            if (eol == std::string_view::npos) eol = blob.size();
            const std::u32string line = utf::toU32(blob.substr(pos, eol - pos));
            pos = eol + 1;
            if (line.empty() || line.size() % 2 != 0) continue;
            const size_t half = line.size() / 2;
            rows.emplace_back(line.substr(0, half), line.substr(half));
        }
    }
    return rows;
}

MapRegistry& registryWithBuiltins() {
    static MapRegistry registry;
    static std::once_flag once;
    std::call_once(once, [] {
        registry.put(STR_MAP_HANT, std::make_shared<const ConvertMap>(zh2Hant()));
        registry.put(STR_MAP_HANS, std::make_shared<const ConvertMap>(zh2Hans()));
    });
    return registry;
}

} // namespace

void MapRegistry::put(std::string_view name, std::shared_ptr<const ConvertMap> map) {
    std::lock_guard lock(mutex_);
    maps_[std::string(name)] = std::move(map);
}

std::shared_ptr<const ConvertMap> MapRegistry::get(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto it = maps_.find(name);
    return it == maps_.end() ? nullptr : it->second;
}

MapRegistry& MAPS() {
    return registryWithBuiltins();
}

void registery(std::string_view name, const ConvertMap::Mapping& mapping) {
    MAPS().put(name, std::make_shared<const ConvertMap>(mapping));
}

ConvertMap::Mapping zh2Hant() {
    return parseTable(tables::kZh2Hant, tables::kZh2HantCount);
}
ConvertMap::Mapping zh2Hans() {
    return parseTable(tables::kZh2Hans, tables::kZh2HansCount);
}

std::u32string convertS2T(std::u32string_view sentence) {
    return Converter(STR_MAP_HANT).convert(sentence);
}
std::u32string convertT2S(std::u32string_view sentence) {
    return Converter(STR_MAP_HANS).convert(sentence);
}

} // namespace preprocess
