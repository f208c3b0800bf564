#pragma once
// The link workbook: one sheet "链接捕获记录", a title row, then one text row per link record.

#include "links/LinkRecord.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace publicMethods {

/// Gives row `index` of a workbook; the views must stay valid until the next call.
using ExcelRowSource = std::function<void(size_t index, std::vector<std::u32string_view>& cells)>;

/// Writes a new workbook whose only sheet is "链接捕获记录": column i gets the i-th width, row r
/// (from the first sheet row) the cells of rowAt(r), every cell as text. The workbook is written
/// beside the target under a temporary name and renamed over it, so a failure keeps any previous
/// file whole. False when it could not be written.
bool writeExcelDocument(const std::filesystem::path& path, size_t rowCount, const ExcelRowSource& rowAt,
                        const std::vector<double>& widths);
/// The same for rows held in memory.
bool writeExcelDocument(const std::filesystem::path& path, const std::vector<std::vector<std::u32string>>& rows,
                        const std::vector<double>& widths);

} // namespace publicMethods

namespace links {

/// The link table as a workbook: the title row, then the records with their numbers (no records:
/// the title row alone).
bool writeLinkWorkbook(const std::filesystem::path& path, std::span<const LinkRecord> records);

/// The same, except that an empty table writes nothing and counts as done.
bool saveExcelFile(const std::filesystem::path& path, std::span<const LinkRecord> records);

} // namespace links
