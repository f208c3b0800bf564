#include "settings/ui/ReadmeWindow.h"

#include "../TempFolder.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

class ReadmeWindowTest : public ::testing::Test {
protected:
    void writeReadme(const std::string& text) { TempFolder::write(folder / "readme.txt", text); }
    bool exists(const char* name) const { return std::filesystem::exists(folder / name); }

    TempFolder folder;
};

/// The character format of the first character of `piece` in the window's text.
QTextCharFormat formatOf(const ReadmeWindow& window, const QString& piece) {
    QTextEdit* area = window.textArea();
    const int at = area->toPlainText().indexOf(piece);
    EXPECT_GE(at, 0) << piece.toStdString();
    QTextCursor cursor(area->document());
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

bool inAreaFont(const ReadmeWindow& window, const QString& piece) {
    const QTextCharFormat format = formatOf(window, piece);
    const QFont area = window.textArea()->document()->defaultFont();
    return !format.hasProperty(QTextFormat::FontPointSize) && !format.hasProperty(QTextFormat::FontFamilies) &&
           !format.hasProperty(QTextFormat::FontWeight) && !format.hasProperty(QTextFormat::ForegroundBrush) &&
           area.family() == QStringLiteral("宋体") && area.pointSize() == 11;
}

} // namespace

TEST_F(ReadmeWindowTest, SizesAreLimitedAndABadSizeFallsBackWithADiagnostic) {
    writeReadme("<a size=\"80\">huge</a><a size=\"2\">tiny</a><a size=\"big\" color=\"red\">word</a>");
    testing::internal::CaptureStdout();
    ReadmeWindow window;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(formatOf(window, "huge").fontPointSize(), 50);
    EXPECT_EQ(formatOf(window, "tiny").fontPointSize(), 4);
    EXPECT_TRUE(inAreaFont(window, "word"));
    EXPECT_EQ(out, "颜色设置出错：red\n");
}

TEST_F(ReadmeWindowTest, BoldColourFamilyAndTheAreasOwnFont) {
    writeReadme("before\n<p bold=\"0\">heavy</p> between <p>plain element</p>"
                "<p name=\"幼圆\" color=\"#C000C0\" size=\"20\">styled</p>\nafter");
    ReadmeWindow window;
    EXPECT_EQ(window.textArea()->toPlainText(), "before\nheavy between plain element"
                                                "styled\nafter");
    EXPECT_EQ(formatOf(window, "heavy").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(window, "heavy").property(QTextFormat::UserProperty).toString(), "TAG2");

    const QTextCharFormat element = formatOf(window, "plain element");
    EXPECT_EQ(element.fontWeight(), QFont::Normal);
    EXPECT_EQ(element.fontPointSize(), 12);
    EXPECT_EQ(element.fontFamilies().toStringList(), QStringList{"宋体"});
    EXPECT_EQ(element.foreground().color(), QColor(Qt::black));

    const QTextCharFormat styled = formatOf(window, "styled");
    EXPECT_EQ(styled.fontFamilies().toStringList(), QStringList{"幼圆"});
    EXPECT_EQ(styled.foreground().color(), QColor("#C000C0"));
    EXPECT_EQ(styled.fontPointSize(), 20);

    for (const char* plain : {"before", "between", "after"})
        EXPECT_TRUE(inAreaFont(window, plain)) << plain;
    EXPECT_TRUE(window.textArea()->isReadOnly());
    EXPECT_EQ(window.windowTitle(), "“Quarrion”说明");
    EXPECT_EQ(window.size(), QSize(650, 455));
}

TEST_F(ReadmeWindowTest, ClosingWithTheBoxTickedRetiresTheFile) {
    writeReadme("notes");
    {
        ReadmeWindow window;
        window.findChild<QPushButton*>("ctrl_butClose")->click(); // unticked: nothing changes
        EXPECT_TRUE(exists("readme.txt"));
        EXPECT_FALSE(exists("meread.txt"));
    }
    TempFolder::write(folder / "meread.txt", "older");
    ReadmeWindow window;
    window.show();
    window.notAgainBox()->click();
    window.close(); // the window's close button
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(exists("readme.txt"));
    EXPECT_EQ(TempFolder::read(folder / "meread.txt"), "notes");

    ReadmeWindow next; // the next start
    EXPECT_FALSE(next.hasReadme());
    EXPECT_TRUE(next.textArea()->toPlainText().isEmpty());
    readme(); // returns at once without a file
}

TEST_F(ReadmeWindowTest, FailedRenameStillClosesTheWindow) {
    writeReadme("notes");
    std::filesystem::create_directories(folder / "meread.txt" / "in-the-way");
    ReadmeWindow window;
    window.show();
    window.notAgainBox()->click();
    testing::internal::CaptureStdout();
    window.findChild<QPushButton*>("ctrl_butClose")->click();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(exists("readme.txt"));
    EXPECT_EQ(out.rfind("说明文件改名失败：", 0), 0u) << out;
}

TEST_F(ReadmeWindowTest, ReadsTheFileInItsOwnEncoding) {
    // "说明" in GB18030, as a Windows editor might have saved it.
    writeReadme("<p size=\"14\">\xCB\xB5\xC3\xF7\xCB\xB5\xC3\xF7\xCB\xB5\xC3\xF7</p>\r\n\xCE\xC4\xB1\xBE");
    ReadmeWindow window;
    EXPECT_EQ(window.textArea()->toPlainText(), "说明说明说明\n文本");
}

TEST_F(ReadmeWindowTest, ShippedReadmeShowsWithoutDiagnostics) {
    std::filesystem::copy_file(std::filesystem::path(QUARRION_SOURCE_DIR) / "assets" / "readme.txt",
                               folder / "readme.txt");
    testing::internal::CaptureStdout();
    ReadmeWindow window;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const QString text = window.textArea()->toPlainText();
    for (const char* topic : {"链接捕获", "文本捕获", "链接规则", "软件设置", "不再显示本窗口"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
    EXPECT_FALSE(text.contains('<'));
}
