#include "common/ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace publicMethods {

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
                return translator->filePath();
            }
            delete translator;
        }
    }
    return {};
}

} // namespace publicMethods
