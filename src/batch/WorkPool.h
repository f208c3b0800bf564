#pragma once
// A few threads that work through jobs side by side, their results taken back in the order the
// jobs were given, so that a run's output and messages do not depend on which job ends first.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace batch {

class WorkPool final {
public:
    /// `threads` workers (at least one); they stay for the pool's life, so what a thread keeps
    /// between jobs (compiled patterns) is made once per thread.
    explicit WorkPool(size_t threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    /// Queues a job; its future gives the result (or rethrows what the job threw).
    template <class Job> auto submit(Job job) -> std::future<decltype(job())> {
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        auto result = task->get_future();
        {
            std::lock_guard lock(mutex_);
            queue_.emplace_back([task] { (*task)(); });
        }
        wake_.notify_one();
        return result;
    }

    /// The workers a machine's processors suggest for a run of `jobs` jobs: 1 when there is
    /// nothing to share out.
    static size_t threadsFor(size_t jobs);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace batch
