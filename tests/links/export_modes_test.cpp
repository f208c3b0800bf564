// Every way the program replaces a file keeps the replaced file's mode: a private export stays
// private whatever its format.

#include "links/ExcelExport.h"
#include "links/LinkExportFiles.h"
#include "settings/AutoSave.h"

#include "../settings/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

#ifndef _WIN32
TEST(ExportModes, EachFormatOverAPrivateFileStaysPrivate) {
    TempFolder dir;
    const std::vector<links::LinkRecord> records = {{U"https://pan.example/s/1", U"ab12", U"备注", U"度盘"}};
    const std::filesystem::path page = dir / "Template.html";
    TempFolder::write(page, "<html><head></head><body><!--links--></body></html>");
    struct Case {
        const char* file;
        std::function<bool(const std::filesystem::path&)> write;
    };
    const std::vector<Case> cases = {
        {"links.txt", [&](const auto& path) { return bool(links::exportTextFile(path, records, "UTF-8")); }},
        {"links.xlsx", [&](const auto& path) { return bool(links::exportExcelFile(path, records)); }},
        {"links.html", [&](const auto& path) { return bool(links::exportHtmlFile(page, path, records, "UTF-8")); }},
        {"record.xlsx",
         [&](const auto& path) {
             settings::AutoSaveInput in;
             in.intModel = 0;
             in.records = records;
             in.folder = path.parent_path();
             return settings::autoSaveCaptureDatas(in).status == settings::AutoSaveResult::Status::Saved;
         }},
        {"record.txt",
         [&](const auto& path) {
             settings::AutoSaveInput in;
             in.intModel = 1;
             in.text = U"正文";
             in.folder = path.parent_path();
             return settings::autoSaveCaptureDatas(in).status == settings::AutoSaveResult::Status::Saved;
         }},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = dir / c.file;
        TempFolder::write(path, "old");
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        ASSERT_TRUE(c.write(path)) << c.file;
        EXPECT_NE(TempFolder::read(path), "old") << c.file;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << c.file;
    }
}
#endif

} // namespace
