#pragma once
// The filter and find/replace histories: parallel lists, most recent first, at most
// INT_RECORD_COUNT entries.

#include <string>
#include <string_view>
#include <vector>

namespace preprocess {

struct FilterHistory {
    std::vector<std::u32string> codes; ///< listFilterCodes
    std::vector<int> modes;            ///< listFilterModel
};

struct FindHistory {
    std::vector<std::u32string> finds;    ///< listFinds, the key of an entry
    std::vector<std::u32string> replaces; ///< listReplaces
    std::vector<int> regs;                ///< listRegs
    std::vector<int> cases;               ///< listCases
};

/// Puts (code, mode) at the front unless the code is already an entry of the filter drop-down (a
/// fixed entry or a history entry); then nothing moves. True when the history changed.
bool reorderFilgers(FilterHistory& history, std::u32string_view code, int mode);

/// Puts the entry at the front; an entry with the same find text is replaced (moved to the front
/// with the new replacement and flags).
void reorderFindes(FindHistory& history, std::u32string_view find, std::u32string_view replace, int regular,
                   int caseFlag);

} // namespace preprocess
