#pragma once
// Simplified <-> traditional Chinese by dictionary: the registry of conversion maps and the two
// conversions the program offers.

#include "preprocess/ConvertMap.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace preprocess {

inline constexpr std::string_view STR_MAP_HANT = "zh-hant"; // simplified to traditional
inline constexpr std::string_view STR_MAP_HANS = "zh-hans"; // traditional to simplified

/// Maps by name; read-only once built, so conversions on any thread may share them.
class MapRegistry final {
public:
    void put(std::string_view name, std::shared_ptr<const ConvertMap> map);
    /// The map registered under `name`, or null.
    std::shared_ptr<const ConvertMap> get(std::string_view name) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const ConvertMap>, std::less<>> maps_;
};

/// The registry; the built-in "zh-hant" and "zh-hans" maps are registered on first use.
MapRegistry& MAPS();

/// Builds a map from a table and registers it under `name` (replacing any map of that name).
void registery(std::string_view name, const ConvertMap::Mapping& mapping);

/// The compiled-in tables, parsed (each call parses afresh; the registry keeps the built maps).
ConvertMap::Mapping zh2Hant();
ConvertMap::Mapping zh2Hans();

std::u32string convertS2T(std::u32string_view sentence);
std::u32string convertT2S(std::u32string_view sentence);

} // namespace preprocess
