#pragma once
// Link extraction: every link a rule's pattern finds in a captured text, completed with the
// rule's domain, with the extraction code, archive password and remark found around it.
// Offsets and lengths are code points.

#include "links/LinkRule.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace links {

struct LinkHit {
    size_t position = 0; // where the link's match starts in the capture text
    std::u32string link;
    std::u32string code;
    std::u32string remark; // "解压密码：" + password when one was found, then the remark
    std::u32string ruleName;

    bool operator==(const LinkHit&) const = default;
};

/// The preprocessing steps extraction runs itself. An empty function leaves the text unchanged.
struct ExtractHooks {
    std::function<std::u32string(std::u32string_view)> afterCapture; // baseSetupChange(link, 2)
    std::function<std::u32string(std::u32string_view)> filterText;   // the noise-character filter
    /// The processor time one capture may spend matching; unset: a default that grows with the
    /// text and that no real post comes near. What would take longer gives no link or value.
    std::optional<std::chrono::nanoseconds> budget;
    /// Whether a large capture's scans and hits may be shared out among threads (the result is
    /// the same either way; a capture that runs out of budget may find more side by side).
    bool sideBySide = true;
};

struct ExtractStatus {
    /// The capture ran out of matching budget (or a pattern hit the engine's limit): some links,
    /// codes or passwords may be missing.
    bool budgetExceeded = false;
};

/// The hits of one rule in one text, ordered by position. A rule whose link pattern does not
/// compile gives no hits (see ruleCompiles); empty matches are never hits. A code or password
/// is looked for only between the link's neighbours: any other link in the text bounds it.
std::vector<LinkHit> getHyperlinksInfo(std::u32string_view text, const LinkRule& rule, const ExtractHooks& hooks = {},
                                       ExtractStatus* status = nullptr);

/// The remark of a link that starts at `post` with a match `lenght` long, by remark mode.
std::u32string getRemarks(std::u32string_view text, size_t post, size_t lenght, int mode);

/// True when the rule's link pattern (wildcards converted, domain applied) compiles.
bool ruleCompiles(const LinkRule& rule);

struct CompositeResult {
    std::vector<LinkHit> hits;
    std::vector<std::u32string> skippedRules; // names of rules whose pattern does not compile
    bool budgetExceeded = false;              // as ExtractStatus::budgetExceeded
};

/// The hits of several rules joined and sorted by position, then link, code, remark and rule
/// name (code point order); rules that do not compile are skipped and named.
/// Every rule's links bound the windows of every other rule's links.
CompositeResult getCompositeHits(std::u32string_view text, const std::vector<LinkRule>& rules,
                                 const ExtractHooks& hooks = {});

} // namespace links
