#include "links/LinkTableOps.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>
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

std::u32string shareKey(std::u32string_view link) {
    std::u32string key(link);
    const auto schemeIs = [&](std::u32string_view scheme) {
        if (key.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if ((key[i] >= U'A' && key[i] <= U'Z' ? key[i] + 32 : key[i]) != scheme[i]) return false;
        return true;
    };
    if (schemeIs(U"http://"))
        key.replace(0, 7, U"https://");
    else if (schemeIs(U"https://"))
        key.replace(0, 8, U"https://");
    // The page a share opens on ("#/list/share") and an empty fragment name the same share.
    if (const size_t list = key.find(U"#/list/share"); list != std::u32string::npos) key.resize(list);
    while (!key.empty() && key.back() == U'#')
        key.pop_back();
    return key;
}

Deduplication removeDuplicates(const std::vector<LinkRecord>& rows) {
    std::unordered_map<std::u32string, std::vector<size_t>> groups;
    std::vector<std::u32string> keys;
    keys.reserve(rows.size());
    groups.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        keys.push_back(shareKey(rows[i].link));
        groups[keys.back()].push_back(i);
    }
    // The row a drive's own rule found tells more (its type) than the address rule's row of the
    // same link; then, as always, the longest code, the longest remark, the later row.
    const auto better = [&](size_t a, size_t b) {
        const LinkRecord& x = rows[a];
        const LinkRecord& y = rows[b];
        return std::tuple(x.type != kAddressRule, x.code.size(), x.remark.size(), a) >
               std::tuple(y.type != kAddressRule, y.code.size(), y.remark.size(), b);
    };
    Deduplication out;
    std::vector<bool> removed(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<size_t>& group = groups[keys[i]];
        if (group.size() < 2 || group.front() != i) continue;
        const size_t keep = *std::min_element(group.begin(), group.end(), better);
        LinkRecord kept = rows[keep];
        // What the kept row lacks, another row of the share may carry: the longest of them.
        const bool noCode = kept.code.empty(), noRemark = kept.remark.empty();
        for (size_t j : group) {
            if (j == keep) continue;
            removed[j] = true;
            if (noCode && rows[j].code.size() > kept.code.size()) kept.code = rows[j].code;
            if (noRemark && rows[j].remark.size() > kept.remark.size()) kept.remark = rows[j].remark;
        }
        if (!(kept == rows[keep])) out.changed.emplace_back(keep, std::move(kept));
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (removed[i]) out.removed.push_back(i);
    std::sort(out.changed.begin(), out.changed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

} // namespace links
