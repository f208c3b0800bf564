#pragma once
// Reading link rules from the `screen` table of system.db for the rule panel and the dispatcher.

#include "links/LinkRule.h"

#include <filesystem>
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

/// Every rule of the `screen` table of the database at `database` (any path), in ascending `sort`
/// order, the name included. The file is opened read-only and never created; nothing when it is
/// missing, is not a database or has no `screen` table (reason in `error`).
std::optional<std::vector<LinkRule>> readAllRules(const std::filesystem::path& database, std::string* error = nullptr);

} // namespace links
