#pragma once
// Link records as lines of the tabular text formats scripts read: tab-separated values, CSV and
// JSON. Each row carries the record's number and, after the table's five fields, the name of the
// file the link was found in.

#include "links/LinkRecord.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace links {

/// The column titles of a row, in order: the table's five and "文件" (file).
inline constexpr std::u32string_view kRowTitles[] = {U"序号", U"链接", U"提取码", U"备注", U"类型", U"文件"};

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
