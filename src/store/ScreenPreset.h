#pragma once
// A rule a newly created system.db starts with, one per row of the `screen` table; the fields
// carry the `screen` columns of the same names (id and sort are the store's). The rules
// themselves are link mode's: its caller hands them to the store.

#include "store/ScreenRule.h"

#include <string>

namespace publicMethods {

struct ScreenPreset {
    ScreenRule rule;
    std::u32string note; // explanation shown beside the single-rule fields
};

} // namespace publicMethods
