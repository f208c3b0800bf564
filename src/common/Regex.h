#pragma once
// The program's one regular-expression engine: PCRE2 over UTF-32, in the classic scripting
// dialect. Offsets and lengths are code points. Nothing else in the program includes pcre2.h.
//
// Dialect notes:
//  - "\s" is the program's white-space set (Unicode white space plus U+001C..U+001F), "\S" its
//    complement; "\uXXXX" and "\xXX" name code points; "\Z" is the end of the text; in multi-line mode "^" also matches
//    after a final line feed; "\w", "\d" and case folding are Unicode.
//  - An invalid pattern is a value: check valid() / error(). Matching an invalid pattern finds nothing.
//  - A match that exceeds the engine's limits counts as no match; limitExceeded() then turns true.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regex {

enum Flags : unsigned {
    None = 0,
    IgnoreCase = 1u << 0,
    MultiLine = 1u << 1,
    DotAll = 1u << 2,
};

/// One match: the whole match is group 0. Views refer to the subject the match came from.
class Match final {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    /// Number of groups including group 0.
    size_t size() const { return offsets_.size() / 2; }
    bool matched(size_t group = 0) const { return group < size() && offsets_[2 * group] != npos; }
    size_t start(size_t group = 0) const { return group < size() ? offsets_[2 * group] : npos; }
    size_t end(size_t group = 0) const { return group < size() ? offsets_[2 * group + 1] : npos; }
    size_t length(size_t group = 0) const { return matched(group) ? end(group) - start(group) : 0; }
    /// The group's text; an unset or unknown group gives the empty text.
    std::u32string_view view(size_t group = 0) const;
    std::u32string str(size_t group = 0) const { return std::u32string(view(group)); }

private:
    friend class Regex;
    std::u32string_view subject_;
    std::vector<size_t> offsets_;
};

class Regex final {
public:
    /// An invalid regex with the error "no pattern".
    Regex();
    explicit Regex(std::u32string_view pattern, unsigned flags = None);
    static Regex compile(std::u32string_view pattern, unsigned flags = None) { return Regex(pattern, flags); }

    bool valid() const { return code_ != nullptr; }
    /// The compile error as English text, empty when valid.
    const std::string& error() const { return error_; }
    /// Code-point offset in the pattern where compilation failed.
    size_t errorOffset() const { return errorOffset_; }
    const std::u32string& pattern() const { return pattern_; }
    unsigned flags() const { return flags_; }
    /// Number of capturing groups (without group 0).
    size_t groupCount() const { return groupCount_; }
    /// A lower bound of the length of any match (0 when the pattern may match the empty text).
    size_t minLength() const;
    /// Index of a named group, or -1.
    int groupIndex(std::u32string_view name) const;

    /// Leftmost match starting at or after `from`. Look-behind sees the text before `from`.
    std::optional<Match> search(std::u32string_view text, size_t from = 0) const;
    /// The same, among matches that start before `startBefore` only: a search never looks for a
    /// start beyond it, however far the next match lies.
    std::optional<Match> search(std::u32string_view text, size_t from, size_t startBefore) const;
    /// A match that starts exactly at `at` (anchored there).
    std::optional<Match> matchAt(std::u32string_view text, size_t at = 0) const;
    /// A match that covers the whole text.
    std::optional<Match> fullMatch(std::u32string_view text) const;
    /// All non-overlapping matches from left to right; an empty match next to a previous match is
    /// allowed, as in the classic dialect ("x*" over "abxd" matches at 0, 1, 2-3, 3 and 4).
    std::vector<Match> findAll(std::u32string_view text, size_t maxCount = 0) const;
    /// One step of findAll: the next match from `cursor` on, advancing the cursor; start with a
    /// default cursor. Lets a caller stop between matches.
    struct Cursor {
        size_t pos = 0;
        bool lastWasEmpty = false;
    };
    std::optional<Match> next(std::u32string_view text, Cursor& cursor) const;

    /// Replaces matches (all when count is 0) by the expanded template: \1..\99, \g<n>, \g<name>,
    /// \n \t \r \f \v \a and \\ ; an unset group gives "". Nothing for an invalid template.
    std::optional<std::u32string> substitute(std::u32string_view text, std::u32string_view tmpl,
                                             size_t count = 0) const;
    /// Same as substitute, also giving the number of replacements made.
    std::optional<std::u32string> substitute(std::u32string_view text, std::u32string_view tmpl, size_t count,
                                             size_t& replaced) const;
    /// Checks a template against this pattern's groups; the error text, or nothing when it is good.
    std::optional<std::string> templateError(std::u32string_view tmpl) const;
    /// The template expanded for one match.
    std::optional<std::u32string> expand(const Match& match, std::u32string_view tmpl) const;

    /// Splits at matches; the texts of the groups are put between the pieces (unset groups as "").
    std::vector<std::u32string> split(std::u32string_view text, size_t maxSplit = 0) const;

    /// True once any match on this object has exceeded the engine's limits (that match counted as none).
    bool limitExceeded() const { return limitHit_->load(std::memory_order_relaxed); }
    void clearLimitExceeded() const { limitHit_->store(false, std::memory_order_relaxed); }
    /// The engine's matching budget per call is this base plus 64 per character of the subject.
    void setBaseMatchLimit(uint32_t base) { baseMatchLimit_ = base; }

private:
    struct Code;
    std::optional<Match> run(std::u32string_view text, size_t from, unsigned options,
                             size_t startBefore = static_cast<size_t>(-1)) const;

    std::shared_ptr<const Code> code_;
    std::u32string pattern_;
    unsigned flags_ = None;
    std::string error_;
    size_t errorOffset_ = 0;
    size_t groupCount_ = 0;
    uint32_t baseMatchLimit_;
    // Shared by copies and set from any thread that matches with this one.
    std::shared_ptr<std::atomic<bool>> limitHit_;
};

/// True when the pattern compiles.
bool isCorrectRegular(std::u32string_view pattern, unsigned flags = None);

/// Escapes every character that has a meaning in a pattern.
std::u32string escape(std::u32string_view text);

/// True for the characters of the program's white-space set, those "\s" matches.
bool isSpace(char32_t c);

} // namespace regex
