#pragma once
// The built program's images/ inside a test's own program folder.

#include <QDir>
#include <QFile>
#include <QString>

#include <filesystem>

namespace testing_ui {

inline void addProgramImages(const QString& programFolder) {
    const QString from = QString::fromUtf8(QUARRION_PROGRAM_DIR) + QStringLiteral("/images");
    const QString to = QDir(programFolder).filePath(QStringLiteral("images"));
#ifdef _WIN32
    // QFile::link makes a .lnk shortcut on Windows, which no file lookup goes through.
    std::filesystem::copy(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                          std::filesystem::copy_options::recursive);
#else
    QFile::link(from, to);
#endif
}

} // namespace testing_ui
