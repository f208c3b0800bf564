#include "common/ui/Dialogs.h"
#include "common/ui/Translations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A caption as it reads on screen: the mnemonic marker and its "(&Y)" suffix are not words.
QString shown(const QAbstractButton* button) {
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("\\(&\\w\\)")));
    text.remove(QLatin1Char('&'));
    return text;
}

TEST(QtTranslations, QuestionsAndTheSaveDialogSpeakChinese) {
    ASSERT_FALSE(publicMethods::installQtTranslations(QString()).isEmpty());

    const auto box = questionBox(nullptr, QStringLiteral("新建捕获任务"), QStringLiteral("是否真的要新建任务？"),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(shown(box->button(QMessageBox::Yes)), QStringLiteral("是"));
    EXPECT_EQ(shown(box->button(QMessageBox::No)), QStringLiteral("否"));
    EXPECT_EQ(shown(box->button(QMessageBox::Cancel)), QStringLiteral("取消"));

    QFileDialog dialog(nullptr, QStringLiteral("保存为文本文件"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto* name = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_TRUE(name && lookIn);
    EXPECT_TRUE(name->text().contains(QStringLiteral("文件名"))) << name->text().toStdString();
    EXPECT_TRUE(lookIn->text().contains(QStringLiteral("查找范围"))) << lookIn->text().toStdString();
    // The type column of the file list names folders in Chinese too.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("文件夹"));
}

TEST(QtTranslations, APortableProgramFolderIsLookedInFirst) {
    const QString installed =
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm"));
    ASSERT_TRUE(QFileInfo::exists(installed));
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    QDir(program.path()).mkdir(QStringLiteral("translations"));
    const QString portable = QDir(program.path()).filePath(QStringLiteral("translations/qtbase_zh_CN.qm"));
    ASSERT_TRUE(QFile::copy(installed, portable));
    EXPECT_EQ(QFileInfo(publicMethods::installQtTranslations(program.path())).canonicalFilePath(),
              QFileInfo(portable).canonicalFilePath());
}

} // namespace
