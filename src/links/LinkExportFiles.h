#pragma once
// The three link exports as files: what export2Text, export2Excel and export2HTML write once the
// user has chosen the path. Every file is written under a temporary name and renamed over the
// target, so a failed export keeps the previous file whole.

#include "links/LinkRecord.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace links {

struct ExportResult {
    enum class Status {
        Written,
        TemplateUnreadable, // the HTML template could not be read
        Unmappable,         // the encoding cannot represent a character of the text
        Failed,             // the file could not be written
    };
    Status status = Status::Written;
    std::string error; // why, when not written

    explicit operator bool() const { return status == Status::Written; }
};

/// The text export in `encoding`, line feeds written as CR LF.
ExportResult exportTextFile(const std::filesystem::path& path, std::span<const LinkRecord> records,
                            std::string_view encoding);
/// The workbook of the link table.
ExportResult exportExcelFile(const std::filesystem::path& path, std::span<const LinkRecord> records);
/// The HTML page from the template (read afresh, encoding detected), written in `encoding`; the
/// page's `<meta charset>` is set to that encoding so a browser reads it right.
ExportResult exportHtmlFile(const std::filesystem::path& templatePath, const std::filesystem::path& path,
                            std::span<const LinkRecord> records, std::string_view encoding);

} // namespace links
