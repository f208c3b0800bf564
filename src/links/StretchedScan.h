#pragma once
// A scan cut into stretches that run side by side, with results exactly those of one scan.

#include "common/SideBySide.h"
#include "links/MatchBudget.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace links {

using common::runSideBySide;
using common::sideBySideThreads;

/// A left-to-right scan for non-overlapping matches, cut into stretches that are scanned side by
/// side. A step of the scan from a cursor finds the leftmost match that starts there or later and
/// before a limit (looking no further), and gives the match's start, the cursor after it and what
/// it keeps, if anything. The match found at a place must not depend on where the search began (no
/// \G, \K or backtracking verbs). Each stretch is scanned from its own start; the merge then walks
/// the stretches as one scan does. Where a match of the stretch before ran past a stretch's start,
/// the scan enters it later: steps are redone from there until one starts where the stretch's own
/// scan also had a step, from which on the two agree.
template <class Kept> class StretchedScan final {
public:
    struct Step {
        size_t start;
        size_t next;
        std::optional<Kept> kept;
    };
    /// One step from `from`; nothing when no match starts before `limit` (or the budget is spent).
    using StepFn = std::function<std::optional<Step>(size_t from, size_t limit, MatchBudget& budget)>;

    /// The stretches [cuts[k], cuts[k + 1]).
    StretchedScan(std::vector<size_t> cuts, StepFn step)
        : cuts_(std::move(cuts)), step_(std::move(step)), steps_(cuts_.size() - 1) {}

    size_t stretches() const { return steps_.size(); }

    /// Scans stretch k from its start; stretches may be scanned at once on different threads.
    void scan(size_t k, MatchBudget& budget) {
        std::vector<Step>& out = steps_[k];
        size_t at = cuts_[k];
        while (auto s = step_(at, cuts_[k + 1], budget)) {
            if (s->next <= at) break; // a step that does not move on would repeat itself
            at = s->next;
            out.push_back(std::move(*s));
        }
    }

    /// What one scan from `from` (in the first stretch) keeps; `next` gets the cursor it ends at.
    std::vector<Kept> merge(size_t from, MatchBudget& budget, size_t* next = nullptr) const {
        std::vector<Kept> out;
        size_t most = 0;
        for (const std::vector<Step>& own : steps_)
            most += own.size();
        out.reserve(most); // about what is kept: a stretch entered late may keep a few more or fewer
        size_t at = from;
        for (size_t k = 0; k < steps_.size(); ++k) {
            const std::vector<Step>& own = steps_[k];
            // Entering where the stretch's own scan began or before it, no match starts in between
            // (the scan would have taken it): the stretch's own steps are the scan's.
            auto adopt = own.begin();
            if (at > cuts_[k]) {
                adopt = own.end();
                while (auto s = step_(at, cuts_[k + 1], budget)) {
                    const auto same = std::lower_bound(own.begin(), own.end(), s->start,
                                                       [](const Step& t, size_t start) { return t.start < start; });
                    if (same != own.end() && same->start == s->start) {
                        adopt = same;
                        break;
                    }
                    if (s->next <= at) break;
                    at = s->next;
                    if (s->kept) out.push_back(std::move(*s->kept));
                }
            }
            for (auto it = adopt; it != own.end(); ++it)
                if (it->kept) out.push_back(*it->kept);
            if (adopt != own.end()) at = own.back().next;
        }
        if (next) *next = at;
        return out;
    }

    /// Cuts [from, to) into about `parts` stretches.
    static std::vector<size_t> cutsOf(size_t from, size_t to, size_t parts) {
        std::vector<size_t> cuts{from};
        for (size_t k = 1; k < parts; ++k)
            cuts.push_back(std::max(cuts.back(), from + (to - from) * k / parts));
        cuts.push_back(to);
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        if (cuts.size() == 1) cuts.push_back(to);
        return cuts;
    }

private:
    std::vector<size_t> cuts_;
    StepFn step_;
    std::vector<std::vector<Step>> steps_;
};

} // namespace links
