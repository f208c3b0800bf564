#pragma once
// Tables in a post: round-up sheets copied from a spreadsheet or a web page (cells apart by tabs),
// Markdown tables and "|"-separated lists. When a table's header row names a code column or an
// archive-password column, each row's link takes the cell of its own row in that column.

#include "common/Regex.h"
#include "links/HostPathPattern.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace links {

/// What a table says of one link's code and password; unset where no table column speaks.
struct TableValues {
    std::optional<std::u32string> code;
    std::optional<std::u32string> password;
};

class PostTables {
public:
    /// `text` is the text codes are read from; `links` every link of it (a "|" inside a link,
    /// as in ed2k links, parts no cells).
    PostTables(std::u32string_view text, const std::vector<Span>& links);

    /// The values of the table row holding `position`, for a rule with these keyword texts. A
    /// cell that holds a code gives it (backticks, bold and quotes around it dropped), also after
    /// a keyword of its own; an empty cell, an empty marker (无, 空, -, /, none, N/A) or any other
    /// text gives "".
    /// Works out the columns for these keyword texts now, so that valuesFor() changes nothing
    /// after: threads may then ask it at once.
    void prepare(const std::u32string& codeKeywords, const std::u32string& passwordKeywords) const {
        if (!lines_.empty()) columnsFor(codeKeywords, passwordKeywords);
    }
    TableValues valuesFor(size_t position, const std::u32string& codeKeywords,
                          const std::u32string& passwordKeywords) const;

    /// A header cell's column, for keyword texts: 1 a code column, 2 an archive-password column, 0 neither.
    static int headerColumn(std::u32string_view cell, const std::u32string& codeKeywords,
                            const std::u32string& passwordKeywords);

private:
    struct Line {
        size_t start = 0, end = 0;
        std::vector<Span> cells; // trimmed
        bool hasLink = false;
        bool ruleRow = false; // a Markdown "| --- | --- |" row
        int block = -1;       // the run of lines with the same separator it belongs to
    };

    std::u32string_view text_;
    std::vector<Line> lines_; // only lines with cells
    mutable std::map<std::pair<std::u32string, std::u32string>, std::vector<std::vector<int>>> columns_;

    const std::vector<std::vector<int>>& columnsFor(const std::u32string& code, const std::u32string& password) const;
    std::u32string cellValue(const Span& cell, const std::u32string& keywords) const;
};

} // namespace links
