#include "common/ui/ExportDialog.h"

#include "common/constant.h"
#include "common/ui/Dialogs.h"

#include <QStringList>

namespace publicMethods {
namespace {

struct ExportKind {
    const char* title;     // fills "保存为{}"
    const char* extension; // fills "捕获数据.{}"
    const char* filter;    // the first file type, in Qt's form
};

constexpr ExportKind kKinds[] = {
    {"文本文件", "txt", "文本文件 (*.txt)"},
    {"Excel文档", "xlsx", "Excel 文档 (*.xlsx *.xls)"},
    {"网页文件", "htm", "页面文件 (*.html *.htm)"},
};

QString filled(std::string_view pattern, const char* value) {
    return QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size()))
        .replace(QLatin1String("{}"), QString::fromUtf8(value));
}

} // namespace

QString getExportFilepath(Dialogs& dialogs, QWidget* parent, int model) {
    const ExportKind& kind = kKinds[model >= 0 && model < 3 ? model : 0];
    const QStringList filters = {QString::fromUtf8(kind.filter), QStringLiteral("所有文件 (*.*)")};
    // No default suffix: the name is taken as the user leaves it.
    return dialogs.savePath(parent, filled(constant::STR_EXPORT_TITLE, kind.title),
                            filled(constant::STR_EXPORT_FILENAME, kind.extension), filters, QString());
}

} // namespace publicMethods
