#pragma once
// Row operations of the link table and the rule manager's list, on plain row positions: the four
// moves and duplicate removal. The widgets apply the results to their models.

#include "links/LinkRecord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace links {

struct MoveResult {
    std::vector<size_t> order;     // order[i]: the old position of the row that now stands at i
    std::vector<size_t> selection; // the new positions of the selected rows, ascending
};

// Each takes the number of rows and the selected positions (any order; duplicates and positions
// past the end are ignored). The selected rows keep their relative order.

/// The selected rows become the first rows.
MoveResult moveTop(size_t count, std::vector<size_t> selected);
/// The selected rows become the last rows.
MoveResult moveBottom(size_t count, std::vector<size_t> selected);
/// Each selected row goes up one place, except those in an unbroken run from the first row.
MoveResult moveUp(size_t count, std::vector<size_t> selected);
/// Each selected row goes down one place, except those in an unbroken run to the last row.
MoveResult moveDown(size_t count, std::vector<size_t> selected);

/// The rule name of the preset that finds any web address, and so every drive's link as well.
inline constexpr std::u32string_view kAddressRule = U"网址链接";

/// The form of a link duplicate removal compares: "http://" as "https://" (a preset upgrades one
/// to the other), without Quark's "#/list/share" page or an empty "#". The rest stays as written:
/// letter case matters.
std::u32string shareKey(std::u32string_view link);

struct Deduplication {
    std::vector<size_t> removed;                        // the rows deleted, ascending
    std::vector<std::pair<size_t, LinkRecord>> changed; // rows kept with values a deleted row had
};

/// Duplicate removal. Of the rows of one share (the same shareKey), one stays: a row of a drive's
/// rule before a row of the address rule, then the longest code, then the longest remark, then
/// the last one. When the row kept has no code, or no remark, it takes a deleted row's.
Deduplication removeDuplicates(const std::vector<LinkRecord>& rows);

/// Reorders rows by a MoveResult's order.
template <class T> void applyOrder(std::vector<T>& rows, const std::vector<size_t>& order) {
    std::vector<T> out;
    out.reserve(rows.size());
    for (size_t from : order)
        out.push_back(std::move(rows[from]));
    rows = std::move(out);
}

/// Removes the rows at the given ascending positions.
template <class T> void removeRows(std::vector<T>& rows, const std::vector<size_t>& ascending) {
    size_t next = 0, write = 0;
    for (size_t read = 0; read < rows.size(); ++read) {
        if (next < ascending.size() && ascending[next] == read) {
            ++next;
            continue;
        }
        if (write != read) rows[write] = std::move(rows[read]);
        ++write;
    }
    rows.resize(write);
}

} // namespace links
