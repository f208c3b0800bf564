#include "settings/AutoSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using settings::AutoSaveInput;
using Status = settings::AutoSaveResult::Status;

namespace {

class AutoSave : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quarrion-autosave-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    AutoSaveInput input(int model) const {
        AutoSaveInput in;
        in.intModel = model;
        in.folder = dir_;
        return in;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void plant(const char* name, const char* content) const { std::ofstream(dir_ / name, std::ios::binary) << content; }
    size_t filesIn() const { return std::distance(fs::directory_iterator(dir_), fs::directory_iterator()); }

    fs::path dir_;
    const std::vector<links::LinkRecord> records_ = {{U"https://pan.example/s/1", U"ab12", U"", U"度盘"}};
};

} // namespace

TEST_F(AutoSave, TextModeWritesTheBoxWithAFinalCrLf) {
    AutoSaveInput in = input(1);
    in.text = U"abc";
    const auto result = settings::autoSaveCaptureDatas(in);
    EXPECT_EQ(result.status, Status::Saved);
    EXPECT_EQ(result.file, dir_ / "record.txt");
    EXPECT_EQ(read(dir_ / "record.txt"), "abc\r\n");

    in.text = U"第一行\n第二行";
    in.encoding = "GBK";
    ASSERT_EQ(settings::autoSaveCaptureDatas(in).status, Status::Saved);
    EXPECT_EQ(read(dir_ / "record.txt"), "\xB5\xDA\xD2\xBB\xD0\xD0\r\n\xB5\xDA\xB6\xFE\xD0\xD0\r\n")
        << "rewritten, not appended";
    EXPECT_EQ(filesIn(), 1u);
}

TEST_F(AutoSave, EmptyCollectionsAndAutoSaveOffWriteNothing) {
    // an empty box or table keeps what the last capture saved; off touches neither file
    plant("record.txt", "kept");
    plant("record.xlsx", "kept too");
    AutoSaveInput text = input(1);
    EXPECT_EQ(settings::autoSaveCaptureDatas(text).status, Status::Empty);
    AutoSaveInput link = input(0);
    EXPECT_EQ(settings::autoSaveCaptureDatas(link).status, Status::Empty);

    text.text = U"abc";
    text.isAutoSave = 0;
    link.records = records_;
    link.isAutoSave = 0;
    EXPECT_EQ(settings::autoSaveCaptureDatas(text).status, Status::Off);
    EXPECT_EQ(settings::autoSaveCaptureDatas(link).status, Status::Off);

    EXPECT_EQ(read(dir_ / "record.txt"), "kept");
    EXPECT_EQ(read(dir_ / "record.xlsx"), "kept too");
    EXPECT_EQ(filesIn(), 2u);
}

TEST_F(AutoSave, EmptyFolderStaysEmptyForAnEmptyCollection) {
    EXPECT_EQ(settings::autoSaveCaptureDatas(input(1)).status, Status::Empty);
    EXPECT_EQ(settings::autoSaveCaptureDatas(input(0)).status, Status::Empty);
    EXPECT_EQ(filesIn(), 0u);
}

TEST_F(AutoSave, LinkModeWritesTheWorkbookAndLeavesTheTextFile) {
    plant("record.txt", "text mode's file");
    AutoSaveInput in = input(0);
    in.records = records_;
    in.text = U"ignored in link mode";
    const auto result = settings::autoSaveCaptureDatas(in);
    EXPECT_EQ(result.status, Status::Saved);
    EXPECT_EQ(result.file, dir_ / "record.xlsx");
    EXPECT_EQ(read(dir_ / "record.xlsx").substr(0, 2), "PK");
    EXPECT_EQ(read(dir_ / "record.txt"), "text mode's file");
    EXPECT_EQ(filesIn(), 2u);
}

TEST_F(AutoSave, UnwritableTargetsAreReportedWithTheirFile) {
    // A directory in the file's place stops even root from replacing it.
    fs::create_directories(dir_ / "record.txt" / "x");
    fs::create_directories(dir_ / "record.xlsx" / "x");
    AutoSaveInput text = input(1);
    text.text = U"abc";
    const auto t = settings::autoSaveCaptureDatas(text);
    EXPECT_EQ(t.status, Status::Failed);
    EXPECT_TRUE(t.failed());
    EXPECT_EQ(t.file, dir_ / "record.txt");
    AutoSaveInput link = input(0);
    link.records = records_;
    const auto l = settings::autoSaveCaptureDatas(link);
    EXPECT_EQ(l.status, Status::Failed);
    EXPECT_EQ(l.file, dir_ / "record.xlsx");
    EXPECT_TRUE(fs::is_directory(dir_ / "record.txt" / "x"));
    EXPECT_TRUE(fs::is_directory(dir_ / "record.xlsx" / "x"));
    EXPECT_EQ(filesIn(), 2u) << "no temporary file is left";
}

TEST_F(AutoSave, TextTheEncodingCannotHoldKeepsThePreviousFile) {
    plant("record.txt", "previous");
    AutoSaveInput in = input(1);
    in.text = U"abc😀";
    in.encoding = "GB2312";
    const auto result = settings::autoSaveCaptureDatas(in);
    EXPECT_EQ(result.status, Status::Unmappable);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(read(dir_ / "record.txt"), "previous");
}
