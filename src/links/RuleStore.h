#pragma once
// Reading link rules from the `screen` table of system.db for the rule panel and the dispatcher.

#include "links/LinkRule.h"

#include <optional>
#include <string>
#include <vector>

namespace links {

struct StoredRule {
    LinkRule rule; // name left empty: the panel knows it from its list
    std::u32string note;
};

/// The rule with that id, nothing when there is no such row or the database cannot be read.
/// Positions and the remark mode outside their ranges read as 0.
std::optional<StoredRule> readRule(int id);

/// The rules whose ids are listed, in the order the query gives them. `error` gets the
/// database's message when the read fails (then the result is empty).
std::vector<LinkRule> readRules(const std::vector<int>& ids, std::string* error = nullptr);

} // namespace links
