// The export buttons of the link table in the real main window: each asks for its kind of file,
// writes it from the table's rows and reports it with the open button.
#include "app/MainWindow.h"
#include "common/ui/Dialogs.h"
#include "links/ui/LinkTablePanel.h"

#include "../../app/ui/SharedClipboard.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct SavePathDialogs final : Dialogs {
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override { return Answer::Cancel; }
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    QString savePath(QWidget*, const QString& title, const QString&, const QStringList&, const QString&) override {
        titles << title;
        return answer;
    }
    QString answer;
    QStringList titles;
};

class ExportButtons : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath("images"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARRION_SOURCE_DIR "/assets/images/Template.html"),
                                folder.filePath("images/Template.html")));
        window = std::make_unique<MainWindow>(
            folder.path(), testing_clipboard::backendsOf(std::make_shared<testing_clipboard::Store>()), &dialogs);
        window->linkTablePanel()->appendRecords({{U"https://pan.example/s/1", U"ab'12", U"<b>第一集</b>", U"度盘"},
                                                 {U"https://pan.example/s/2", U"", U"", U"度盘"}});
    }
    void TearDown() override { window.reset(); }

    void click(const char* name) {
        auto* button = window->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        button->click();
    }
    QByteArray read(const QString& name) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString status() const {
        // the embedded button sits in the text as an object character
        return window->statusArea()->toPlainText().remove(QChar(QChar::ObjectReplacementCharacter));
    }
    bool hasOpenButton() const {
        for (auto* b : window->statusArea()->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral(" 打开 ")) return true;
        return false;
    }

    QTemporaryDir folder;
    SavePathDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(ExportButtons, EachButtonWritesItsFileFromTheTable) {
    dialogs.answer = folder.filePath("out.txt");
    click("ctrl_butText");
    EXPECT_TRUE(
        read("out.txt").startsWith("1.\xE3\x80\x90\xE5\xBA\xA6\xE7\x9B\x98\xE3\x80\x91\r\nhttps://pan.example/s/1"));
    EXPECT_EQ(status(), QStringLiteral("已成功将链接导出到“%1”文件中！").arg(QDir::toNativeSeparators(dialogs.answer)));
    EXPECT_TRUE(hasOpenButton());

    dialogs.answer = folder.filePath("out.xlsx");
    click("ctrl_butExcel");
    EXPECT_TRUE(read("out.xlsx").startsWith("PK"));
    EXPECT_EQ(status(), QStringLiteral("已成功将链接导出到“%1”文件中！").arg(QDir::toNativeSeparators(dialogs.answer)));

    dialogs.answer = folder.filePath("out.htm");
    click("ctrl_butHtml");
    const QByteArray page = read("out.htm");
    EXPECT_TRUE(page.contains("copyToClip('ab\\x2712')")) << page.toStdString();
    EXPECT_TRUE(page.contains("&lt;b&gt;")) << "the remark is escaped";
    EXPECT_FALSE(page.contains("[@LOOP->]"));
    EXPECT_EQ(status(),
              QStringLiteral("已成功将链接导出到“%1”网页文件中！").arg(QDir::toNativeSeparators(dialogs.answer)));
    EXPECT_TRUE(hasOpenButton());

    EXPECT_EQ(dialogs.titles, (QStringList{"保存为文本文件", "保存为Excel文档", "保存为网页文件"}));
}
