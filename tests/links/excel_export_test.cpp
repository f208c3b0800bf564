// The workbook is read back by a second reader that is not ours (openpyxl).
#include "links/ExcelExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using links::LinkRecord;

// The second reader is Debian's python3 with openpyxl, which a Windows build cannot start.
#ifdef _WIN32
#define SKIP_WITHOUT_SECOND_READER() GTEST_SKIP() << "openpyxl (Linux python3) is not reachable from Windows"
#else
#define SKIP_WITHOUT_SECOND_READER() (void)0
#endif

namespace {

class ExcelExport : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quarrion-xlsx-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs openpyxl on the file and returns what the script prints.
    static std::string readBack(const fs::path& file, const std::string& body) {
        const fs::path script = file.parent_path() / "read.py";
        std::ofstream(script) << "import sys, openpyxl\n"
                                 "wb = openpyxl.load_workbook(sys.argv[1])\n"
                              << body;
        // The Debian interpreter, which has python3-openpyxl, even when another python3 comes first.
        const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        const std::string command = python + " '" + script.string() + "' '" + file.string() + "' 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }

    size_t filesIn() const { return std::distance(fs::directory_iterator(dir_), fs::directory_iterator()); }

    fs::path dir_;
};

} // namespace

TEST_F(ExcelExport, WorkbookHasTitlesTextCellsAndWidths) {
    SKIP_WITHOUT_SECOND_READER();
    const std::vector<LinkRecord> records = {{U"https://pan.example/s/1", U"ab12", U"第一集", U"度盘"},
                                             {U"https://pan.example/s/2", U"", U"", U"度盘"},
                                             {U"https://lz.example/x", U"9", U"备注三", U"蓝奏"}};
    const fs::path file = dir_ / "捕获数据.xlsx";
    ASSERT_TRUE(links::saveExcelFile(file, records));
    const std::string out = readBack(file, R"(ws = wb.worksheets[0]
print(len(wb.worksheets), ws.title, ws.max_row, ws.max_column)
for row in ws.iter_rows():
    print('|'.join('' if c.value is None else c.value for c in row))
print(ws['A2'].data_type, repr(ws['A2'].value), ws['C4'].data_type, repr(ws['C4'].value))
print(' '.join('%g' % ws.column_dimensions[c].width for c in 'ABCDE'))
)");
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "1 链接捕获记录 4 5") << out;
    std::getline(lines, line);
    EXPECT_EQ(line, "序号|链接|提取码|备注|类型");
    std::getline(lines, line);
    EXPECT_EQ(line, "1|https://pan.example/s/1|ab12|第一集|度盘");
    std::getline(lines, line);
    EXPECT_EQ(line, "2|https://pan.example/s/2|||度盘");
    std::getline(lines, line);
    EXPECT_EQ(line, "3|https://lz.example/x|9|备注三|蓝奏");
    std::getline(lines, line);
    EXPECT_EQ(line, "s '1' s '9'") << "numbers and numeric codes are text cells";
    std::getline(lines, line);
    // Widths are stored the way spreadsheet programs store a width typed in characters: the
    // width plus the cell padding, under one more character.
    std::istringstream widths(line);
    for (double expected : {5.0, 50.0, 7.0, 30.0, 15.0}) {
        double w = 0;
        widths >> w;
        EXPECT_GE(w, expected) << line;
        EXPECT_LT(w, expected + 1) << line;
    }
    EXPECT_EQ(filesIn(), 2u) << "no temporary file is left beside the workbook";
}

TEST_F(ExcelExport, AwkwardTextsSurviveTheRoundTrip) {
    SKIP_WITHOUT_SECOND_READER();
    const std::u32string longRemark(40000, U'长');
    const std::vector<LinkRecord> records = {{U"a\x01z", U"<&>\"'", longRemark, U"😀"}};
    const fs::path file = dir_ / "odd.xlsx";
    ASSERT_TRUE(links::saveExcelFile(file, records));
    const std::string out = readBack(file, R"(ws = wb.worksheets[0]
print(repr(ws['B2'].value), ws['C2'].value, len(ws['D2'].value), ws['E2'].value)
)");
    // A control character is stored in the workbook's own escaped form (_xHHHH_), which keeps the
    // XML valid; a spreadsheet program shows the character again.
    EXPECT_EQ(out, "'a_x0001_z' <&>\"' 32767 😀\n");
}

TEST_F(ExcelExport, LiteralEscapeRunsAreProtected) {
    SKIP_WITHOUT_SECOND_READER();
    const std::vector<LinkRecord> records = {{U"https://x.example/_x0041_/_x12_", U"", U"", U"t"}};
    const fs::path file = dir_ / "escape.xlsx";
    ASSERT_TRUE(links::saveExcelFile(file, records));
    // Read the sheet's XML itself: the run a spreadsheet program would decode is escaped once.
    const std::string out = readBack(file, R"(import zipfile, re
xml = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()
print(re.search(r'<c r="B2"[^>]*><is><t>([^<]*)</t>', xml).group(1))
)");
    EXPECT_EQ(out, "https://x.example/_x005F_x0041_/_x12_\n");
}

TEST_F(ExcelExport, ReplacesAnExistingFileAndKeepsItWhenWritingFails) {
    const fs::path file = dir_ / "record.xlsx";
    std::ofstream(file) << "old";
    const std::vector<LinkRecord> one = {{U"l", U"", U"", U"t"}};
    ASSERT_TRUE(links::saveExcelFile(file, one));
    EXPECT_NE(fs::file_size(file), 3u);
#ifndef _WIN32 // the second reader runs on Linux only
    EXPECT_EQ(readBack(file, "print(wb.worksheets[0]['B2'].value)\n"), "l\n");
    const size_t readerFiles = 1; // its read.py
#else
    const size_t readerFiles = 0;
#endif

    // A target that is a directory cannot be replaced: the write fails and leaves nothing behind.
    const fs::path blocked = dir_ / "blocked.xlsx";
    fs::create_directory(blocked);
    fs::create_directory(blocked / "inside");
    EXPECT_FALSE(links::saveExcelFile(blocked, one));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_FALSE(links::saveExcelFile(dir_ / "missing-folder" / "x.xlsx", one));
    EXPECT_EQ(filesIn(), 2u + readerFiles) << "record.xlsx, the reader's script and the directory only";
}

TEST_F(ExcelExport, ChineseFolderAndFileNamesAreWrittenInPlace) {
    // The proposed export name, in a Chinese folder: the workbook lands under exactly that name
    // and nothing else (no temporary under a garbled name) is left beside it.
    const fs::path folder = dir_ / u8"导出 文件夹";
    fs::create_directory(folder);
    const fs::path file = folder / u8"捕获数据.xlsx";
    const std::vector<LinkRecord> records = {{U"https://pan.example/s/1", U"ab12", U"第一集", U"度盘"}};
    ASSERT_TRUE(links::saveExcelFile(file, records));
    ASSERT_TRUE(links::saveExcelFile(file, records)) << "and replaces it";
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<fs::path>{fs::path(u8"捕获数据.xlsx")});
    std::ifstream in(file, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK") << "a zip container";
}

TEST_F(ExcelExport, EmptyTableWritesNothing) {
    const fs::path file = dir_ / "record.xlsx";
    EXPECT_TRUE(links::saveExcelFile(file, std::vector<LinkRecord>{}));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ExcelExport, GeneralWriterTakesAnyRowsAndWidths) {
    SKIP_WITHOUT_SECOND_READER();
    const fs::path file = dir_ / "plain.xlsx";
    ASSERT_TRUE(publicMethods::writeExcelDocument(file, {{U"x", U"y"}, {U""}, {U"z"}}, {12}));
    EXPECT_EQ(readBack(file, R"(ws = wb.worksheets[0]
print(ws.title, ws.max_row, ws['A1'].value, ws['B1'].value, ws['A2'].value, ws['A3'].value, ws.column_dimensions['A'].width >= 12)
)"),
              "链接捕获记录 3 x y None z True\n");
}
