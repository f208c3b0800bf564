#pragma once
// The filter and find/replace histories: parallel lists, most recent first, at most
// INT_RECORD_COUNT entries.

#include <string>
#include <string_view>
#include <vector>

namespace preprocess {

struct FilterHistory {
    std::vector<std::u32string> codes; ///< the texts of the entries
    std::vector<int> modes;            ///< 0 组合, 1 并列
};

struct FindHistory {
    std::vector<std::u32string> finds;    ///< the key of an entry
    std::vector<std::u32string> replaces;
    std::vector<int> regs;                ///< the "正则" flags
    std::vector<int> cases;               ///< the "大小写" flags
};

/// Puts (code, mode) at the front unless the code is already an entry of the filter drop-down (a
/// fixed entry or a history entry); then nothing moves. True when the history changed.
bool reorderFilgers(FilterHistory& history, std::u32string_view code, int mode);

/// Puts the entry at the front; an entry with the same find text is replaced (moved to the front
/// with the new replacement and flags).
void reorderFindes(FindHistory& history, std::u32string_view find, std::u32string_view replace, int regular,
                   int caseFlag);

} // namespace preprocess
