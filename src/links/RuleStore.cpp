#include "links/RuleStore.h"

#include "common/Utf.h"
#include "common/constant.h"
#include "store/Database.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <exception>

namespace links {
namespace {

using publicMethods::DbRow;

int inRange(const publicMethods::DbValue& value, int last) {
    const auto v = publicMethods::dbInt(value);
    return v && *v >= 0 && *v <= last ? static_cast<int>(*v) : 0;
}

std::u32string text(const publicMethods::DbValue& value) {
    return utf::toU32(publicMethods::dbText(value));
}

std::string withScreenTable(std::string sql) {
    sql.replace(sql.find("{}"), 2, constant::STR_SCREEN_TABLE);
    return sql;
}

} // namespace

std::optional<StoredRule> readRule(int id) {
    const auto result = publicMethods::getDatabFromSQL(
        withScreenTable(
            "SELECT expression,extraction,password,domain,excLocat,pwLocat,remarks,note FROM {} WHERE id=?"),
        {std::int64_t{id}});
    if (!result.ok || result.rows.empty() || result.rows.front().size() < 8) return std::nullopt;
    const DbRow& row = result.rows.front();
    StoredRule out;
    out.rule.expression = text(row[0]);
    out.rule.extraction = text(row[1]);
    out.rule.password = text(row[2]);
    out.rule.domain = text(row[3]);
    out.rule.excLocat = inRange(row[4], 2);
    out.rule.pwLocat = inRange(row[5], 2);
    out.rule.remarks = inRange(row[6], 9);
    out.note = text(row[7]);
    return out;
}

std::vector<LinkRule> readRules(const std::vector<int>& ids, std::string* error) {
    std::vector<LinkRule> rules;
    if (ids.empty()) return rules;
    // one bound parameter per id
    std::string sql =
        "SELECT name,expression,domain,extraction,password,excLocat,pwLocat,remarks FROM {} WHERE id IN (";
    std::vector<publicMethods::DbValue> params;
    for (size_t i = 0; i < ids.size(); ++i) {
        sql += i ? ",?" : "?";
        params.emplace_back(std::int64_t{ids[i]});
    }
    sql += ")";
    const auto result = publicMethods::getDatabFromSQL(withScreenTable(sql), params);
    if (!result.ok) {
        if (error) *error = result.error;
        return rules;
    }
    for (const DbRow& row : result.rows) {
        if (row.size() < 8) continue;
        rules.push_back({text(row[0]), text(row[1]), text(row[2]), text(row[3]), text(row[4]), inRange(row[5], 2),
                         inRange(row[6], 2), inRange(row[7], 9)});
    }
    return rules;
}

std::optional<std::vector<LinkRule>> readAllRules(const std::filesystem::path& database, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(database, ec)) {
        if (error) *error = "no such database";
        return std::nullopt;
    }
    try {
        SQLite::Database db(utf::pathToU8(database), SQLite::OPEN_READONLY);
        SQLite::Statement exists(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?");
        exists.bind(1, std::string(constant::STR_SCREEN_TABLE));
        if (!exists.executeStep()) {
            if (error) *error = "no rule table";
            return std::nullopt;
        }
        SQLite::Statement query(
            db, withScreenTable("SELECT name,expression,domain,extraction,password,excLocat,pwLocat,remarks FROM {} "
                                "ORDER BY sort,id"));
        std::vector<LinkRule> rules;
        auto cell = [&](int c) {
            const SQLite::Column column = query.getColumn(c);
            if (column.isInteger()) return publicMethods::DbValue(static_cast<std::int64_t>(column.getInt64()));
            if (column.isNull()) return publicMethods::DbValue(std::monostate{});
            return publicMethods::DbValue(column.getString());
        };
        while (query.executeStep())
            rules.push_back({text(cell(0)), text(cell(1)), text(cell(2)), text(cell(3)), text(cell(4)),
                             inRange(cell(5), 2), inRange(cell(6), 2), inRange(cell(7), 9)});
        return rules;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

} // namespace links
