#include "common/ui/ExportDialog.h"
#include "common/ui/SystemOpen.h"

#include "common/ui/Dialogs.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace publicMethods;

namespace {

/// Records what would have been handed to the system instead of starting a browser.
class RecordingOpener : public ::testing::Test {
protected:
    void SetUp() override {
        setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override { setUrlOpener({}); }
    QList<QUrl> opened;
};

class ScriptedSave final : public Dialogs {
public:
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override { return Answer::Cancel; }
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    QString savePath(QWidget*, const QString& t, const QString& name, const QStringList& f,
                     const QString& suffix) override {
        title = t;
        initialName = name;
        filters = f;
        defaultSuffix = suffix;
        return answer;
    }
    QString answer, title, initialName, defaultSuffix;
    QStringList filters;
};

} // namespace

TEST_F(RecordingOpener, OpensOnlyWebAddresses) {
    EXPECT_TRUE(openWebPage(QStringLiteral("https://pan.baidu.com/s/1中文"), QStringLiteral("ignored")));
    EXPECT_TRUE(openWebPage(QStringLiteral("pan.baidu.com/s/1x")));
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "C:\\Windows\\calc.exe", "/bin/sh", "http:///x", ""})
        EXPECT_FALSE(openWebPage(QString::fromUtf8(refused))) << refused;
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened[0].host(), QStringLiteral("pan.baidu.com"));
    EXPECT_EQ(opened[0].path(), QStringLiteral("/s/1中文"));
    EXPECT_EQ(opened[1].toString(), QStringLiteral("http://pan.baidu.com/s/1x"));
}

TEST_F(RecordingOpener, OpenFileHandsOverALocalFile) {
    openFile(QStringLiteral("/tmp/捕获数据.txt"));
    openFile(QString());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_EQ(opened[0].toLocalFile(), QStringLiteral("/tmp/捕获数据.txt"));
}

TEST(GetExportFilepath, TheThreeKinds) {
    struct Case {
        int model;
        const char *title, *name, *filter;
    };
    const Case cases[] = {
        {0, "保存为文本文件", "捕获数据.txt", "文本文件 (*.txt)"},
        {1, "保存为Excel文档", "捕获数据.xlsx", "Excel 文档 (*.xlsx *.xls)"},
        {2, "保存为网页文件", "捕获数据.htm", "页面文件 (*.html *.htm)"},
        {7, "保存为文本文件", "捕获数据.txt", "文本文件 (*.txt)"},
    };
    for (const Case& c : cases) {
        ScriptedSave dialogs;
        dialogs.answer = QStringLiteral("/tmp/out");
        EXPECT_EQ(getExportFilepath(dialogs, nullptr, c.model), QStringLiteral("/tmp/out")) << c.model;
        EXPECT_EQ(dialogs.title, QString::fromUtf8(c.title));
        EXPECT_EQ(dialogs.initialName, QString::fromUtf8(c.name));
        EXPECT_EQ(dialogs.filters, (QStringList{QString::fromUtf8(c.filter), QStringLiteral("所有文件 (*.*)")}));
        EXPECT_TRUE(dialogs.defaultSuffix.isEmpty()) << "no extension is added";
    }
    ScriptedSave cancelled;
    EXPECT_TRUE(getExportFilepath(cancelled, nullptr, 1).isEmpty());
}
