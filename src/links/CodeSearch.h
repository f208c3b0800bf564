#pragma once
// Finding extraction codes and archive passwords: one scan of the capture's context per keyword
// text, whose matches are then handed to the windows around the links.

#include "common/Regex.h"
#include "links/HostPathPattern.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace links {

class MatchBudget;

/// One keyword followed by its value; offsets in the context text.
struct CodeMatch {
    size_t keyword = 0; // where the keyword (the first of a repeated run) starts
    size_t valueStart = 0;
    size_t valueEnd = 0;
};

/// The pattern for keyword alternatives K: the keyword, then what real posts put before the
/// value (words such as "为", a label digit or a note in brackets, colons, blanks and line
/// breaks, quotes and brackets, BBCode, Markdown and HTML markup), then the value. A value may
/// be glued to a keyword that ends in a Chinese character ("密码jxnb"); after an ASCII keyword
/// ("pwd", "Code") it needs a colon, or a digit in it. The value is the last group.
regex::Regex codePattern(std::u32string_view keywords);

/// codePattern(keywords), compiled once per thread for the keyword texts in use.
std::shared_ptr<const regex::Regex> cachedCodePattern(const std::u32string& keywords);

/// Every match of the pattern in the context, left to right, whose keyword lies in one of the
/// regions (ordered, apart; all of the context when none are given); stops when the budget is spent.
std::vector<CodeMatch> scanCodes(const regex::Regex& pattern, std::u32string_view context, MatchBudget* budget,
                                 const std::vector<Span>* regions = nullptr);

/// scanCodes cut into stretches that run side by side: `jobs` gets the scans to run (on any
/// threads, each with a budget of its own), and the function returned, called once they have all
/// run, gives what scanCodes gives. Nothing (and no jobs) when the pattern cannot be scanned in
/// stretches; `parts`: about how many stretches a large region is cut into.
std::function<std::vector<CodeMatch>(MatchBudget&)>
scanCodesInStretches(std::shared_ptr<const regex::Regex> pattern, std::u32string_view context,
                     const std::vector<Span>& regions, size_t parts, std::vector<std::function<void(MatchBudget&)>>& jobs);

/// Whether a scan with this pattern can be cut into stretches (see StretchedScan): it matches no
/// empty text, and holds no \G, \K or backtracking verb, whose matches depend on where a search began.
bool scansInStretches(const regex::Regex& pattern);

/// How far past a region a match that begins in it may reach.
inline constexpr size_t kTailRoom = 2000;

/// A code carried in the link's own query ("?pwd=abcd"), or "".
std::u32string queryCode(std::u32string_view link);

/// How many times the keyword alternatives occur in the text, counting up to `most`.
size_t keywordHits(const std::u32string& keywords, std::u32string_view text, size_t most, MatchBudget* budget);

/// A code written right after a link in a form too loose to search a whole post for: a short
/// keyword ("码：", "取码：", "提取：", "access:", "pw:", "passwd:") on the link's line after it or
/// on the next line (when no other link stands there), or a bare code of four letters and digits
/// in brackets right after a share drive's link ("…/s/1AbC （f3k9）"). `from` is the link's end;
/// `limit` the next link's start, where reading stops. "" when there is none. Such a code holds
/// a digit, so words ("access: free") and years stay out.
std::u32string looseCode(std::u32string_view text, std::u32string_view link, size_t from, size_t limit);

/// True for a link of one of the share drives (Baidu, Quark, Aliyun, 189, Xunlei, 123, Lanzou).
bool isDriveLink(std::u32string_view link);

/// Links of any kind in the text, whatever rule is applied: addresses with a scheme, magnet and
/// ed2k links, and the share hosts written without a scheme. A code never belongs to a link
/// other than the one it is written beside, so these bound every link's windows.
std::vector<Span> otherLinks(std::u32string_view text, MatchBudget* budget);
/// The pattern otherLinks() scans with: its matches are those links, left to right.
const regex::Regex& otherLinkPattern();

} // namespace links
