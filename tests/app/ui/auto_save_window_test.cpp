// Auto-save as the dispatcher runs it: after every capture, into the program's folder, and a
// failed save is reported without stopping the dispatch or listening.
#include "app/MainWindow.h"
#include "text/ui/TextPanel.h"

#include "../../common/ui/FixedDialogs.h"
#include "SharedClipboard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

class AutoSaveWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        store = std::make_shared<testing_clipboard::Store>();
        window = std::make_unique<MainWindow>(folder.path(), testing_clipboard::backendsOf(store), &dialogs);
        window->findChild<QTabWidget*>("ctrl_multiSource")->setCurrentIndex(1);
        ASSERT_EQ(window->appState().intModel, 1);
    }
    void TearDown() override { window.reset(); }

    QByteArray record() const {
        QFile file(folder.filePath("record.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString status() const { return window->statusArea()->toPlainText(); }
    // Until the poller has looked at the clipboard as it is now and the window took in its hand-over.
    void caughtUp() { EXPECT_TRUE(testing_clipboard::caughtUp(*store, *window)) << "the poller did not get to the copy"; }

    QTemporaryDir folder;
    std::shared_ptr<testing_clipboard::Store> store;
    FixedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(AutoSaveWindow, EveryCaptureRewritesRecordTxtAndOffLeavesIt) {
    window->handleMethod(QString());
    EXPECT_FALSE(QFile::exists(folder.filePath("record.txt"))) << "an empty box writes nothing";
    window->handleMethod(QStringLiteral("abc"));
    EXPECT_EQ(record(), window->textPanel()->textContent().toUtf8().replace("\n", "\r\n") + "\r\n");
    EXPECT_TRUE(record().startsWith("abc"));
    window->handleMethod(QStringLiteral("def"));
    EXPECT_EQ(record(), window->textPanel()->textContent().toUtf8().replace("\n", "\r\n") + "\r\n");
    EXPECT_TRUE(record().contains("def"));

    const QByteArray saved = record();
    window->appState().stored.isAutoSave = 0;
    window->handleMethod(QStringLiteral("ghi"));
    EXPECT_EQ(record(), saved);
    EXPECT_FALSE(QFile::exists(folder.filePath("record.xlsx")));
}

TEST_F(AutoSaveWindow, FailedSaveIsReportedAndListeningGoesOn) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("record.txt/blocked"));
    store->put(u"already there"); // what the poller finds at start is not a capture
    window->start();
    caughtUp();
    store->put(u"第一段");
    caughtUp();
    EXPECT_TRUE(window->textPanel()->textContent().contains(QStringLiteral("第一段")));
    const QString expected = QStringLiteral("自动保存失败：无法写入“%1”文件！")
                                 .arg(QDir::toNativeSeparators(QDir(folder.path()).filePath("record.txt")));
    EXPECT_TRUE(status().contains(expected)) << status().toStdString();
    EXPECT_TRUE(status().startsWith(QStringLiteral("已成功追加"))) << "the capture's own message stays";
    EXPECT_TRUE(window->appState().isListening);

    store->put(u"第二段");
    caughtUp();
    EXPECT_TRUE(window->textPanel()->textContent().contains(QStringLiteral("第二段")));
    window->stop();
}
