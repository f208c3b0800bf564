#pragma once
// The simplified/traditional tables compiled into the program (generated at build time from
// OpenCC's dictionaries): UTF-8 lines, each a key followed by its value of the same length.

#include <cstddef>

namespace preprocess::tables {

extern const char kZh2Hant[];
extern const std::size_t kZh2HantSize;
extern const char kZh2Hans[];
extern const std::size_t kZh2HansSize;

} // namespace preprocess::tables
