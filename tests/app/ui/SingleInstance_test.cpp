#include "app/SingleInstance.h"

#include <QTemporaryDir>
#include <QTest>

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown > 0; }, 10000));
    EXPECT_EQ(shown, 1);

    // Another data folder is another program's business. A refused start on that folder comes
    // after it: once its request has reached the program there, one meant for the first would have too.
    SingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.acquire());
    int shownElsewhere = 0;
    QObject::connect(&elsewhere, &SingleInstance::activationRequested, [&] { ++shownElsewhere; });
    {
        SingleInstance refused(other.path());
        EXPECT_FALSE(refused.acquire());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownElsewhere > 0; }, 10000));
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
