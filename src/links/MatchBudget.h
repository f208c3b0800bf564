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
    explicit MatchBudget(Duration allowance) : deadline_(threadTime() + allowance) {}
    /// The default allowance for a capture of that many characters: generous for any real
    /// post, so only runaway patterns reach it.
    static Duration allowanceFor(size_t characters) {
        return std::chrono::milliseconds(50) + std::chrono::microseconds(1) * characters;
    }

    /// True once the deadline has passed or a call hit the engine's limit. The clock, a system
    /// call, is read at every 16th question; a call between two readings is bounded by the
    /// engine's own limit.
    bool spent() {
        if (!exceeded_ && (asked_++ % 16 == 0) && threadTime() >= deadline_) exceeded_ = true;
        return exceeded_;
    }
    /// Records a call of `re`: a call that hit the engine's limit found nothing it should have.
    void note(const regex::Regex& re) {
        if (!re.limitExceeded()) return;
        re.clearLimitExceeded();
        exceeded_ = true;
    }
    bool exceeded() const { return exceeded_; }

private:
    Duration deadline_;
    unsigned asked_ = 0;
    bool exceeded_ = false;
};

/// The engine's per-call base limit for extraction's patterns: a runaway call stops within a
/// few milliseconds instead of tens.
inline constexpr uint32_t kExtractMatchLimit = 1'000'000;

} // namespace links
