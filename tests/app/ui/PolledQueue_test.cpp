// The hand-over queue without a window: generations, the order texts are drained in, and what
// happens to the texts of a poller that was stopped.
#include "app/PolledQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Drained {
    std::vector<QString> dispatched;
    std::vector<std::int64_t> dropped;

    PolledQueue::Dispatch dispatch() {
        return [this](const PolledQueue::Item& item) { dispatched.push_back(item.text); };
    }
    PolledQueue::Drop drop() {
        return [this](std::int64_t id) { dropped.push_back(id); };
    }
};

TEST(PolledQueue, GenerationsAreNewAndNeverZero) {
    PolledQueue queue({});
    EXPECT_EQ(queue.running(), 0u);
    EXPECT_FALSE(queue.isRunning(0));
    const quint64 first = queue.startGeneration();
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(queue.isRunning(first));
    queue.stopGeneration();
    EXPECT_EQ(queue.running(), 0u);
    EXPECT_FALSE(queue.isRunning(first));
    EXPECT_FALSE(queue.isRunning(0));
    const quint64 second = queue.startGeneration();
    EXPECT_NE(second, first);
    EXPECT_TRUE(queue.isRunning(second));
    EXPECT_FALSE(queue.isRunning(first));
}

// Which texts are dispatched and which are dropped, by the generation they were handed over
// under and the generation running when they are drained.
TEST(PolledQueue, OnlyTheRunningGenerationIsDispatched) {
    struct Case {
        const char* name;
        bool restart;  // a new poller started before the drain
        bool stopped;  // the poller stopped before the drain
        bool dispatched;
    };
    const Case cases[] = {
        {"running", false, false, true},
        {"stopped", false, true, false},
        {"replaced by a new poller", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolledQueue queue({});
        const quint64 generation = queue.startGeneration();
        queue.push(QStringLiteral("a"), generation, 11);
        queue.push(QStringLiteral("b"), generation, 12);
        if (c.stopped) queue.stopGeneration();
        if (c.restart) queue.startGeneration();
        Drained drained;
        queue.drainAll(drained.dispatch(), drained.drop());
        if (c.dispatched) {
            EXPECT_EQ(drained.dispatched, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
            EXPECT_TRUE(drained.dropped.empty());
        } else {
            EXPECT_TRUE(drained.dispatched.empty());
            EXPECT_EQ(drained.dropped, (std::vector<std::int64_t>{11, 12}));
        }
        EXPECT_EQ(queue.waiting(), 0u);
    }
}

TEST(PolledQueue, OldAndNewTextsMixedKeepTheirOrder) {
    PolledQueue queue({});
    const quint64 old = queue.startGeneration();
    const quint64 current = queue.startGeneration();
    queue.push(QStringLiteral("1"), current, 1);
    queue.push(QStringLiteral("late"), old, 2);
    queue.push(QStringLiteral("2"), current, 3);
    queue.push(QStringLiteral("zero"), 0, 4);
    queue.push(QStringLiteral("3"), current, 5);
    Drained drained;
    EXPECT_FALSE(queue.drain(std::chrono::hours(1), drained.dispatch(), drained.drop()));
    EXPECT_EQ(drained.dispatched, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(drained.dropped, (std::vector<std::int64_t>{2, 4}));
}

// A slice of no time still takes one text a turn, and the turn stays posted while texts wait;
// once the queue is empty the next hand-over posts a new turn.
TEST(PolledQueue, TurnsTakeTextsInOrderAndArePostedOnce) {
    int posts = 0;
    PolledQueue queue([&] { ++posts; });
    const quint64 generation = queue.startGeneration();
    for (int i = 0; i < 3; ++i)
        queue.push(QString::number(i), generation, 0);
    EXPECT_EQ(posts, 1);
    Drained drained;
    EXPECT_TRUE(queue.drain(std::chrono::nanoseconds(0), drained.dispatch(), drained.drop()));
    EXPECT_EQ(drained.dispatched, (std::vector<QString>{QStringLiteral("0")}));
    queue.push(QStringLiteral("3"), generation, 0);
    EXPECT_EQ(posts, 1); // the turn still posted takes this one too
    EXPECT_TRUE(queue.drain(std::chrono::nanoseconds(0), drained.dispatch(), drained.drop()));
    EXPECT_TRUE(queue.drain(std::chrono::nanoseconds(0), drained.dispatch(), drained.drop()));
    EXPECT_FALSE(queue.drain(std::chrono::nanoseconds(0), drained.dispatch(), drained.drop()));
    EXPECT_EQ(drained.dispatched, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                                        QStringLiteral("3")}));
    EXPECT_EQ(queue.waiting(), 0u);
    queue.push(QStringLiteral("4"), generation, 0);
    EXPECT_EQ(posts, 2);
}

// Texts handed over from another thread while the user-interface thread drains arrive whole and
// in the order they were handed over.
TEST(PolledQueue, HandOverFromAnotherThreadKeepsOrder) {
    PolledQueue queue({});
    const quint64 generation = queue.startGeneration();
    constexpr int kTexts = 2000;
    std::thread poller([&] {
        for (int i = 0; i < kTexts; ++i)
            queue.push(QString::number(i), generation, i + 1);
    });
    Drained drained;
    while (drained.dispatched.size() < static_cast<size_t>(kTexts)) {
        queue.drain(std::chrono::microseconds(50), drained.dispatch(), drained.drop());
        std::this_thread::yield();
    }
    poller.join();
    EXPECT_TRUE(drained.dropped.empty());
    for (int i = 0; i < kTexts; ++i)
        ASSERT_EQ(drained.dispatched[static_cast<size_t>(i)], QString::number(i)) << i;
}

} // namespace
