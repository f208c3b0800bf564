#pragma once
// The simplified/traditional tables compiled into the program (generated at build time from
// OpenCC's dictionaries): UTF-8 lines, each a key followed by its value of the same length, held
// in parts that no line spans.

#include <cstddef>

namespace preprocess::tables {

struct TablePart {
    const char* data;
    std::size_t size;
};

extern const TablePart kZh2Hant[];
extern const std::size_t kZh2HantCount;
extern const TablePart kZh2Hans[];
extern const std::size_t kZh2HansCount;

} // namespace preprocess::tables
