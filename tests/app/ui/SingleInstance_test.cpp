#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr char kFolderVariable[] = "QUARRION_SECOND_START_FOLDER";

/// A second start is another process: this test executable again, running only the second
/// start below on `folder`. True when that start was refused.
bool secondStartRefused(const QString& folder) {
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), folder);
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=SingleInstance.DISABLED_SecondStartOnTheFolder")});
    // The first program's event loop must keep running while the second one asks it to show.
    while (!second.waitForFinished(20))
        QCoreApplication::processEvents();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    return second.exitCode() == 0;
}

} // namespace

// Run only by secondStartRefused, in a process of its own; passes when the start is refused.
TEST(SingleInstance, DISABLED_SecondStartOnTheFolder) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "started without " << kFolderVariable;
    SingleInstance second(folder);
    EXPECT_FALSE(second.acquire());
}

TEST(SingleInstance, ASecondStartOnTheFolderIsRefusedAndAsksTheFirstToShow) {
    QTemporaryDir folder, other;
    ASSERT_TRUE(folder.isValid() && other.isValid());
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.acquire());
    int shown = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++shown; });

    EXPECT_TRUE(secondStartRefused(folder.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown > 0; }, 10000));
    EXPECT_EQ(shown, 1);

    // Another data folder is another program's business. A refused start on that folder comes
    // after it: once its request has reached the program there, one meant for the first would have too.
    SingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.acquire());
    int shownElsewhere = 0;
    QObject::connect(&elsewhere, &SingleInstance::activationRequested, [&] { ++shownElsewhere; });
    EXPECT_TRUE(secondStartRefused(other.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownElsewhere > 0; }, 10000));
    EXPECT_EQ(shown, 1);
}

TEST(SingleInstance, ALockLeftUnderThisProcessNumberIsTakenOver) {
    // A program that was killed left its lock; this start was given the same process number.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        QLockFile left(QDir(folder.path()).filePath(QStringLiteral(".quarrion.lock")));
        ASSERT_TRUE(left.tryLock(0));
        left.setStaleLockTime(0);
        QFile::copy(left.fileName(), left.fileName() + QStringLiteral(".kept"));
    }
    const QString lock = QDir(folder.path()).filePath(QStringLiteral(".quarrion.lock"));
    ASSERT_TRUE(QFile::rename(lock + QStringLiteral(".kept"), lock));
    SingleInstance next(folder.path());
    EXPECT_TRUE(next.acquire());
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
