#pragma once
// A link rule as a row of the `screen` table holds it and as extraction reads it: the columns
// that matter for a capture, or the single-rule panel's fields as they stand. It sits with the
// store so the presets can reach the database as rules; link mode names it links::LinkRule.

#include <string>

namespace publicMethods {

struct ScreenRule {
    std::u32string name;       // copied into the 类型 field of every hit
    std::u32string expression; // link pattern; "*" means one or more non-blank characters
    std::u32string domain;     // "" or scheme://host: completes bare links, rejects other hosts
    std::u32string extraction; // extraction-code keywords, alternatives separated by "|"
    std::u32string password;   // archive-password keywords, same form
    int excLocat = 0;          // where the code is looked for: 0 自动, 1 链接前, 2 链接后
    int pwLocat = 0;           // the same for the password
    int remarks = 0;           // remark mode 0-9 (LIST_STR_COMBOBOX_REMARKS)
};

} // namespace publicMethods
