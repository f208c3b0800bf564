// The poller over a shared memory clipboard: what it hands over, and what it must not count as seen.
#include "SharedClipboard.h"
#include "app/CaptureClipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// The texts a poller hands over, waited for from the test thread.
struct Received {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::u32string> texts;

    void add(std::u32string text) {
        {
            std::lock_guard lock(mutex);
            texts.push_back(std::move(text));
        }
        arrived.notify_all();
    }
    bool waitFor(size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, timeout, [&] { return texts.size() >= count; });
    }
};

/// A poller over `store`, started and past its first read (the starting point, not handed over).
struct RunningPoller {
    Received received;
    captureClipboard poller;
    bool started = false;

    RunningPoller(const std::shared_ptr<testing_clipboard::Store>& store, double period)
        : poller(period, testing_clipboard::backendsOf(store), std::make_shared<std::atomic<bool>>(false),
                 [this](std::u32string text) { received.add(std::move(text)); }) {
        poller.start();
        started = store->waitPollerCaughtUp();
    }
    /// Stops the poller; what it handed over.
    std::vector<std::u32string> stop() {
        poller.stop();
        poller.join();
        std::lock_guard lock(received.mutex);
        return received.texts;
    }
};

} // namespace

TEST(CaptureClipboard, ACopyWhoseSecrecyCannotBeToldIsReadAgainNotDropped) {
    auto store = std::make_shared<testing_clipboard::Store>();
    store->put(u"already there");
    RunningPoller running(store, 0.01);
    ASSERT_TRUE(running.started);

    // Another program holds the clipboard on the next two polls, so they cannot tell whether the
    // copy is a secret; the copy is handed over once a poll can.
    {
        std::lock_guard lock(store->mutex);
        store->undecided = 2;
    }
    store->put(u"copied while busy");
    ASSERT_TRUE(running.received.waitFor(1, 5s)) << "the copy was counted as seen and dropped";
    EXPECT_EQ(running.stop(), std::vector<std::u32string>{U"copied while busy"});
    std::lock_guard storeLock(store->mutex);
    EXPECT_EQ(store->undecided, 0);
}

TEST(CaptureClipboard, ACopyMadeDuringAReadIsReadAtOnceNotAfterTheNextChange) {
    auto store = std::make_shared<testing_clipboard::Store>();
    store->notifies = true;
    store->put(u"already there");
    // A period far longer than the test: only the change itself may lead to the second read.
    RunningPoller running(store, 60);
    ASSERT_TRUE(running.started);

    // The second copy lands while the first is being read. In a fast series the next copy would
    // replace it before long, so it is read now rather than after a change still to come.
    {
        std::lock_guard lock(store->mutex);
        store->copiedDuringRead = u"second";
    }
    store->put(u"first");
    EXPECT_TRUE(running.received.waitFor(2, 10s)) << "the copy made during the read waited for another change";
    EXPECT_EQ(running.stop(), (std::vector<std::u32string>{U"first", U"second"}));
}
