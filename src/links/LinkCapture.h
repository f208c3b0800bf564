#pragma once
// One capture in link mode, the same for the window and the batch command: the steps before
// capture on the whole text, blank lines taken out, the links extracted by one rule or several
// (each link through the steps after capture, each context through the noise filter), and what
// went wrong on the way. Where the rows go is the caller's.

#include "links/HitList.h"
#include "links/LinkExtractor.h"
#include "links/LinkRule.h"

#include <functional>
#include <string>
#include <vector>

namespace links {

/// The caller's preprocessing; an unset step leaves the text as it is.
struct LinkCaptureSteps {
    /// The steps before capture, on the whole text.
    std::function<std::u32string(std::u32string&&)> before;
    /// What the caller makes of that text before extraction (the batch command: a page to text).
    std::function<std::u32string(std::u32string&&)> prepare;
    /// The steps after capture on each link, and the noise filter.
    ExtractHooks hooks;
    /// Several rules' hits come back as LinkCapture::list, which a large capture's hits fit in
    /// far better than in LinkHits.
    bool asList = false;
};

enum class RuleChoice {
    Single,    // the first rule alone
    Composite, // every rule; one whose pattern does not compile is skipped and named
    None,      // no rule is chosen: only the steps before extraction run
};

struct LinkCapture {
    enum class Outcome {
        Extracted,
        NoRule,      // RuleChoice::None
        InvalidRule, // the single rule is empty or does not compile
    };
    Outcome outcome = Outcome::Extracted;
    std::vector<LinkHit> hits;
    HitList list; // the hits instead, with LinkCaptureSteps::asList and several rules
    std::vector<std::u32string> skippedRules;
    /// Matching ran out of time: some links or codes may be missing.
    bool budgetExceeded = false;
};

/// The text is given up: each step replaces it, and it is gone when the hits come back.
LinkCapture captureLinks(std::u32string text, RuleChoice choice, const std::vector<LinkRule>& rules,
                         const LinkCaptureSteps& steps);

} // namespace links
