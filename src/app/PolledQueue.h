#pragma once
// The hand-over queue between the clipboard pollers and the user-interface thread: pollers add the
// texts they read from their own threads; the user-interface thread takes them in the order they
// were handed over, a slice of time at a time. Each poller runs under a generation, so that what a
// stopped poller still hands over is dropped (and its journal entry with it) instead of captured.

#include <QString>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

class PolledQueue {
public:
    struct Item {
        QString text;
        quint64 generation = 0;
        std::int64_t journalId = 0; // the text's entry in the session journal (0: none)
    };
    /// Asks for a drain turn on the user-interface thread; called on the handing thread, once
    /// until that turn has run.
    using Post = std::function<void()>;
    using Dispatch = std::function<void(const Item&)>;
    /// Gets the journal id of a text that is dropped.
    using Drop = std::function<void(std::int64_t journalId)>;

    explicit PolledQueue(Post post) : post_(std::move(post)) {}

    // The generations belong to the user-interface thread.
    /// A new generation becomes the running one; its number, never 0.
    quint64 startGeneration() { return running_ = ++last_; }
    /// No generation runs any more: whatever is handed over from now on is dropped when drained.
    void stopGeneration() { running_ = 0; }
    /// The running generation; 0 when none runs.
    quint64 running() const { return running_; }
    bool isRunning(quint64 generation) const { return generation != 0 && generation == running_; }

    /// Any thread: queues a text, and posts a drain turn unless one is posted already.
    void push(QString text, quint64 generation, std::int64_t journalId);
    /// Texts handed over and not yet drained.
    std::size_t waiting();

    /// One drain turn: takes the waiting texts in hand-over order for up to `slice` (at least one),
    /// giving each of the running generation to `dispatch` and the journal id of any other to
    /// `drop`. True when texts are still waiting: the turn stays posted, and the caller runs the
    /// next one after the events that came meanwhile.
    bool drain(std::chrono::nanoseconds slice, const Dispatch& dispatch, const Drop& drop);
    /// Takes every waiting text at once, as `drain` does (the close).
    void drainAll(const Dispatch& dispatch, const Drop& drop);

private:
    void hand(const Item& item, const Dispatch& dispatch, const Drop& drop) const;

    Post post_;
    quint64 last_ = 0;
    quint64 running_ = 0;
    std::mutex mutex_;
    std::deque<Item> items_; // guarded by mutex_
    bool posted_ = false;    // guarded by mutex_
};
