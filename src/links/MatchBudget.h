#pragma once
// The matching work one capture may do. Every pattern call of an extraction first asks whether
// the budget is spent; a call that hits the engine's own limit spends it too. What comes after
// gives no link or value, and the caller tells the user once.

#include "common/Regex.h"

#include <chrono>
#include <cstddef>

namespace links {

class MatchBudget final {
public:
    /// Processor time of the calling thread: a capture is charged for its own work, not for the
    /// time a busy machine keeps it waiting.
    using Duration = std::chrono::nanoseconds;
    static Duration threadTime();

    /// A budget of `allowance` of this thread's processor time from now.
    explicit MatchBudget(Duration allowance)
        : lastWall_(std::chrono::steady_clock::now()), lastCpu_(threadTime()), deadline_(lastCpu_ + allowance) {}
    /// The default allowance for a capture of that many characters: generous for any real
    /// post, so only runaway patterns reach it.
    static Duration allowanceFor(size_t characters) {
        return std::chrono::milliseconds(50) + std::chrono::microseconds(1) * characters;
    }

    /// True once the deadline has passed or a call hit the engine's limit. The time is looked
    /// at every 16th question; a call between two looks is bounded by the engine's own limit.
    bool spent() {
        if (!exceeded_ && (asked_++ % 16 == 0) && reached()) exceeded_ = true;
        return exceeded_;
    }
    /// Records a call of `re`: a call that hit the engine's limit found nothing it should have.
    void note(const regex::Regex& re) {
        if (!re.limitExceeded()) return;
        re.clearLimitExceeded();
        exceeded_ = true;
    }
    bool exceeded() const { return exceeded_; }
    /// Spends the budget: work done elsewhere for the same capture ran out of its own.
    void spend() { exceeded_ = true; }

private:
    // The thread's clock is a system call; the steady clock is not. A thread cannot have used
    // more processor time than has passed, so its clock is read only once the time passed since
    // the last reading could have reached the deadline.
    bool reached() {
        const auto wall = std::chrono::steady_clock::now();
        if (lastCpu_ + (wall - lastWall_) < deadline_) return false;
        lastWall_ = wall; // taken before the reading, so the bound stays on the safe side
        lastCpu_ = threadTime();
        return lastCpu_ >= deadline_;
    }

    std::chrono::steady_clock::time_point lastWall_;
    Duration lastCpu_;
    Duration deadline_;
    unsigned asked_ = 0;
    bool exceeded_ = false;
};

/// The engine's per-call base limit for extraction's patterns: a runaway call stops within a
/// few milliseconds instead of tens.
inline constexpr uint32_t kExtractMatchLimit = 1'000'000;

} // namespace links
