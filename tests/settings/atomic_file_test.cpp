#include "settings/AtomicFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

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

TEST(AtomicFile, ItsTemporaryIsHiddenAndTheStartUpCleanupKnowsIt) {
    TempFolder dir;
    publicMethods::AtomicFile file(dir / "链接.txt");
    ASSERT_TRUE(file.ok()) << file.error();
    const std::filesystem::path temporary = file.temporary();
    EXPECT_EQ(temporary.parent_path(), dir.path());
    EXPECT_EQ(temporary.filename().u8string().rfind(u8".链接.txt.", 0), 0u);
    ASSERT_TRUE(std::filesystem::exists(temporary));
    // as the window finds it after a run that died before its rename
    EXPECT_EQ(publicMethods::removeLeftoverTemporaries(dir.path()), 1);
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

} // namespace
