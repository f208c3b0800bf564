#pragma once
// The link rules a newly created system.db starts with, one per row of the `screen` table.

#include <string>
#include <vector>

namespace links {

struct PresetRule {
    std::u32string name;
    std::u32string expression;
    std::u32string domain;
    std::u32string extraction; // extraction-code keywords
    std::u32string password;   // archive-password keywords
    int excLocat = 0;          // where to look for the code: 0 自动, 1 before, 2 after the link
    int pwLocat = 0;           // the same for the password
    int remarks = 0;           // remark mode
    std::u32string note;
};

/// The preset rules, in the order they are inserted.
std::vector<PresetRule> presetRules();

} // namespace links
