#include "store/Settings.h"

#include "common/Utf.h"
#include "common/constant.h"
#include "store/Database.h"

#include <iostream>

namespace settings {
namespace {

std::string withTable(std::string_view statement, std::string_view table) {
    std::string sql(statement);
    if (auto at = sql.find("{}"); at != std::string::npos) sql.replace(at, 2, table);
    return sql;
}

} // namespace

std::vector<RuleListEntry> loadRuleList(std::string* error) {
    using namespace publicMethods;
    QueryResult result = getDatabFromSQL(withTable("SELECT id,name FROM {} ORDER BY sort", constant::STR_SCREEN_TABLE));
    std::vector<RuleListEntry> rules;
    if (!result.ok) {
        std::cerr << "loadRuleList:" << result.error << '\n';
        if (error) *error = result.error.empty() ? "the rule table could not be read" : result.error;
        return rules;
    }
    for (const DbRow& row : result.rows) {
        if (row.size() < 2) continue;
        auto id = dbInt(row[0]);
        if (!id) continue;
        rules.push_back({static_cast<int>(*id), utf::toU32(dbText(row[1]))});
    }
    return rules;
}

LoadedSetup initializeSetup(const std::vector<publicMethods::ScreenPreset>& presets,
                            const std::vector<std::vector<publicMethods::ScreenPreset>>& earlierPresets) {
    using namespace publicMethods;
    LoadedSetup loaded;
    if (auto error = initDatabase(presets, earlierPresets)) {
        loaded.ok = false;
        loaded.error = *error;
        std::cerr << "initSetup:" << *error << '\n';
        return loaded;
    }
    QueryResult result = getDatabFromSQL(withTable("SELECT name,value FROM {} ORDER BY id", constant::STR_SETUP_TABLE));
    if (!result.ok) {
        loaded.ok = false;
        loaded.error = result.error;
        std::cerr << "initSetup:" << result.error << '\n';
        return loaded;
    }
    std::vector<SetupRow> rows;
    rows.reserve(result.rows.size());
    for (const DbRow& row : result.rows)
        if (row.size() >= 2) rows.emplace_back(dbText(row[0]), dbText(row[1]));
    loaded.settings = loadSettings(rows);
    loaded.rules = loadRuleList(&loaded.rulesError);
    return loaded;
}

bool saveSetup(const StoredSettings& settings, std::string* error) {
    std::string why;
    auto connection = publicMethods::Connection::open(constant::STR_SETUP_DB, &why);
    if (!connection) {
        std::cerr << "updateDbSetup:" << why << '\n';
        if (error) *error = why.empty() ? "system.db could not be opened" : why;
        return false;
    }
    bool all = true;
    for (const auto& [key, value] : settingsRows(settings)) {
        if (publicMethods::updateDbSetup(key, value, &*connection)) continue;
        if (all && error) *error = "the setting " + key + " could not be written";
        all = false;
    }
    return all;
}

} // namespace settings
