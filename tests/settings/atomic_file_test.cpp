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

} // namespace
