#pragma once
// Sharing work out among a few threads, for the large inputs whose work splits into parts that
// do not depend on each other.

#include <cstddef>
#include <functional>
#include <vector>

namespace common {

/// The threads work is shared out among: the processors, at most sixteen.
size_t sideBySideThreads();

/// Runs every job once on up to `threads` threads, this one among them; what a job throws is
/// thrown here once all are done.
void runSideBySide(const std::vector<std::function<void()>>& jobs, size_t threads);

/// Brings in the memory pages of [from, from + bytes) side by side, where the system allows it
/// (elsewhere nothing happens). A fresh large allocation otherwise takes its page faults one at a
/// time, on the one thread that first writes it.
void bringInPages(void* from, size_t bytes);

/// c.resize(n), the new part's pages brought in side by side first when it is large.
template <class Container> void resizeSideBySide(Container& c, size_t n) {
    using Element = typename Container::value_type;
    constexpr size_t kLarge = size_t{8} << 20;
    if (n > c.size() && (n - c.size()) * sizeof(Element) >= kLarge) {
        c.reserve(n);
        bringInPages(c.data() + c.size(), (n - c.size()) * sizeof(Element));
    }
    c.resize(n);
}

} // namespace common
