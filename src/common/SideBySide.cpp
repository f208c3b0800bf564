#include "common/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <cstdint>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace common {

size_t sideBySideThreads() {
    // Asked once: it reads the system's processor list. Sixteen at most: each thread holds
    // buffers of its own, and beyond that the memory bus is what the work waits on.
    static const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
    return threads;
}

void runSideBySide(const std::vector<std::function<void()>>& jobs, size_t threads) {
    if (threads <= 1 || jobs.size() <= 1) { // asked often for small captures: nothing to set up
        std::exception_ptr first;
        for (const auto& job : jobs) {
            try {
                job();
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
        return;
    }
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

void bringInPages(void* from, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const auto kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<uintptr_t>(from) + kPage - 1) & ~(kPage - 1);
    const auto last = (reinterpret_cast<uintptr_t>(from) + bytes) & ~(kPage - 1);
    if (last <= first) return;
    const size_t threads = sideBySideThreads();
    const uintptr_t pages = (last - first) / kPage;
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back([=] {
            const uintptr_t a = first + pages * t / threads * kPage, b = first + pages * (t + 1) / threads * kPage;
            // A kernel without it says so (EINVAL); the pages then come in as they are written.
            if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
        });
    runSideBySide(jobs, threads);
#else
    (void)from;
    (void)bytes;
#endif
}

} // namespace common
