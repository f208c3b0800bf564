#include "common/ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace publicMethods {
namespace {

// Texts Qt 6 moved to a new context that Debian's zh_CN catalogue (Qt 6.4) does not have yet: the
// file dialog's type column would read "Folder" among Chinese texts.
class FileTypeTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const struct {
            const char* source;
            const char* text;
        } texts[] = {{"Folder", "文件夹"}, {"Drive", "驱动器"}, {"File", "文件"}, {"%1 File", "%1 文件"}};
        for (const auto& t : texts)
            if (qstrcmp(source, t.source) == 0) return QString::fromUtf8(t.text);
        return {};
    }
};

} // namespace

QString installQtTranslations(const QString& programDir) {
    QStringList folders;
    if (!programDir.isEmpty()) folders << programDir << QDir(programDir).filePath(QStringLiteral("translations"));
    folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds the texts of the widgets; qt_zh_CN is the older catalogue that includes it.
    for (const QString& name : {QStringLiteral("qtbase_zh_CN"), QStringLiteral("qt_zh_CN")}) {
        for (const QString& folder : folders) {
            auto* translator = new QTranslator(QCoreApplication::instance());
            if (translator->load(name, folder) && QCoreApplication::installTranslator(translator)) {
                // Dates, sizes and the file dialog's columns follow the same language.
                QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
                QCoreApplication::installTranslator(new FileTypeTexts(QCoreApplication::instance()));
                return translator->filePath();
            }
            delete translator;
        }
    }
    return {};
}

} // namespace publicMethods
