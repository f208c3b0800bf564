#include "preprocess/Histories.h"

#include "common/constant.h"

#include <algorithm>

namespace preprocess {
namespace {

constexpr size_t kLimit = static_cast<size_t>(constant::INT_RECORD_COUNT);

template <typename T> void truncate(std::vector<T>& list, size_t n) {
    if (list.size() > n) list.resize(n);
}

} // namespace

bool reorderFilgers(FilterHistory& history, std::u32string_view code, int mode) {
    for (std::u32string_view fixed : constant::STRS_FILTERS_MODLE)
        if (code == fixed) return false;
    if (std::find(history.codes.begin(), history.codes.end(), code) != history.codes.end()) return false;
    // Lists that came in too long (or unequal) are cut so the result always holds the cap.
    const size_t keep = std::min(history.codes.size(), history.modes.size());
    truncate(history.codes, std::min(keep, kLimit - 1));
    truncate(history.modes, std::min(keep, kLimit - 1));
    history.codes.insert(history.codes.begin(), std::u32string(code));
    history.modes.insert(history.modes.begin(), mode);
    return true;
}

void reorderFindes(FindHistory& history, std::u32string_view find, std::u32string_view replace, int regular,
                   int caseFlag) {
    size_t n = std::min({history.finds.size(), history.replaces.size(), history.regs.size(), history.cases.size()});
    truncate(history.finds, n);
    truncate(history.replaces, n);
    truncate(history.regs, n);
    truncate(history.cases, n);
    const auto it = std::find(history.finds.begin(), history.finds.end(), find);
    if (it != history.finds.end()) {
        const auto i = it - history.finds.begin();
        history.finds.erase(history.finds.begin() + i);
        history.replaces.erase(history.replaces.begin() + i);
        history.regs.erase(history.regs.begin() + i);
        history.cases.erase(history.cases.begin() + i);
        --n;
    }
    n = std::min(n, kLimit - 1);
    truncate(history.finds, n);
    truncate(history.replaces, n);
    truncate(history.regs, n);
    truncate(history.cases, n);
    history.finds.insert(history.finds.begin(), std::u32string(find));
    history.replaces.insert(history.replaces.begin(), std::u32string(replace));
    history.regs.insert(history.regs.begin(), regular);
    history.cases.insert(history.cases.begin(), caseFlag);
}

} // namespace preprocess
