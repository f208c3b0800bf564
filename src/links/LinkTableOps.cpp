#include "links/LinkTableOps.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>

namespace links {
namespace {

std::vector<size_t> normalise(size_t count, std::vector<size_t> selected) {
    std::erase_if(selected, [count](size_t p) { return p >= count; });
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    return selected;
}

std::vector<size_t> identity(size_t count) {
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    return order;
}

// The selected rows to one end, the others after (or before) them, both in their old order.
MoveResult toEnd(size_t count, std::vector<size_t> selected, bool top) {
    selected = normalise(count, std::move(selected));
    std::vector<bool> isSelected(count, false);
    for (size_t p : selected)
        isSelected[p] = true;
    MoveResult out;
    out.order.reserve(count);
    auto append = [&](bool picked) {
        for (size_t i = 0; i < count; ++i)
            if (isSelected[i] == picked) out.order.push_back(i);
    };
    append(top);
    append(!top);
    const size_t first = top ? 0 : count - selected.size();
    for (size_t i = 0; i < selected.size(); ++i)
        out.selection.push_back(first + i);
    return out;
}

} // namespace

MoveResult moveTop(size_t count, std::vector<size_t> selected) {
    return toEnd(count, std::move(selected), true);
}

MoveResult moveBottom(size_t count, std::vector<size_t> selected) {
    return toEnd(count, std::move(selected), false);
}

MoveResult moveUp(size_t count, std::vector<size_t> selected) {
    selected = normalise(count, std::move(selected));
    MoveResult out{identity(count), {}};
    size_t pinned = 0; // the run of selected rows from the first row stays put
    while (pinned < selected.size() && selected[pinned] == pinned)
        ++pinned;
    for (size_t i = 0; i < selected.size(); ++i) {
        size_t p = selected[i];
        if (i >= pinned) {
            std::swap(out.order[p - 1], out.order[p]);
            --p;
        }
        out.selection.push_back(p);
    }
    return out;
}

MoveResult moveDown(size_t count, std::vector<size_t> selected) {
    selected = normalise(count, std::move(selected));
    MoveResult out{identity(count), std::vector<size_t>(selected.size())};
    size_t pinned = 0; // the run of selected rows to the last row stays put
    while (pinned < selected.size() && selected[selected.size() - 1 - pinned] == count - 1 - pinned)
        ++pinned;
    for (size_t k = selected.size(); k-- > 0;) {
        size_t p = selected[k];
        if (selected.size() - 1 - k >= pinned) {
            std::swap(out.order[p], out.order[p + 1]);
            ++p;
        }
        out.selection[k] = p;
    }
    return out;
}

std::vector<size_t> duplicateRows(const std::vector<LinkRecord>& rows) {
    std::unordered_map<std::u32string, size_t> keep;
    keep.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        auto [it, inserted] = keep.try_emplace(rows[i].link, i);
        if (inserted) continue;
        const LinkRecord& best = rows[it->second];
        const LinkRecord& row = rows[i];
        // a later row wins unless it carries less
        if (row.code.size() > best.code.size() ||
            (row.code.size() == best.code.size() && row.remark.size() >= best.remark.size()))
            it->second = i;
    }
    std::vector<bool> kept(rows.size(), false);
    for (const auto& [link, index] : keep)
        kept[index] = true;
    std::vector<size_t> out;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!kept[i]) out.push_back(i);
    return out;
}

} // namespace links
