#pragma once
// The texts the link table exports to: the plain text blocks and the HTML page built from the
// template. Both work on the rows in table order; a row's number is its position plus one.

#include "links/LinkRecord.h"

#include <span>
#include <string>
#include <string_view>

namespace links {

/// The text export: one block per record, joined by line feeds, no line feed after the last
/// block's rule line.
std::u32string buildTextExport(std::span<const LinkRecord> records);

/// The three pieces of an HTML template; the loop marks themselves belong to none of them.
struct HtmlTemplate {
    std::u32string head;
    std::u32string row;
    std::u32string tail;
};

/// Splits at the first loop-start mark and the first loop-end mark after it. Without a start
/// mark the whole template is the head; without an end mark the row template runs to the end.
HtmlTemplate splitHtmlTemplate(std::u32string_view page);

/// Escapes & < > " ' for use in HTML text and quoted attribute values.
std::u32string escapeHtml(std::u32string_view text);
/// Escapes a text for a single- or double-quoted JavaScript string that itself sits in an HTML
/// attribute: the result holds no quote, backslash, &, <, > or line terminator.
std::u32string escapeJsInAttribute(std::u32string_view text);

/// The extraction-code cell: empty for an empty code, else the STYLE2 span with the code and its
/// copy button.
std::u32string codeCell(std::u32string_view code);

/// One filled copy of the row template. The marks are replaced in a single pass, so a value that
/// happens to contain a mark is written as it is and never expanded.
std::u32string fillRow(std::u32string_view rowTemplate, size_t index, const LinkRecord& record);

/// The whole page: head, then each filled row preceded by a line feed, then tail.
std::u32string buildHtmlExport(const HtmlTemplate& parts, std::span<const LinkRecord> records);
/// The same from the template's text.
std::u32string buildHtmlExport(std::u32string_view page, std::span<const LinkRecord> records);

/// Sets the value of the first `<meta charset="...">` (letters in any case) to `encoding`, so that
/// the page declares the encoding it is written in. Nothing changes when there is no such tag.
std::u32string declareCharset(std::u32string_view head, std::u32string_view encoding);

} // namespace links
