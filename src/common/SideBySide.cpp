#include "common/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace common {

size_t sideBySideThreads() {
    // Asked once: it reads the system's processor list. Sixteen at most: each thread holds
    // buffers of its own, and beyond that the memory bus is what the work waits on.
    static const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
    return threads;
}

void runSideBySide(const std::vector<std::function<void()>>& jobs, size_t threads) {
    std::vector<std::exception_ptr> failed(jobs.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i]();
            } catch (...) {
                failed[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> aside;
    const size_t more = std::min(jobs.size(), std::max<size_t>(threads, 1)) - (jobs.empty() ? 0 : 1);
    aside.reserve(more);
    for (size_t i = 0; i < more; ++i)
        aside.emplace_back(work);
    work();
    for (std::thread& t : aside)
        t.join();
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

} // namespace common
