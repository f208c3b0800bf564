#pragma once
// The database operations of the program on system.db in the program's folder. A connection is
// opened per operation (or per batch, through Connection). Every value a statement carries is
// bound as a parameter; the only text ever formatted into SQL is a table name from `constant`.
//
// Texts at this edge are UTF-8 std::string, the way SQLite stores them; callers convert with
// utf::toU32 / utf::toU8. Errors are values: nothing here throws.

#include "common/constant.h"
#include "store/ScreenPreset.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace publicMethods {

/// A bound parameter or a result cell: NULL, an integer, a real or a (UTF-8) text.
using DbValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using DbRow = std::vector<DbValue>;
using DbRows = std::vector<DbRow>;

/// The cell as text: NULL gives "", numbers their decimal text.
std::string dbText(const DbValue& value);
/// The cell as an integer: an integer cell, or a text that is a decimal integer (blanks around
/// allowed); nothing for NULL and anything else.
std::optional<std::int64_t> dbInt(const DbValue& value);

/// Binds the values to the statement's parameters 1, 2, … in order.
void bindAll(SQLite::Statement& query, const std::vector<DbValue>& parameters);

/// The rows of a query, or the error that stopped it.
struct QueryResult {
    bool ok = true;
    std::string error; // SQLite's message when !ok
    DbRows rows;
};

/// One open database, for the batches that share a connection (the save at close, the settings
/// dialog). Closed when destroyed.
class Connection final {
public:
    /// Opens (creating when missing) `database` in the program's folder; nothing on failure,
    /// with the reason in `error` when given.
    static std::optional<Connection> open(std::string_view database = constant::STR_SETUP_DB,
                                          std::string* error = nullptr);
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    SQLite::Database& db() { return *db_; }

private:
    explicit Connection(std::unique_ptr<SQLite::Database> db);
    std::unique_ptr<SQLite::Database> db_;
};

/// Runs a query and fetches all its rows, each holding the selected columns in their order.
QueryResult getDatabFromSQL(std::string_view statement, const std::vector<DbValue>& parameters = {},
                            std::string_view database = constant::STR_SETUP_DB);
/// Runs a statement and commits it; false on any failure (the database is closed either way).
bool setDatabFromSQL(std::string_view statement, const std::vector<DbValue>& parameters = {},
                     std::string_view database = constant::STR_SETUP_DB);
/// "SELECT MAX(id) FROM <table>": the largest id, nothing when the table is empty, unknown
/// (table not one of STR_SETUP_TABLE / STR_SCREEN_TABLE) or unreadable.
std::optional<std::int64_t> getDataTableLastId(std::string_view table,
                                               std::string_view database = constant::STR_SETUP_DB);

/// Stores one setting: updates every `setup` row of that name, or inserts one when there is none.
/// Uses `connection` when given (leaving it open), otherwise opens system.db for this call.
/// False on failure, after writing "updateDbSetup:<error>" to the diagnostic output.
bool updateDbSetup(std::string_view key, std::string_view value, Connection* connection = nullptr);
bool updateDbSetup(std::string_view key, std::int64_t value, Connection* connection = nullptr);
/// Reads one setting: the value of the first `setup` row of that name, or `defaultValue`. On
/// failure writes "getDatabSetup:<error>" to the diagnostic output and gives `defaultValue`.
std::string getDatabSetup(std::string_view key, Connection* connection = nullptr, std::string_view defaultValue = {});

/// Creates the `setup` and `screen` tables when missing (creating the file too). When the
/// `screen` table did not exist before, it is filled with `presets`; otherwise rules still
/// exactly as one of `earlierPresets` (each release's presets, oldest first) take the version of
/// the same name in `presets`. The error text, or nothing on success.
std::optional<std::string> initDatabase(const std::vector<ScreenPreset>& presets,
                                        const std::vector<std::vector<ScreenPreset>>& earlierPresets,
                                        std::string_view database = constant::STR_SETUP_DB);

} // namespace publicMethods
