#include "links/ScreenStore.h"

#include "common/Utf.h"
#include "common/constant.h"
#include "links/Patterns.h"
#include "store/Database.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <exception>

namespace links {
namespace {

using publicMethods::DbRow;
using publicMethods::DbValue;

/// The statement with the rule table's name in place of "{}".
std::string sql(std::string_view statement) {
    std::string out(statement);
    if (auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, constant::STR_SCREEN_TABLE);
    return out;
}

std::u32string text(const DbValue& value) {
    return utf::toU32(publicMethods::dbText(value));
}

int position(const DbValue& value, int count) {
    const std::optional<std::int64_t> n = publicMethods::dbInt(value);
    return n && *n >= 0 && *n < count ? static_cast<int>(*n) : 0;
}

/// The nine values of an insert or update, in the order of their columns.
std::vector<DbValue> values(const ScreenInfo& info) {
    return {utf::toU8(info.name),     utf::toU8(info.expression),  utf::toU8(info.extraction),
            utf::toU8(info.password), std::int64_t{info.excLocat}, std::int64_t{info.pwLocat},
            utf::toU8(info.domain),   std::int64_t{info.remarks},  utf::toU8(info.note)};
}

} // namespace

bool isDomainAccepted(std::u32string_view domain) {
    return domain.empty() || !publicMethods::rectifyDomain(domain).empty();
}

ScreenCheck checkScreenInfo(const ScreenInfo& info) {
    if (info.name.size() < 2) return ScreenCheck::Name;
    const std::u32string pattern = publicMethods::convertExpression(info.expression);
    if (!publicMethods::isCorrectRegular(pattern) || pattern.size() < 3) return ScreenCheck::Expression;
    if (!isDomainAccepted(info.domain)) return ScreenCheck::Domain;
    return ScreenCheck::Ok;
}

bool createScreenTable() {
    return publicMethods::setDatabFromSQL(sql(constant::STR_DATADASS_CREATE_TABLE_SCREEN));
}

std::optional<std::vector<ScreenRow>> readScreenList(std::string* error) {
    publicMethods::QueryResult result = publicMethods::getDatabFromSQL(
        sql("SELECT id,name,expression,extraction,password,domain,note FROM {} ORDER BY sort"));
    if (!result.ok) {
        if (error) *error = result.error;
        return std::nullopt;
    }
    std::vector<ScreenRow> rows;
    rows.reserve(result.rows.size());
    for (const DbRow& row : result.rows) {
        if (row.size() < 7) continue;
        rows.push_back({publicMethods::dbInt(row[0]).value_or(0), text(row[1]), text(row[2]), text(row[3]),
                        text(row[4]), text(row[5]), text(row[6])});
    }
    return rows;
}

std::optional<ScreenInfo> readScreenInfo(std::int64_t id, std::string* error) {
    publicMethods::QueryResult result = publicMethods::getDatabFromSQL(
        sql("SELECT name,expression,extraction,password,excLocat,pwLocat,domain ,remarks,note FROM {} WHERE id=?"),
        {id});
    if (!result.ok) {
        if (error) *error = result.error;
        return std::nullopt;
    }
    if (result.rows.empty() || result.rows.front().size() < 9) return std::nullopt;
    const DbRow& row = result.rows.front();
    const int locats = static_cast<int>(constant::LIST_STR_COMBOBOX_LOCAT.size());
    const int remarks = static_cast<int>(constant::LIST_STR_COMBOBOX_REMARKS.size());
    return ScreenInfo{text(row[0]),
                      text(row[1]),
                      text(row[2]),
                      text(row[3]),
                      position(row[4], locats),
                      position(row[5], locats),
                      text(row[6]),
                      position(row[7], remarks),
                      text(row[8])};
}

std::optional<std::int64_t> insertScreenInfo(const ScreenInfo& info) {
    // The insert and the look-up of its id share one transaction: either the rule is stored and
    // its id known, or nothing is stored.
    auto connection = publicMethods::Connection::open();
    if (!connection) return std::nullopt;
    try {
        SQLite::Database& db = connection->db();
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(
            db, sql("INSERT INTO {} (name,expression,extraction,password,excLocat,pwLocat,domain ,remarks,note) "
                    "VALUES (?,?,?,?,?,?,?,?,?)"));
        publicMethods::bindAll(insert, values(info));
        insert.exec();
        SQLite::Statement last(db, sql("SELECT MAX(id) FROM {}"));
        if (!last.executeStep() || last.getColumn(0).isNull()) return std::nullopt;
        const std::int64_t id = last.getColumn(0).getInt64();
        transaction.commit();
        return id;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool updateScreenInfo(std::int64_t id, const ScreenInfo& info) {
    auto connection = publicMethods::Connection::open();
    if (!connection) return false;
    try {
        SQLite::Statement update(connection->db(),
                                 sql("UPDATE {} SET name=?,expression=?,extraction=?,password=?,excLocat=?,"
                                     "pwLocat=?,domain=?,remarks=?,note=? WHERE id=?"));
        std::vector<DbValue> parameters = values(info);
        parameters.emplace_back(id);
        publicMethods::bindAll(update, parameters);
        // A rule that is no longer there was not changed either.
        return update.exec() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

bool deleteScreenInfo(std::int64_t id) {
    return publicMethods::setDatabFromSQL(sql("DELETE FROM {} WHERE id=?"), {id});
}

bool sortScreens(const std::vector<std::int64_t>& ids) {
    auto connection = publicMethods::Connection::open();
    if (!connection) return false;
    try {
        SQLite::Database& db = connection->db();
        SQLite::Transaction transaction(db);
        SQLite::Statement update(db, sql("UPDATE {} SET sort=? WHERE id=?"));
        std::int64_t sort = 1;
        for (std::int64_t id : ids) {
            update.bind(1, sort++);
            update.bind(2, id);
            update.exec();
            update.reset();
        }
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace links
