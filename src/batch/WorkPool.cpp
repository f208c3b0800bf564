#include "batch/WorkPool.h"

#include "common/SideBySide.h"

#include <algorithm>

namespace batch {

WorkPool::WorkPool(size_t threads) {
    threads = std::max<size_t>(threads, 1);
    threads_.reserve(threads);
    for (size_t i = 0; i < threads; ++i)
        threads_.emplace_back([this] { work(); });
}

WorkPool::~WorkPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

size_t WorkPool::threadsFor(size_t jobs) {
    // Eight at most: beyond that a run of small posts waits on what the threads share (the
    // system's memory map as each sets up its own allocator), not on its work.
    return std::clamp<size_t>(jobs, 1, std::min<size_t>(8, common::sideBySideThreads()));
}

void WorkPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Queued jobs are finished before the pool goes: their futures are waited on.
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job();
    }
}

} // namespace batch
