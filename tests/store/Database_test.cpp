#include "../settings/TempFolder.h"

#include "common/Utf.h"
#include "links/PresetRules.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace publicMethods;
using settings::RuleListEntry;

namespace {

std::vector<std::string> column(const QueryResult& result, size_t index) {
    std::vector<std::string> out;
    for (const DbRow& row : result.rows)
        out.push_back(dbText(row.at(index)));
    return out;
}

void insertRule(const std::string& name, std::optional<std::int64_t> sort) {
    ASSERT_TRUE(setDatabFromSQL(
        "INSERT INTO screen (name,expression,sort) VALUES (?,?,?)",
        {name, std::string("https://pan.example.com/s/*"), sort ? DbValue(*sort) : DbValue(std::monostate{})}));
}

std::vector<std::u32string> presetNames() {
    std::vector<std::u32string> names;
    for (const auto& preset : links::presetRules())
        names.push_back(preset.rule.name);
    return names;
}

std::vector<std::u32string> names(const std::vector<RuleListEntry>& rules) {
    std::vector<std::u32string> out;
    for (const auto& rule : rules)
        out.push_back(rule.name);
    return out;
}

} // namespace

TEST(Database, FirstStartCreatesBothTablesAndGivesDefaults) {
    TempFolder folder;
    const settings::LoadedSetup loaded = settings::initializeSetup(links::presetRules(), links::earlierPresetRules());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "system.db"));
    EXPECT_EQ(loaded.settings, settings::StoredSettings{});
    EXPECT_EQ(names(loaded.rules), presetNames());

    QueryResult setupColumns = getDatabFromSQL("SELECT name FROM pragma_table_info('setup')");
    EXPECT_EQ(column(setupColumns, 0), (std::vector<std::string>{"id", "name", "value"}));
    QueryResult screenColumns = getDatabFromSQL("SELECT name,type FROM pragma_table_info('screen')");
    EXPECT_EQ(column(screenColumns, 0),
              (std::vector<std::string>{"id", "name", "expression", "extraction", "password", "excLocat", "pwLocat",
                                        "domain", "remarks", "sort", "note"}));
    EXPECT_EQ(column(screenColumns, 1)[5], "INTEGER");
}

TEST(Database, PresetRulesGoOnlyIntoANewScreenTable) {
    TempFolder folder;
    ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
    ASSERT_TRUE(setDatabFromSQL("DELETE FROM screen"));
    // a user who deleted every rule keeps an empty list
    ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
    EXPECT_TRUE(settings::loadRuleList().empty());
}

TEST(Database, RuleListFollowsSortWithUnorderedRulesFirst) {
    TempFolder folder;
    ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
    ASSERT_TRUE(setDatabFromSQL("DELETE FROM screen"));
    insertRule("second", 2);
    insertRule("first", 1);
    insertRule("never ordered", std::nullopt);
    std::vector<RuleListEntry> rules = settings::loadRuleList();
    EXPECT_EQ(names(rules), (std::vector<std::u32string>{U"never ordered", U"first", U"second"}));

    // The rule manager moves "second" to the top: the stored position now names another rule.
    ASSERT_TRUE(setDatabFromSQL("UPDATE screen SET sort=? WHERE name=?", {std::int64_t{0}, std::string("second")}));
    rules = settings::loadRuleList();
    EXPECT_EQ(rules.at(1).name, U"second");
}

TEST(Database, UpdateDbSetupInsertsOnceThenUpdatesEveryRowOfTheKey) {
    TempFolder folder;
    ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
    EXPECT_EQ(getDatabSetup("TipTime", nullptr, "8"), "8");
    ASSERT_TRUE(updateDbSetup("TipTime", 3));
    ASSERT_TRUE(updateDbSetup("TipTime", 4));
    EXPECT_EQ(column(getDatabFromSQL("SELECT value FROM setup WHERE name=?", {std::string("TipTime")}), 0),
              std::vector<std::string>{"4"});

    // A key stored twice: the load takes the later row, the next write changes both.
    ASSERT_TRUE(setDatabFromSQL("INSERT INTO setup (name,value) VALUES ('Screen','1'),('Screen','2')"));
    EXPECT_EQ(getDatabSetup("Screen"), "1");
    EXPECT_EQ(settings::initializeSetup(links::presetRules(), links::earlierPresetRules()).settings.intScreen, 2);
    ASSERT_TRUE(updateDbSetup("Screen", "5"));
    EXPECT_EQ(column(getDatabFromSQL("SELECT value FROM setup WHERE name='Screen'"), 0),
              (std::vector<std::string>{"5", "5"}));
}

TEST(Database, ValuesAreBoundNeverSpliced) {
    TempFolder folder;
    ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
    const std::string hostile = "it's a \"test\"'); DROP TABLE setup; --";
    ASSERT_TRUE(updateDbSetup(hostile, hostile));
    EXPECT_EQ(getDatabSetup(hostile), hostile);
    EXPECT_TRUE(getDatabFromSQL("SELECT COUNT(*) FROM setup").ok);
}

TEST(Database, EverySettingSurvivesSaveAndLoad) {
    TempFolder folder;
    ASSERT_TRUE(settings::initializeSetup(links::presetRules(), links::earlierPresetRules()).ok);
    settings::StoredSettings s;
    s.intTipTime = 0;
    s.isEditableTextBox = 1;
    s.isAutoRun = 1;
    s.isAutoCapture = 1;
    s.isAutoSave = 0;
    s.strCode = "BIG5";
    s.isBlankLine = s.isBlankIndent = s.isCleanHtml = false;
    s.listChkValue = {3, 1};
    s.intScreen = 1;
    s.intConnectModel = 2;
    s.filterHistory = {{U"'\"<>", 1}, {U"噪音", 0}};
    s.replaceHistory = {{U"单引号' 双引号\"", U"a\nb", 1, 1}, {U"x", U"", 0, 0}};
    {
        auto connection = Connection::open();
        ASSERT_TRUE(connection);
        for (auto& [key, value] : settings::dialogRows(s))
            ASSERT_TRUE(updateDbSetup(key, value, &*connection));
    }
    ASSERT_TRUE(settings::saveSetup(s));
    EXPECT_EQ(settings::initializeSetup(links::presetRules(), links::earlierPresetRules()).settings, s);

    // A second close with the same values does not add rows.
    const auto before = getDatabFromSQL("SELECT COUNT(*) FROM setup").rows;
    ASSERT_TRUE(settings::saveSetup(s));
    EXPECT_EQ(getDatabFromSQL("SELECT COUNT(*) FROM setup").rows, before);
}

TEST(Database, LastIdOfATable) {
    TempFolder folder;
    ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
    ASSERT_TRUE(setDatabFromSQL("DELETE FROM screen"));
    EXPECT_FALSE(getDataTableLastId("screen"));
    insertRule("a", 1);
    insertRule("b", 2);
    const auto last = getDataTableLastId("screen");
    ASSERT_TRUE(last);
    EXPECT_EQ(getDatabFromSQL("SELECT name FROM screen WHERE id=?", {*last}).rows.at(0).at(0), DbValue("b"));
    EXPECT_FALSE(getDataTableLastId("screen; DROP TABLE screen"));
}

TEST(Database, ErrorsComeBackAsValues) {
    TempFolder folder;
    ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
    EXPECT_FALSE(setDatabFromSQL("INSERT INTO nowhere VALUES (?)", {std::int64_t{1}}));
    const QueryResult bad = getDatabFromSQL("SELECT nothing FROM nowhere");
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.empty());
}

TEST(Database, UnusableFolderGivesDefaultsAndFailsQuietly) {
    TempFolder folder;
    // A folder in place of the database stops root too.
    std::filesystem::create_directory(folder / "system.db");
    const settings::LoadedSetup loaded = settings::initializeSetup(links::presetRules(), links::earlierPresetRules());
    EXPECT_FALSE(loaded.ok);
    EXPECT_FALSE(loaded.error.empty());
    EXPECT_EQ(loaded.settings, settings::StoredSettings{});
    EXPECT_TRUE(loaded.rules.empty());
    EXPECT_FALSE(settings::saveSetup(loaded.settings));
    EXPECT_FALSE(updateDbSetup("TipTime", 3));
    EXPECT_EQ(getDatabSetup("TipTime", nullptr, "8"), "8");
    EXPECT_FALSE(getDatabFromSQL("SELECT 1").ok);
}

TEST(Database, AFileThatIsNotADatabaseIsLeftAlone) {
    TempFolder folder;
    TempFolder::write(folder / "system.db", std::string(4096, 'x'));
    EXPECT_FALSE(settings::initializeSetup(links::presetRules(), links::earlierPresetRules()).ok);
    settings::saveSetup(settings::StoredSettings{});
    EXPECT_EQ(TempFolder::read(folder / "system.db"), std::string(4096, 'x'));
}

TEST(DbCells, TextAndIntegerForms) {
    EXPECT_EQ(dbText(DbValue{}), "");
    EXPECT_EQ(dbText(DbValue(std::int64_t{-12})), "-12");
    EXPECT_EQ(dbInt(DbValue(std::string(" 42 "))), 42);
    EXPECT_FALSE(dbInt(DbValue(std::string("4x"))));
    EXPECT_FALSE(dbInt(DbValue{}));
}

TEST(Database, FailedSaveAtCloseAndUnreadableRuleListAreReported) {
    TempFolder folder;
    ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
    // `setup` a view and `screen` without its sort column: every write of a setting and the rule query fail.
    ASSERT_TRUE(setDatabFromSQL("DROP TABLE setup"));
    ASSERT_TRUE(setDatabFromSQL("CREATE VIEW setup AS SELECT 1 AS id, 'TipTime' AS name, '8' AS value"));
    ASSERT_TRUE(setDatabFromSQL("DROP TABLE screen"));
    ASSERT_TRUE(setDatabFromSQL("CREATE TABLE screen (id Integer PRIMARY KEY, name Text)"));

    std::string error;
    settings::StoredSettings s;
    s.intConnectModel = 2;
    EXPECT_FALSE(settings::saveSetup(s, &error));
    EXPECT_FALSE(error.empty());

    const settings::LoadedSetup loaded = settings::initializeSetup(links::presetRules(), links::earlierPresetRules());
    EXPECT_TRUE(loaded.rules.empty());
    EXPECT_FALSE(loaded.rulesError.empty());
    std::string ruleError;
    EXPECT_TRUE(settings::loadRuleList(&ruleError).empty());
    EXPECT_FALSE(ruleError.empty());
}

TEST(Database, UntouchedEarlierPresetsTakeTheCurrentVersion) {
    for (const auto& release : links::earlierPresetRules()) {
        TempFolder folder;
        ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
        // A database as an earlier release left it, with one preset the user has edited since.
        ASSERT_TRUE(setDatabFromSQL("DELETE FROM screen"));
        std::int64_t sort = 1;
        for (const auto& preset : release) {
            const auto& rule = preset.rule;
            const std::string extraction = rule.name == U"夸克网盘" ? "我的口令" : utf::toU8(rule.extraction);
            ASSERT_TRUE(setDatabFromSQL(
                "INSERT INTO screen (name,expression,extraction,password,excLocat,pwLocat,domain,remarks,sort,note) "
                "VALUES (?,?,?,?,?,?,?,?,?,?)",
                {utf::toU8(rule.name), utf::toU8(rule.expression), extraction, utf::toU8(rule.password),
                 std::int64_t{rule.excLocat}, std::int64_t{rule.pwLocat}, utf::toU8(rule.domain),
                 std::int64_t{rule.remarks}, sort++, utf::toU8(preset.note)}));
        }
        ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
        // a second start changes nothing more
        ASSERT_FALSE(initDatabase(links::presetRules(), links::earlierPresetRules()));
        const QueryResult rows = getDatabFromSQL("SELECT name,expression,extraction,password,domain,note FROM screen");
        ASSERT_EQ(rows.rows.size(), links::presetRules().size());
        for (const DbRow& row : rows.rows) {
            const std::u32string name = utf::toU32(dbText(row[0]));
            for (const auto& now : links::presetRules()) {
                if (now.rule.name != name) continue;
                if (name == U"夸克网盘") {
                    // an edited rule is left as it is
                    const auto old = std::find_if(release.begin(), release.end(),
                                                  [](const auto& r) { return r.rule.name == U"夸克网盘"; });
                    ASSERT_NE(old, release.end());
                    EXPECT_EQ(dbText(row[2]), "我的口令");
                    EXPECT_EQ(utf::toU32(dbText(row[1])), old->rule.expression);
                } else {
                    EXPECT_EQ(utf::toU32(dbText(row[1])), now.rule.expression) << utf::toU8(name);
                    EXPECT_EQ(utf::toU32(dbText(row[2])), now.rule.extraction) << utf::toU8(name);
                    EXPECT_EQ(utf::toU32(dbText(row[3])), now.rule.password) << utf::toU8(name);
                    EXPECT_EQ(utf::toU32(dbText(row[5])), now.note) << utf::toU8(name);
                }
            }
        }
    }
}
