#pragma once
// Link records as lines of the tabular text formats scripts read: tab-separated values, CSV and
// JSON. Each row carries the record's number and, after the table's five fields, the name of the
// file the link was found in.

#include "common/constant.h"
#include "links/LinkRecord.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace links {

/// The column titles of a row, in order: the table's five and "文件" (file).
inline constexpr std::array<std::u32string_view, 6> kRowTitles = {
    constant::LIST_STR_EXCEL_TITLES[0], constant::LIST_STR_EXCEL_TITLES[1], constant::LIST_STR_EXCEL_TITLES[2],
    constant::LIST_STR_EXCEL_TITLES[3], constant::LIST_STR_EXCEL_TITLES[4], U"文件"};

/// One tab-separated line, ending with a line feed. Backslash, tab, line feed and carriage return
/// inside a field are written as \\, \t, \n and \r, so every record is exactly one line.
std::u32string tsvRow(size_t index, const LinkRecord& record, std::u32string_view file);
/// The title line of the tab-separated form.
std::u32string tsvTitles();

/// One CSV record ending with CR LF; a field holding a comma, quote or line break is quoted, its
/// quotes doubled.
std::u32string csvRow(size_t index, const LinkRecord& record, std::u32string_view file);
std::u32string csvTitles();

/// One JSON object (no line feed): {"index": n, "link": …, "code": …, "remark": …, "type": …,
/// "file": …}, every string escaped as JSON requires.
std::u32string jsonRecord(size_t index, const LinkRecord& record, std::u32string_view file);
/// A JSON string literal of the text, quotes included.
std::u32string jsonString(std::u32string_view text);

} // namespace links
