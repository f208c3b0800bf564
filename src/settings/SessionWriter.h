#pragma once
// The session store's writes, made one after another on a thread of their own, so the window
// does not wait for the disk after each capture. They are made in the order they were handed
// over. A capture's journal entry is removed in the transaction that stores the capture, so a
// write still waiting when the program is killed leaves the entry, and the capture comes in
// again at the next start.

#include "settings/SessionStore.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace session {

class SessionWriter final {
public:
    /// One write; false when it failed.
    using Write = std::function<bool(SessionStore&)>;

    /// `failed` is called on the writer's thread with the store's message for a failed write.
    SessionWriter(std::unique_ptr<SessionStore> store, std::function<void(const std::string&)> failed);
    /// Makes the writes still waiting, then ends.
    ~SessionWriter();
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;

    void post(Write write);
    /// Returns once every write handed over before is made.
    void drain();

private:
    void run();

    std::unique_ptr<SessionStore> store_;
    std::function<void(const std::string&)> failed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Write> waiting_;
    bool writing_ = false;
    bool stop_ = false;
    std::thread thread_; // last: it starts once the rest exists
};

} // namespace session
