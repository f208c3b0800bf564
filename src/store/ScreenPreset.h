#pragma once
// A rule a newly created system.db starts with, one per row of the `screen` table; the fields
// carry the `screen` columns of the same names (id and sort are the store's). The rules
// themselves are link mode's: its caller hands them to the store.

#include <string>

namespace publicMethods {

struct ScreenPreset {
    std::u32string name;       // rule name, shown in the rule lists and in 类型
    std::u32string expression; // link pattern; "*" means one or more non-blank characters
    std::u32string domain;     // "" or scheme://host: completes bare links, rejects other hosts
    std::u32string extraction; // extraction-code keywords, alternatives separated by "|"
    std::u32string password;   // archive-password keywords, same form
    int excLocat = 0;          // where the code is looked for: 0 自动, 1 链接前, 2 链接后
    int pwLocat = 0;           // the same for the password
    int remarks = 0;           // remark mode 0-9 (LIST_STR_COMBOBOX_REMARKS)
    std::u32string note;       // explanation shown beside the single-rule fields
};

} // namespace publicMethods
