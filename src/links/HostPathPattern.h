#pragma once
// The link pattern of a rule with a domain, "(S://)?([\w\.]*)P", and its host check
// "([\w\.])+P", matched with the results a backtracking engine gives (same leftmost match, same
// end) but in time linear in the text: P is searched on its own and the run of host characters
// is extended around it, instead of letting "[\w\.]*" run to the end of every word and back.

#include "common/Regex.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace links {

struct Span {
    size_t start = 0;
    size_t end = 0;
    bool operator==(const Span&) const = default;
};

/// Stops work once a capture has used its share; see LinkExtractor.cpp.
class MatchBudget;

class HostPathPattern final {
public:
    /// scheme: S taken literally ("" for the host check, which has no scheme part); path: P as a
    /// pattern; hostRequired: at least one host character before P (the host check).
    HostPathPattern(std::u32string_view scheme, std::u32string_view path, unsigned flags, bool hostRequired);

    /// False when the pattern as a whole does not compile.
    bool valid() const { return whole_.valid(); }
    /// True when the linear search is used; P shapes it cannot reproduce exactly (back
    /// references, verbs, an empty P…) fall back to the whole pattern.
    bool linear() const { return linear_; }

    /// The leftmost match at or after `from`; with `startBefore`, only one that starts before it
    /// (looked for no further than such a match could reach).
    std::optional<Span> search(std::u32string_view text, size_t from, MatchBudget* budget = nullptr,
                               size_t startBefore = static_cast<size_t>(-1)) const;
    /// All non-overlapping matches, left to right, leaving out empty ones.
    std::vector<Span> findAll(std::u32string_view text, MatchBudget* budget = nullptr) const;

private:
    std::optional<size_t> pathEnd(std::u32string_view text, size_t at, MatchBudget* budget) const;
    std::optional<Span> pathSearch(std::u32string_view text, size_t from, MatchBudget* budget,
                                   size_t startBefore = static_cast<size_t>(-1)) const;
    size_t schemeAt(std::u32string_view text, size_t at) const;

    regex::Regex whole_;
    regex::Regex path_;
    std::u32string schemeFolded_; // S and "://", case-folded
    bool hostRequired_ = false;
    bool caseless_ = false;
    bool linear_ = false;
};

/// True for the characters of "[\w\.]" as the pattern engine reads them.
bool isHostChar(char32_t c);

} // namespace links
