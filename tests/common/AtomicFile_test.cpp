#include "common/AtomicFile.h"

#include "../settings/TempFolder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

TEST(AtomicFile, TheTargetChangesOnlyOnCommit) {
    TempFolder dir;
    TempFolder::write(dir / "out.txt", "old");
    {
        publicMethods::AtomicFile file(dir / "out.txt");
        ASSERT_TRUE(file.ok()) << file.error();
        EXPECT_TRUE(file.write("new "));
        EXPECT_TRUE(file.write("text"));
        EXPECT_EQ(TempFolder::read(dir / "out.txt"), "old"); // still the previous file while writing
        EXPECT_EQ(dir.entryCount(), 2u);
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(TempFolder::read(dir / "out.txt"), "new text");
    EXPECT_EQ(dir.entryCount(), 1u);

    // a writer given up before commit leaves the previous file and nothing beside it
    {
        publicMethods::AtomicFile file(dir / "out.txt");
        file.write("partial");
    }
    EXPECT_EQ(TempFolder::read(dir / "out.txt"), "new text");
    EXPECT_EQ(dir.entryCount(), 1u);

    publicMethods::AtomicFile nowhere(dir / "no" / "such" / "folder.txt");
    EXPECT_FALSE(nowhere.ok());
    EXPECT_FALSE(nowhere.error().empty());
    EXPECT_FALSE(nowhere.commit());
}

#ifndef _WIN32
unsigned modeOf(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(AtomicFile, TheReplacedFilesModeIsKeptFromTheStart) {
    TempFolder dir;
    const mode_t umaskBefore = ::umask(022);
    struct Case {
        const char* name;
        unsigned before; ///< 0: no file yet
        unsigned after;
    };
    for (const Case& c : {Case{"private.txt", 0600, 0600}, Case{"shared.txt", 0664, 0664},
                          Case{"owner-only-read.txt", 0400, 0400}, Case{"new.txt", 0, 0644}}) {
        if (c.before) {
            TempFolder::write(dir / c.name, "old");
            std::filesystem::permissions(dir / c.name, static_cast<std::filesystem::perms>(c.before));
        }
        publicMethods::AtomicFile file(dir / c.name);
        ASSERT_TRUE(file.ok()) << file.error();
        if (c.before) EXPECT_EQ(modeOf(file.temporary()), c.before) << c.name << ": the temporary, while written";
        file.write("new");
        ASSERT_TRUE(file.commit()) << c.name;
        EXPECT_EQ(modeOf(dir / c.name), c.after) << c.name;
        EXPECT_EQ(TempFolder::read(dir / c.name), "new");
    }
    ::umask(umaskBefore);
}
#endif

TEST(AtomicFile, ALibraryCanWriteTheTemporaryByName) {
    TempFolder dir;
    TempFolder::write(dir / "book.xlsx", "old");
    {
        publicMethods::AtomicFile file(dir / "book.xlsx", publicMethods::AtomicFile::Naming::Ascii);
        ASSERT_TRUE(file.ok()) << file.error();
        EXPECT_EQ(file.temporary().filename().string().rfind(".quarrion.", 0), 0u);
        file.handOver();
        TempFolder::write(file.temporary(), "written by name");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(TempFolder::read(dir / "book.xlsx"), "written by name");
    EXPECT_EQ(dir.entryCount(), 1u);
    {
        publicMethods::AtomicFile file(dir / "book.xlsx", publicMethods::AtomicFile::Naming::Ascii);
        file.handOver();
        TempFolder::write(file.temporary(), "given up");
    }
    EXPECT_EQ(TempFolder::read(dir / "book.xlsx"), "written by name");
    EXPECT_EQ(dir.entryCount(), 1u);
}

TEST(AtomicFile, ATargetThatIsNoRegularFileIsRefused) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    publicMethods::AtomicFile file(dir / "folder");
    EXPECT_FALSE(file.ok());
    EXPECT_NE(file.error().find("is not a regular file"), std::string::npos) << file.error();
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_EQ(dir.entryCount(), 1u);
}

TEST(AtomicFile, ItsTemporaryIsHiddenAndTheStartUpCleanupKnowsIt) {
    TempFolder dir;
    publicMethods::AtomicFile file(dir.path() / std::filesystem::path(u8"链接.txt"));
    ASSERT_TRUE(file.ok()) << file.error();
    const std::filesystem::path temporary = file.temporary();
    EXPECT_EQ(temporary.parent_path(), dir.path());
    EXPECT_EQ(temporary.filename().u8string().rfind(u8".链接.txt.", 0), 0u);
    ASSERT_TRUE(std::filesystem::exists(temporary));
    // as the window finds it after a run that died before its rename (closed: Windows removes no
    // open file)
    file.handOver();
    EXPECT_EQ(publicMethods::removeLeftoverTemporaries(dir.path()), 1);
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

} // namespace
