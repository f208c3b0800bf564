#include "store/Database.h"

#include "common/ProgramPath.h"
#include "common/Utf.h"
#include "common/WholeNumber.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <iostream>

namespace publicMethods {
namespace {

// Waits a moment for another connection of this program (a dialog's batch) instead of failing.
constexpr int kBusyTimeoutMs = 2000;

/// A statement with a table name in place of "{}". Only names from `constant` ever get here.
std::string withTable(std::string_view statement, std::string_view table) {
    std::string sql(statement);
    if (auto at = sql.find("{}"); at != std::string::npos) sql.replace(at, 2, table);
    return sql;
}

bool isKnownTable(std::string_view table) {
    return table == constant::STR_SETUP_TABLE || table == constant::STR_SCREEN_TABLE;
}

DbValue cellOf(const SQLite::Column& column) {
    if (column.isInteger()) return static_cast<std::int64_t>(column.getInt64());
    if (column.isFloat()) return column.getDouble();
    if (column.isNull()) return std::monostate{};
    return column.getString();
}

DbRows fetchAll(SQLite::Database& db, const std::string& sql, const std::vector<DbValue>& parameters) {
    SQLite::Statement query(db, sql);
    bindAll(query, parameters);
    DbRows rows;
    const int columns = query.getColumnCount();
    while (query.executeStep()) {
        DbRow row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.push_back(cellOf(query.getColumn(c)));
        rows.push_back(std::move(row));
    }
    return rows;
}

void execute(SQLite::Database& db, const std::string& sql, const std::vector<DbValue>& parameters) {
    SQLite::Statement query(db, sql);
    bindAll(query, parameters);
    query.exec();
}

bool tableExists(SQLite::Database& db, std::string_view table) {
    return !fetchAll(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?", {std::string(table)}).empty();
}

void insertPresetRules(SQLite::Database& db, const std::vector<ScreenPreset>& presets) {
    SQLite::Transaction transaction(db);
    const std::string sql = withTable("INSERT INTO {} (name,expression,extraction,password,excLocat,pwLocat,domain,"
                                      "remarks,sort,note) VALUES (?,?,?,?,?,?,?,?,?,?)",
                                      constant::STR_SCREEN_TABLE);
    std::int64_t sort = 1;
    for (const ScreenPreset& preset : presets) {
        const ScreenRule& rule = preset.rule;
        execute(db, sql,
                {utf::toU8(rule.name), utf::toU8(rule.expression), utf::toU8(rule.extraction), utf::toU8(rule.password),
                 std::int64_t{rule.excLocat}, std::int64_t{rule.pwLocat}, utf::toU8(rule.domain),
                 std::int64_t{rule.remarks}, sort++, utf::toU8(preset.note)});
    }
    transaction.commit();
}

// Presets that a user left as an earlier release stored them take the current version, so
// shipped improvements reach existing databases; a rule the user changed in any field stays.
void upgradePresetRules(SQLite::Database& db, const std::vector<ScreenPreset>& current,
                        const std::vector<std::vector<ScreenPreset>>& earlierPresets) {
    const std::string sql = withTable("UPDATE {} SET expression=?,extraction=?,password=?,excLocat=?,pwLocat=?,"
                                      "domain=?,remarks=?,note=? WHERE name=? AND expression=? AND extraction=? AND "
                                      "password=? AND excLocat=? AND pwLocat=? AND domain=? AND remarks=? AND note=?",
                                      constant::STR_SCREEN_TABLE);
    // Best effort: a database that cannot be written (read-only, locked) keeps its rules and
    // reports nothing new.
    try {
        SQLite::Transaction transaction(db);
        for (const auto& release : earlierPresets) {
            for (const ScreenPreset& old : release) {
                const auto now = std::find_if(current.begin(), current.end(),
                                              [&](const ScreenPreset& r) { return r.rule.name == old.rule.name; });
                if (now == current.end()) continue;
                const ScreenRule& was = old.rule;
                const ScreenRule& is = now->rule;
                execute(db, sql,
                        {utf::toU8(is.expression), utf::toU8(is.extraction), utf::toU8(is.password),
                         std::int64_t{is.excLocat}, std::int64_t{is.pwLocat}, utf::toU8(is.domain),
                         std::int64_t{is.remarks}, utf::toU8(now->note), utf::toU8(was.name), utf::toU8(was.expression),
                         utf::toU8(was.extraction), utf::toU8(was.password), std::int64_t{was.excLocat},
                         std::int64_t{was.pwLocat}, utf::toU8(was.domain), std::int64_t{was.remarks},
                         utf::toU8(old.note)});
            }
        }
        transaction.commit();
    } catch (const std::exception& e) {
        std::cerr << "upgradePresetRules:" << e.what() << '\n';
    }
}

} // namespace

void bindAll(SQLite::Statement& query, const std::vector<DbValue>& parameters) {
    int index = 1;
    for (const DbValue& value : parameters) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    query.bind(index);
                else
                    query.bind(index, v);
            },
            value);
        ++index;
    }
}

std::string dbText(const DbValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, double>) {
                char buffer[64];
                auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
                return ec == std::errc() ? std::string(buffer, end) : std::string();
            } else
                return std::to_string(v);
        },
        value);
}

std::optional<std::int64_t> dbInt(const DbValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    const auto* s = std::get_if<std::string>(&value);
    if (!s) return std::nullopt;
    return numbers::parseWhole<std::int64_t>(*s);
}

Connection::Connection(std::unique_ptr<SQLite::Database> db) : db_(std::move(db)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

std::optional<Connection> Connection::open(std::string_view database, std::string* error) {
    try {
        auto db = std::make_unique<SQLite::Database>(constant::dataFile(database),
                                                     SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs);
        return Connection(std::move(db));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

QueryResult getDatabFromSQL(std::string_view statement, const std::vector<DbValue>& parameters,
                            std::string_view database) {
    QueryResult result;
    std::string error;
    auto connection = Connection::open(database, &error);
    if (!connection) return {false, error, {}};
    try {
        result.rows = fetchAll(connection->db(), std::string(statement), parameters);
    } catch (const std::exception& e) {
        return {false, e.what(), {}};
    }
    return result;
}

bool setDatabFromSQL(std::string_view statement, const std::vector<DbValue>& parameters, std::string_view database) {
    auto connection = Connection::open(database);
    if (!connection) return false;
    try {
        execute(connection->db(), std::string(statement), parameters);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::optional<std::int64_t> getDataTableLastId(std::string_view table, std::string_view database) {
    if (!isKnownTable(table)) return std::nullopt;
    QueryResult result = getDatabFromSQL(withTable("SELECT MAX(id) FROM {}", table), {}, database);
    if (!result.ok || result.rows.empty() || result.rows.front().empty()) return std::nullopt;
    return dbInt(result.rows.front().front());
}

namespace {

// The connection given, or one of our own to the settings database, held in `own`; throws when
// that cannot be opened.
Connection& connectionOr(Connection* given, std::optional<Connection>& own) {
    if (given) return *given;
    std::string error;
    own = Connection::open(constant::STR_SETUP_DB, &error);
    if (!own) throw std::runtime_error(error);
    return *own;
}

} // namespace

bool updateDbSetup(std::string_view key, std::string_view value, Connection* connection) {
    std::optional<Connection> own;
    try {
        connection = &connectionOr(connection, own);
        SQLite::Database& db = connection->db();
        const std::string name(key);
        const bool exists =
            !fetchAll(db, withTable("SELECT value FROM {} WHERE name=?", constant::STR_SETUP_TABLE), {name}).empty();
        if (exists)
            execute(db, withTable("UPDATE {} SET value=? WHERE name=?", constant::STR_SETUP_TABLE),
                    {std::string(value), name});
        else
            execute(db, withTable("INSERT INTO {} (name,value) VALUES (?,?)", constant::STR_SETUP_TABLE),
                    {name, std::string(value)});
    } catch (const std::exception& e) {
        std::cerr << "updateDbSetup:" << e.what() << '\n';
        return false;
    }
    return true;
}

bool updateDbSetup(std::string_view key, std::int64_t value, Connection* connection) {
    return updateDbSetup(key, std::to_string(value), connection);
}

std::string getDatabSetup(std::string_view key, Connection* connection, std::string_view defaultValue) {
    std::optional<Connection> own;
    try {
        connection = &connectionOr(connection, own);
        DbRows rows =
            fetchAll(connection->db(),
                     withTable("SELECT value FROM {} WHERE name=? ORDER BY id LIMIT 1", constant::STR_SETUP_TABLE),
                     {std::string(key)});
        if (rows.empty() || rows.front().empty()) return std::string(defaultValue);
        return dbText(rows.front().front());
    } catch (const std::exception& e) {
        std::cerr << "getDatabSetup:" << e.what() << '\n';
        return std::string(defaultValue);
    }
}

std::optional<std::string> initDatabase(const std::vector<ScreenPreset>& presets,
                                        const std::vector<std::vector<ScreenPreset>>& earlierPresets,
                                        std::string_view database) {
    std::string error;
    auto connection = Connection::open(database, &error);
    if (!connection) return error;
    try {
        SQLite::Database& db = connection->db();
        const bool hadScreen = tableExists(db, constant::STR_SCREEN_TABLE);
        db.exec(withTable(constant::STR_DATADASS_CREATE_TABLE_SETUP, constant::STR_SETUP_TABLE));
        db.exec(withTable(constant::STR_DATADASS_CREATE_TABLE_SCREEN, constant::STR_SCREEN_TABLE));
        if (!hadScreen)
            insertPresetRules(db, presets);
        else
            upgradePresetRules(db, presets, earlierPresets);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace publicMethods
