#include "links/ui/LinkExport.h"

#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "common/ui/ExportDialog.h"
#include "common/ui/OpenFileButton.h"
#include "links/LinkExportFiles.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace {

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString fill(std::string_view pattern, const QString& a, const QString& b = QString()) {
    QString out = text(pattern);
    const qsizetype first = out.indexOf(QStringLiteral("{}"));
    if (first >= 0) out.replace(first, 2, a);
    const qsizetype second = out.indexOf(QStringLiteral("{}"), first + a.size());
    if (second >= 0) out.replace(second, 2, b);
    return out;
}

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

LinkExport::LinkExport(AppContext& context, QWidget* parent) : context_(context), parent_(parent) {}

QString LinkExport::templatePath() const {
    return QDir(context_.programDir)
        .filePath(text(constant::STR_IMAGES_DIR) + QLatin1Char('/') + text(constant::STR_HTML_TEMPLATE_FILE));
}

bool LinkExport::reportEmpty(std::span<const links::LinkRecord> records) {
    if (!records.empty()) return false;
    context_.status.setStatusContent(text(constant::STR_EXPORT_NO_LINKS));
    return true;
}

namespace {

// The message after an export: success with the open button, or why the file was not written.
void report(AppContext& context, const links::ExportResult& result, const QString& path, std::string_view done) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    switch (result.status) {
    case links::ExportResult::Status::Written:
        context.status.setStatusContent(fill(done, shown), publicMethods::openFileButton(shown));
        break;
    case links::ExportResult::Status::Unmappable:
        context.status.setStatusContent(fill(constant::STR_EXPORT_UNMAPPABLE, context.state.code(), shown));
        break;
    case links::ExportResult::Status::TemplateUnreadable:
    case links::ExportResult::Status::Failed:
        context.status.setStatusContent(fill(constant::STR_EXPORT_FAILED, shown));
        break;
    }
}

} // namespace

void LinkExport::export2Text(std::span<const links::LinkRecord> records) {
    if (reportEmpty(records)) return;
    const QString path = publicMethods::getExportFilepath(context_.dialogs, parent_, 0);
    if (path.isEmpty()) return;
    report(context_, links::exportTextFile(toPath(path), records, context_.state.stored.strCode), path,
           constant::STR_EXPORT_DONE);
}

void LinkExport::export2Excel(std::span<const links::LinkRecord> records) {
    if (reportEmpty(records)) return;
    const QString path = publicMethods::getExportFilepath(context_.dialogs, parent_, 1);
    if (path.isEmpty()) return;
    report(context_, links::exportExcelFile(toPath(path), records), path, constant::STR_EXPORT_DONE);
}

void LinkExport::export2HTML(std::span<const links::LinkRecord> records) {
    if (reportEmpty(records)) return;
    const QString page = templatePath();
    if (!QFileInfo(page).isFile()) {
        context_.status.setStatusContent(fill(constant::STR_EXPORT_NO_TEMPLATE, QDir::toNativeSeparators(page)));
        return;
    }
    const QString path = publicMethods::getExportFilepath(context_.dialogs, parent_, 2);
    if (path.isEmpty()) return;
    const auto result =
        links::exportHtmlFile(toPath(page), toPath(path), records, context_.state.stored.strCode);
    if (result.status == links::ExportResult::Status::TemplateUnreadable) {
        context_.status.setStatusContent(
            fill(constant::STR_EXPORT_TEMPLATE_UNREADABLE, QDir::toNativeSeparators(page)));
        return;
    }
    report(context_, result, path, constant::STR_EXPORT_HTML_DONE);
}
