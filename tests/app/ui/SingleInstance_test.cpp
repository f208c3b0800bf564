#include "app/SingleInstance.h"

#include "../../common/ui/Settle.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SingleInstance, ASecondStartOnTheFolderIsRefusedAndAsksTheFirstToShow) {
    QTemporaryDir folder, other;
    ASSERT_TRUE(folder.isValid() && other.isValid());
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.acquire());
    int shown = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++shown; });

    {
        SingleInstance second(folder.path());
        EXPECT_FALSE(second.acquire());
    }
    testing_ui::settle(300);
    EXPECT_EQ(shown, 1);

    // Another data folder is another program's business.
    SingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.acquire());
    testing_ui::settle(100);
    EXPECT_EQ(shown, 1);
}

TEST(SingleInstance, TheFolderIsFreeAgainOnceTheFirstEnds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        SingleInstance first(folder.path());
        ASSERT_TRUE(first.acquire());
    }
    SingleInstance next(folder.path());
    EXPECT_TRUE(next.acquire());
}
