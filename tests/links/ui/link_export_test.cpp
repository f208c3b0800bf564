// The three export commands and the auto-save runner, with scripted dialogs and a recording
// status line.
#include "links/ui/LinkExport.h"

#include "common/ProgramPath.h"
#include "common/ui/AppContext.h"
#include "common/ui/Dialogs.h"
#include "common/ui/SystemOpen.h"
#include "settings/ui/AutoSave.h"

#include <QDir>
#include <QPushButton>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using links::LinkRecord;

namespace {

struct RecordingStatus final : StatusLine {
    void setStatusContent(const QString& text, QWidget* embedded, bool cleare) override {
        ++writes;
        message = cleare ? text : message + text;
        button.reset(qobject_cast<QPushButton*>(embedded));
    }
    int writes = 0;
    QString message;
    std::unique_ptr<QPushButton> button;
};

struct ScriptedDialogs final : Dialogs {
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override { return Answer::Cancel; }
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    QString savePath(QWidget*, const QString& title, const QString& initialName, const QStringList&,
                     const QString&) override {
        titles << title;
        names << initialName;
        return answer;
    }
    QString answer; // empty: the user cancels
    QStringList titles, names;
};

struct NoCapture final : CaptureControl {
    void start(int) override {}
    void stop(int) override {}
};

class LinkExportCommands : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quarrion-linkexport-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "images");
        constant::setDataFolder(dir_); // auto-save writes there
        context_ = std::make_unique<AppContext>(
            AppContext{state_, status_, dialogs_, capture_, QString::fromStdU16String(dir_.u16string())});
        publicMethods::setUrlOpener([this](const QUrl& url) {
            opened_ << url;
            return true;
        });
    }
    void TearDown() override {
        publicMethods::setUrlOpener({});
        constant::setDataFolder({});
        fs::remove_all(dir_);
    }
    QString path(const char* name) const { return QString::fromStdU16String((dir_ / name).u16string()); }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void expectSuccess(const QString& file, const char* pattern) {
        EXPECT_EQ(status_.message, QString::fromUtf8(pattern).arg(QDir::toNativeSeparators(file)));
        ASSERT_TRUE(status_.button);
        EXPECT_EQ(status_.button->text(), QStringLiteral(" 打开 "));
        EXPECT_EQ(status_.button->cursor().shape(), Qt::PointingHandCursor);
        status_.button->click();
        ASSERT_EQ(opened_.size(), 1);
        EXPECT_EQ(opened_.front(), QUrl::fromLocalFile(QDir::toNativeSeparators(file)));
    }

    fs::path dir_;
    AppState state_;
    RecordingStatus status_;
    ScriptedDialogs dialogs_;
    NoCapture capture_;
    std::unique_ptr<AppContext> context_;
    QWidget window_;
    QList<QUrl> opened_;
    const std::vector<LinkRecord> records_ = {{U"https://pan.example/s/1", U"ab12", U"第一集", U"度盘"},
                                              {U"https://pan.example/s/2", U"", U"", U"度盘"}};
};

} // namespace

TEST_F(LinkExportCommands, EmptyTableIsReportedBeforeAnyDialog) {
    std::ofstream(dir_ / "images" / "Template.html") << "[@LOOP->][@<-LOOP]";
    LinkExport exporter(*context_, &window_);
    const std::vector<LinkRecord> none;
    for (auto command : {&LinkExport::export2Text, &LinkExport::export2Excel, &LinkExport::export2HTML}) {
        status_.message.clear();
        (exporter.*command)(none);
        EXPECT_EQ(status_.message, QStringLiteral("未发现存在捕获的链接！"));
        EXPECT_FALSE(status_.button);
    }
    EXPECT_TRUE(dialogs_.titles.isEmpty());
}

TEST_F(LinkExportCommands, CancelledDialogWritesNothingAndSaysNothing) {
    std::ofstream(dir_ / "images" / "Template.html") << "[@LOOP->][@<-LOOP]";
    LinkExport exporter(*context_, &window_);
    exporter.export2Text(records_);
    exporter.export2Excel(records_);
    exporter.export2HTML(records_);
    EXPECT_EQ(dialogs_.titles, (QStringList{"保存为文本文件", "保存为Excel文档", "保存为网页文件"}));
    EXPECT_EQ(dialogs_.names, (QStringList{"捕获数据.txt", "捕获数据.xlsx", "捕获数据.htm"}));
    EXPECT_EQ(status_.writes, 0);
}

TEST_F(LinkExportCommands, TextExportWritesTheBlocksInTheChosenEncoding) {
    state_.stored.strCode = "GBK";
    dialogs_.answer = path("links.txt");
    LinkExport(*context_, &window_).export2Text(records_);
    EXPECT_EQ(read(dir_ / "links.txt"),
              "1.\xA1\xBE\xB6\xC8\xC5\xCC\xA1\xBF\r\nhttps://pan.example/s/1\r\n"
              "\xCC\xE1\xC8\xA1\xC2\xEB\xA3\xBA"
              "ab12\r\n\xB1\xB8\xD7\xA2\xA3\xBA\xB5\xDA\xD2\xBB\xBC\xAF\r\n"
              "\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA"
              "\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\r\n"
              "2.\xA1\xBE\xB6\xC8\xC5\xCC\xA1\xBF\r\nhttps://pan.example/s/2\r\n"
              "\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA"
              "\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA");
    expectSuccess(dialogs_.answer, "已成功将链接导出到“@2%1@2”文件中！");
}

TEST_F(LinkExportCommands, ExcelExportWritesTheWorkbook) {
    dialogs_.answer = path("links.xlsx");
    LinkExport(*context_, &window_).export2Excel(records_);
    EXPECT_EQ(read(dir_ / "links.xlsx").substr(0, 2), "PK");
    expectSuccess(dialogs_.answer, "已成功将链接导出到“@2%1@2”文件中！");
}

TEST_F(LinkExportCommands, HtmlExportNeedsTheTemplateAndFillsItAfresh) {
    LinkExport exporter(*context_, &window_);
    dialogs_.answer = path("links.htm");
    exporter.export2HTML(records_);
    EXPECT_EQ(
        status_.message,
        QStringLiteral("未发现网页模板文件：“@2%1@2”").arg(QDir::toNativeSeparators(path("images/Template.html"))));
    EXPECT_TRUE(dialogs_.titles.isEmpty()) << "checked before the dialog";
    EXPECT_FALSE(fs::exists(dir_ / "links.htm"));

    std::ofstream(dir_ / "images" / "Template.html", std::ios::binary)
        << "<p>\r\n[@LOOP->]<i>[@INDEX] [@CODE]</i>[@<-LOOP]\r\n</p>";
    exporter.export2HTML(records_);
    EXPECT_EQ(read(dir_ / "links.htm"),
              "<p>\r\n\r\n<i>1 <span class=\"STYLE2\">ab12 <input type=\"button\" value=\"\xE5\xA4\x8D\xE5\x88\xB6\" "
              "onClick=\"copyToClip('ab12')\"></span></i>\r\n<i>2 </i>\r\n</p>");
    expectSuccess(dialogs_.answer, "已成功将链接导出到“@2%1@2”网页文件中！");
}

TEST_F(LinkExportCommands, UnwritableFileGetsAMessageNamingItAndNoOpenButton) {
    fs::create_directories(dir_ / "taken.txt" / "x");
    dialogs_.answer = path("taken.txt");
    LinkExport exporter(*context_, &window_);
    exporter.export2Text(records_);
    EXPECT_EQ(status_.message,
              QStringLiteral("导出失败：无法写入“@1%1@1”文件！").arg(QDir::toNativeSeparators(dialogs_.answer)));
    EXPECT_FALSE(status_.button);

    state_.stored.strCode = "GB2312";
    dialogs_.answer = path("emoji.txt");
    exporter.export2Text(std::vector<LinkRecord>{{U"https://x.example/😀", U"", U"", U"t"}});
    EXPECT_EQ(status_.message, QStringLiteral("导出失败：编码“@1GB2312@1”无法表示其中的某些字符，未写入“@2%1@2”文件！")
                                   .arg(QDir::toNativeSeparators(dialogs_.answer)));
    EXPECT_FALSE(fs::exists(dir_ / "emoji.txt"));
}

TEST_F(LinkExportCommands, AutoSaveFollowsTheModeAndReportsAFailure) {
    state_.intModel = 1;
    EXPECT_TRUE(settings::runAutoSave(*context_, QStringLiteral("abc"), records_).isEmpty());
    EXPECT_EQ(read(dir_ / "record.txt"), "abc\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "record.xlsx"));

    state_.intModel = 0;
    EXPECT_TRUE(settings::runAutoSave(*context_, QStringLiteral("changed"), records_).isEmpty());
    EXPECT_EQ(read(dir_ / "record.xlsx").substr(0, 2), "PK");
    EXPECT_EQ(read(dir_ / "record.txt"), "abc\r\n");

    fs::remove(dir_ / "record.xlsx");
    fs::create_directories(dir_ / "record.xlsx" / "x");
    EXPECT_EQ(
        settings::runAutoSave(*context_, QString(), records_),
        QStringLiteral("自动保存失败：无法写入“@1%1@1”文件！").arg(QDir::toNativeSeparators(path("record.xlsx"))));

    state_.stored.isAutoSave = 0;
    EXPECT_TRUE(settings::runAutoSave(*context_, QString(), records_).isEmpty());
}
