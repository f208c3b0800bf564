#include "links/PostTables.h"

#include "common/SharedCache.h"
#include "common/SideBySide.h"
#include "links/CodeSearch.h"

#include <algorithm>

namespace links {
namespace {

constexpr size_t kMostColumns = 64;

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x3000 || c == U'\r';
}

Span trimmed(std::u32string_view text, Span s) {
    while (s.start < s.end && isBlank(text[s.start]))
        ++s.start;
    while (s.end > s.start && isBlank(text[s.end - 1]))
        --s.end;
    return s;
}

// Emphasis, code spans, quotes and brackets around a cell's content.
std::u32string_view unwrapped(std::u32string_view s) {
    static const std::vector<std::pair<std::u32string_view, std::u32string_view>> wrappers = {
        {U"**", U"**"}, {U"__", U"__"}, {U"*", U"*"},   {U"`", U"`"}, {U"\"", U"\""}, {U"'", U"'"}, {U"“", U"”"},
        {U"「", U"」"}, {U"『", U"』"}, {U"【", U"】"}, {U"(", U")"}, {U"（", U"）"}, {U"[", U"]"}, {U"<", U">"},
    };
    for (bool again = true; again;) {
        again = false;
        while (!s.empty() && isBlank(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && isBlank(s.back()))
            s.remove_suffix(1);
        for (const auto& [open, close] : wrappers) {
            if (s.size() > open.size() + close.size() && s.substr(0, open.size()) == open &&
                s.substr(s.size() - close.size()) == close) {
                s = s.substr(open.size(), s.size() - open.size() - close.size());
                again = true;
                break;
            }
        }
    }
    return s;
}

// Cells that say a row has no code or password.
bool isEmptyMarker(std::u32string_view s) {
    static const regex::Regex marker(U"无|空|没有|暂无|无需|不需要|-{1,3}|—{1,2}|/|none|n/?a|null|nil",
                                     regex::IgnoreCase);
    return marker.fullMatch(s).has_value();
}

// A Markdown table's rule row cell: "---", ":--:".
bool isRuleCell(std::u32string_view s) {
    static const regex::Regex rule(U":?-{2,}:?");
    return rule.fullMatch(s).has_value();
}

std::shared_ptr<const regex::Regex> headerPattern(const std::u32string& keywords) {
    // A header names one keyword, or several alike ("提取码/访问码"), with marks around it and
    // perhaps a note in brackets ("提取码（区分大小写）").
    static common::SharedCache<std::u32string, regex::Regex> cache(64);
    return cache.get(keywords, [&] {
        regex::Regex re;
        if (!keywords.empty() && regex::isCorrectRegular(keywords))
            re = regex::Regex(U"[#*`_\\h]*+(?:" + keywords + U")(?:\\h*+[/／、&]\\h*+(?:" + keywords +
                                  U"))*+\\h*+(?:[(（][^()（）]{1,20}[)）])?[\\h*`_]*+[:：]?[\\h*`_]*+",
                              regex::IgnoreCase);
        return re;
    });
}

} // namespace

PostTables::PostTables(std::u32string_view text, const std::vector<Span>& links) : text_(text) {
    if (!common::anyOfSideBySide(text, [](char32_t c) { return (c == U'\t') | (c == U'|'); })) return;
    std::vector<Span> sorted = links;
    std::sort(sorted.begin(), sorted.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    // How far the links starting at or before each of them reach, to ask "inside a link?" quickly.
    std::vector<size_t> reach(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        reach[i] = std::max(sorted[i].end, i ? reach[i - 1] : 0);
    const auto linkAt = [&](size_t at) {
        auto it =
            std::upper_bound(sorted.begin(), sorted.end(), at, [](size_t v, const Span& s) { return v < s.start; });
        return it != sorted.begin() && reach[static_cast<size_t>(it - sorted.begin()) - 1] > at;
    };
    const auto linkWithin = [&](size_t from, size_t to) {
        auto it =
            std::lower_bound(sorted.begin(), sorted.end(), from, [](const Span& s, size_t v) { return s.start < v; });
        return (it != sorted.end() && it->start < to) || linkAt(from);
    };

    char32_t previousSeparator = 0;
    int block = -1;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        const std::u32string_view line = text.substr(start, end - start);
        char32_t separator = 0;
        if (line.find(U'\t') != std::u32string_view::npos)
            separator = U'\t';
        else if (line.find(U'|') != std::u32string_view::npos)
            separator = U'|';
        Line out;
        out.start = start;
        out.end = end;
        if (separator) {
            size_t cellStart = start;
            for (size_t i = start; i <= end; ++i) {
                if (i < end && (text[i] != separator || (separator == U'|' && linkAt(i)))) continue;
                out.cells.push_back(trimmed(text, {cellStart, i}));
                cellStart = i + 1;
            }
            // "| a | b |": the empty pieces outside the outer bars are no cells
            if (separator == U'|') {
                if (!out.cells.empty() && out.cells.front().start == out.cells.front().end)
                    out.cells.erase(out.cells.begin());
                if (!out.cells.empty() && out.cells.back().start == out.cells.back().end) out.cells.pop_back();
            }
        }
        // Real tables have a handful of columns; a line of hundreds of cells is no table row.
        if (out.cells.size() >= 2 && out.cells.size() <= kMostColumns) {
            if (separator != previousSeparator || lines_.empty() || lines_.back().end + 1 != start) ++block;
            out.block = block;
            out.hasLink = linkWithin(start, end);
            out.ruleRow = std::all_of(out.cells.begin(), out.cells.end(),
                                      [&](const Span& c) { return isRuleCell(text.substr(c.start, c.end - c.start)); });
            lines_.push_back(std::move(out));
            previousSeparator = separator;
        } else {
            previousSeparator = 0;
        }
        start = end + 1;
    }
}

int PostTables::headerColumn(std::u32string_view cell, const std::u32string& codeKeywords,
                             const std::u32string& passwordKeywords) {
    if (cell.empty()) return 0;
    if (const auto p = headerPattern(passwordKeywords); p->valid() && p->fullMatch(cell)) return 2;
    if (const auto c = headerPattern(codeKeywords); c->valid() && c->fullMatch(cell)) return 1;
    return 0;
}

// For every line, the kinds of the columns of the header above it in its table (empty when it
// stands under no header naming a code or password column).
const std::vector<std::vector<int>>& PostTables::columnsFor(const std::u32string& code,
                                                            const std::u32string& password) const {
    auto it = columns_.find({code, password});
    if (it != columns_.end()) return it->second;
    std::vector<std::vector<int>> out(lines_.size());
    std::vector<int> header;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (i == 0 || lines_[i - 1].block != line.block) header.clear();
        if (line.ruleRow) continue;
        if (!line.hasLink) {
            static const regex::Regex codeLike(U"[-+~!.@#$%&a-z]*[0-9][-+~!0-9a-z.@#$%&]*", regex::IgnoreCase);
            std::vector<int> kinds;
            bool names = false, pairs = false;
            for (const Span& c : line.cells) {
                const std::u32string_view cell = text_.substr(c.start, c.end - c.start);
                // "提取码\tab12" is a keyword and its value side by side, not a header
                if (!kinds.empty() && kinds.back() != 0 && codeLike.fullMatch(unwrapped(cell))) pairs = true;
                kinds.push_back(headerColumn(cell, code, password));
                names = names || kinds.back() != 0;
            }
            if (names && !pairs) {
                header = std::move(kinds);
                continue;
            }
        }
        out[i] = header;
    }
    return columns_.emplace(std::pair(code, password), std::move(out)).first->second;
}

std::u32string PostTables::cellValue(const Span& cell, const std::u32string& keywords) const {
    static const regex::Regex value(U"[-+~!0-9a-z.@#$%&]+", regex::IgnoreCase);
    const std::u32string_view s = unwrapped(text_.substr(cell.start, cell.end - cell.start));
    if (s.empty() || isEmptyMarker(s)) return {};
    if (value.fullMatch(s)) return std::u32string(s);
    // The keyword written again in the cell ("提取码：mt01")
    const auto compiled = cachedCodePattern(keywords);
    const regex::Regex& pattern = *compiled;
    if (!pattern.valid()) return {};
    const auto m = pattern.search(text_.substr(0, cell.end), cell.start);
    if (!m || m->start(1) >= cell.end) return {};
    const size_t v = pattern.groupCount();
    const std::u32string_view rest = unwrapped(text_.substr(m->end(v), cell.end - m->end(v)));
    return rest.empty() ? m->str(v) : std::u32string();
}

TableValues PostTables::valuesFor(size_t position, const std::u32string& codeKeywords,
                                  const std::u32string& passwordKeywords) const {
    TableValues out;
    auto it =
        std::upper_bound(lines_.begin(), lines_.end(), position, [](size_t v, const Line& l) { return v < l.start; });
    if (it == lines_.begin()) return out;
    --it;
    if (position >= it->end) return out;
    const auto& kinds = columnsFor(codeKeywords, passwordKeywords)[static_cast<size_t>(it - lines_.begin())];
    if (kinds.empty()) return out;
    const std::vector<Span>& cells = it->cells;
    size_t own = 0;
    while (own + 1 < cells.size() && cells[own + 1].start <= position)
        ++own;
    if (own >= kinds.size()) return out; // a link in a cell the header does not name
    // The column of a kind nearest the link: the first after its cell, else the last before it.
    const auto column = [&](int kind) -> std::optional<size_t> {
        std::optional<size_t> before;
        for (size_t c = 0; c < kinds.size(); ++c) {
            if (kinds[c] != kind || c == own) continue;
            if (c > own) return c;
            before = c;
        }
        return before;
    };
    if (const auto c = column(1); c && *c < cells.size()) out.code = cellValue(cells[*c], codeKeywords);
    if (const auto c = column(2); c && *c < cells.size()) out.password = cellValue(cells[*c], passwordKeywords);
    return out;
}

} // namespace links
