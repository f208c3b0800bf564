#include "settings/SessionWriter.h"

namespace session {

SessionWriter::SessionWriter(std::unique_ptr<SessionStore> store, std::function<void(const std::string&)> failed)
    : store_(std::move(store)), failed_(std::move(failed)), thread_([this] { run(); }) {}

SessionWriter::~SessionWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SessionWriter::post(Write write) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(write));
    }
    changed_.notify_all();
}

void SessionWriter::drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void SessionWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !waiting_.empty() || stop_; });
        if (waiting_.empty()) return; // stopped, with nothing left to write
        Write write = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        lock.unlock();
        if (!write(*store_) && failed_) failed_(store_->lastError());
        write = nullptr; // what it held goes here, not under the lock
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

} // namespace session
