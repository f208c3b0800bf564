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

} // namespace common
