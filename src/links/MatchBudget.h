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
    using Clock = std::chrono::steady_clock;

    /// A budget that ends `allowance` from now.
    explicit MatchBudget(Clock::duration allowance) : deadline_(Clock::now() + allowance) {}
    /// The default allowance for a capture of that many characters: generous for any real
    /// post, so only runaway patterns reach it.
    static Clock::duration allowanceFor(size_t characters) {
        return std::chrono::milliseconds(20) + std::chrono::microseconds(1) * characters;
    }

    /// True once the deadline has passed or a call hit the engine's limit.
    bool spent() {
        if (!exceeded_ && Clock::now() >= deadline_) exceeded_ = true;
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
    Clock::time_point deadline_;
    bool exceeded_ = false;
};

/// The engine's per-call base limit for extraction's patterns: a runaway call stops within a
/// few milliseconds instead of tens.
inline constexpr uint32_t kExtractMatchLimit = 1'000'000;

} // namespace links
