#include "links/LinkExportFiles.h"

#include "common/Utf.h"
#include "links/ExcelExport.h"
#include "links/LinkExport.h"
#include "store/FileHelpers.h"

namespace links {
namespace {

ExportResult fromWrite(const publicMethods::WriteResult& written) {
    using WriteStatus = publicMethods::WriteResult::Status;
    ExportResult result;
    result.status = written.status == WriteStatus::Written      ? ExportResult::Status::Written
                    : written.status == WriteStatus::Unmappable ? ExportResult::Status::Unmappable
                                                                : ExportResult::Status::Failed;
    result.error = written.error;
    return result;
}

} // namespace

ExportResult exportTextFile(const std::filesystem::path& path, std::span<const LinkRecord> records,
                            std::string_view encoding) {
    return fromWrite(publicMethods::saveTextFile(path, buildTextExport(records), encoding));
}

ExportResult exportExcelFile(const std::filesystem::path& path, std::span<const LinkRecord> records) {
    ExportResult result;
    if (!saveExcelFile(path, records)) {
        result.status = ExportResult::Status::Failed;
        result.error = "the workbook could not be written";
    }
    return result;
}

ExportResult exportHtmlFile(const std::filesystem::path& templatePath, const std::filesystem::path& path,
                            std::span<const LinkRecord> records, std::string_view encoding) {
    const publicMethods::ReadResult page = publicMethods::getTextfileContent(templatePath);
    if (!page.ok) {
        ExportResult result;
        result.status = ExportResult::Status::TemplateUnreadable;
        result.error = page.error;
        return result;
    }
    HtmlTemplate parts = splitHtmlTemplate(page.text);
    parts.head = declareCharset(parts.head, utf::toU32(encoding));
    return fromWrite(publicMethods::saveTextFile(path, buildHtmlExport(parts, records), encoding));
}

} // namespace links
