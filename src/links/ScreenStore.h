#pragma once
// What the link-rule manager and its editor read from and write to the `screen` table of
// system.db, and the checks a rule passes before it is stored. Every value is bound; the only text
// formatted into a statement is the table name constant::STR_SCREEN_TABLE.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace links {

/// One row of the manager's list: the shown columns and the hidden note.
struct ScreenRow {
    std::int64_t id = 0;
    std::u32string name, expression, extraction, password, domain, note;
};

/// Every column of a rule that the editor shows and stores.
struct ScreenInfo {
    std::u32string name;
    std::u32string expression; // as typed, "*" not converted
    std::u32string extraction;
    std::u32string password;
    int excLocat = 0; // 0-2, LIST_STR_COMBOBOX_LOCAT
    int pwLocat = 0;  // 0-2
    std::u32string domain;
    int remarks = 0; // 0-9, LIST_STR_COMBOBOX_REMARKS
    std::u32string note;
};

/// The first check a rule fails, in the order the editor runs them.
enum class ScreenCheck { Ok, Name, Expression, Domain };

/// Name of at least 2 characters; the converted expression compiles and has at least 3
/// characters; a domain is empty or accepted by rectifyDomain.
ScreenCheck checkScreenInfo(const ScreenInfo& info);
/// The domain check alone (also run when the editor's domain entry loses the focus).
bool isDomainAccepted(std::u32string_view domain);

/// Creates the `screen` table when it is missing; false when the database cannot be written.
bool createScreenTable();
/// All rules in ascending `sort` order; nothing when the read fails (reason in `error`).
std::optional<std::vector<ScreenRow>> readScreenList(std::string* error = nullptr);
/// The rule with that id for the editor; nothing when it is gone or cannot be read. Positions and
/// the remark mode outside their ranges read as 0.
std::optional<ScreenInfo> readScreenInfo(std::int64_t id, std::string* error = nullptr);
/// Stores a new rule with an empty `sort` and gives its id; nothing when it was not stored.
std::optional<std::int64_t> insertScreenInfo(const ScreenInfo& info);
/// Rewrites a stored rule; false when it failed or no rule has that id.
bool updateScreenInfo(std::int64_t id, const ScreenInfo& info);
/// Deletes one rule; false when the statement failed.
bool deleteScreenInfo(std::int64_t id);
/// Gives the rules `sort` 1, 2, 3 … in the order of `ids`, all or nothing.
bool sortScreens(const std::vector<std::int64_t>& ids);

} // namespace links
