#include "store/Setup.h"

#include <gtest/gtest.h>

#include <functional>

using namespace settings;

namespace {

StoredSettings load(std::vector<SetupRow> rows) {
    return loadSettings(rows);
}

StoredSettings everyKeySet() {
    StoredSettings s;
    s.intTipTime = 0;
    s.isEditableTextBox = 1;
    s.isAutoRun = 1;
    s.isAutoCapture = 1;
    s.isAutoSave = 0;
    s.strCode = "GB18030";
    s.isBlankLine = false;
    s.isBlankIndent = false;
    s.isCleanHtml = false;
    s.listChkValue = {7, 2, 11};
    s.intScreen = 3;
    s.intConnectModel = 3;
    for (int n = 1; n <= 15; ++n) {
        s.filterHistory.push_back({U"噪" + std::u32string(n, U'x'), n % 2});
        s.replaceHistory.push_back(
            {U"it's \"quoted\" " + std::u32string(n, U'f'), U"替换\n" + std::u32string(n, U'r'), n % 2, (n + 1) % 2});
    }
    return s;
}

} // namespace

TEST(LoadSettings, EmptyTableGivesTheFirstStartDefaults) {
    const StoredSettings s = load({});
    EXPECT_EQ(s.intTipTime, 8);
    EXPECT_EQ(s.isEditableTextBox, 0);
    EXPECT_EQ(s.isAutoRun, 0);
    EXPECT_EQ(s.isAutoCapture, 0);
    EXPECT_EQ(s.isAutoSave, 1);
    EXPECT_EQ(s.strCode, "UTF-8");
    EXPECT_TRUE(s.isBlankLine);
    EXPECT_TRUE(s.isBlankIndent);
    EXPECT_TRUE(s.isCleanHtml);
    EXPECT_TRUE(s.listChkValue.empty());
    EXPECT_EQ(s.intScreen, 0);
    EXPECT_EQ(s.intConnectModel, 0);
    EXPECT_TRUE(s.filterHistory.empty());
    EXPECT_TRUE(s.replaceHistory.empty());
}

TEST(LoadSettings, BadOrOddStoredValues) {
    struct Case {
        SetupRow row;
        std::function<bool(const StoredSettings&)> holds;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{"BlankLink", "true"}, [](auto& s) { return !s.isBlankLine; }, "only \"1\" turns a checkbox on"},
        {{"BlankIndent", " 1"}, [](auto& s) { return !s.isBlankIndent; }, "no trimming for checkboxes"},
        {{"CleanHtml", "1"}, [](auto& s) { return s.isCleanHtml; }, "\"1\" is on"},
        {{"CleanHtml", "0"}, [](auto& s) { return !s.isCleanHtml; }, "\"0\" is off"},
        {{"TipTime", "abc"}, [](auto& s) { return s.intTipTime == 8; }, "not a number: default"},
        {{"TipTime", " 12 "}, [](auto& s) { return s.intTipTime == 12; }, "blanks around a number"},
        {{"TipTime", "1.5"}, [](auto& s) { return s.intTipTime == 8; }, "not an integer"},
        {{"TipTime", ""}, [](auto& s) { return s.intTipTime == 8; }, "empty text"},
        {{"TipTime", "99999999999"}, [](auto& s) { return s.intTipTime == 8; }, "out of range"},
        {{"AutoSave", "0"}, [](auto& s) { return s.isAutoSave == 0; }, "auto-save off"},
        {{"AutoStart", "x1"}, [](auto& s) { return s.isAutoRun == 0; }, "garbage before digits"},
        {{"TextCode", " gbk "}, [](auto& s) { return s.strCode == " gbk "; }, "the encoding as stored"},
        {{"Screen", "-3"}, [](auto& s) { return s.intScreen == 0; }, "negative position"},
        {{"Screen", "40"}, [](auto& s) { return s.intScreen == 40; }, "checked against the list later"},
        {{"ConnectModel", "-1"}, [](auto& s) { return s.intConnectModel == 0; }, "negative joiner"},
        {{"ConnectModel", "4"}, [](auto& s) { return s.intConnectModel == 0; }, "beyond the joiner list"},
        {{"ConnectModel", "3"}, [](auto& s) { return s.intConnectModel == 3; }, "last joiner"},
        {{"MulScreen", "3,x"}, [](auto& s) { return s.listChkValue.empty(); }, "a bad piece after a good id"},
        {{"MulScreen", "3,,5"}, [](auto& s) { return s.listChkValue.empty(); }, "an empty piece"},
        {{"MulScreen", "5, 3"},
         [](auto& s) {
             return s.listChkValue == std::vector<int>{5, 3};
         },
         "ticking order"},
        {{"MulScreen", ""}, [](auto& s) { return s.listChkValue.empty(); }, "none ticked"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(load({c.row}))) << c.row.first << "=" << c.row.second << ": " << c.what;
}

TEST(LoadSettings, LaterRowOfATwiceStoredKeyWins) {
    const StoredSettings s = load({{"TipTime", "3"}, {"Screen", "2"}, {"TipTime", "5"}});
    EXPECT_EQ(s.intTipTime, 5);
    EXPECT_EQ(s.intScreen, 2);
}

TEST(LoadSettings, FilterHistoryStopsAtTheFirstIncompleteEntry) {
    // FilterModel2 missing: entry 2 and everything after it are dropped.
    StoredSettings s = load({{"FilterCode1", "ab"},
                             {"FilterModel1", "1"},
                             {"FilterCode2", "cd"},
                             {"FilterCode3", "ef"},
                             {"FilterModel3", "0"}});
    ASSERT_EQ(s.filterHistory.size(), 1u);
    EXPECT_EQ(s.filterHistory[0], (FilterEntry{U"ab", 1}));

    // A mode that is not an integer ends it too.
    s = load({{"FilterCode1", "ab"}, {"FilterModel1", "x"}, {"FilterCode2", "cd"}, {"FilterModel2", "0"}});
    EXPECT_TRUE(s.filterHistory.empty());
}

TEST(LoadSettings, ReplaceHistoryStopsAtTheFirstIncompleteEntry) {
    const StoredSettings s = load({{"Find1", "a"},
                                   {"Replace1", ""},
                                   {"Regular1", "1"},
                                   {"Case1", "0"},
                                   {"Find2", "b"},
                                   {"Replace2", "c"},
                                   {"Regular2", "0"},
                                   {"Case2", "yes"},
                                   {"Find3", "d"},
                                   {"Replace3", "e"},
                                   {"Regular3", "0"},
                                   {"Case3", "0"}});
    ASSERT_EQ(s.replaceHistory.size(), 1u);
    EXPECT_EQ(s.replaceHistory[0], (ReplaceEntry{U"a", U"", 1, 0}));

    const StoredSettings noReplace = load({{"Find1", "a"}, {"Regular1", "1"}, {"Case1", "0"}});
    EXPECT_TRUE(noReplace.replaceHistory.empty());
}

TEST(SettingsRows, CloseWritesTheKeysInTheirOrder) {
    StoredSettings s;
    s.replaceHistory = {{U"f1", U"r1", 1, 0}, {U"f2", U"r2", 0, 1}};
    s.filterHistory = {{U"c1", 1}};
    s.listChkValue = {4, 1};
    s.intScreen = 2;
    s.intConnectModel = 1;
    s.isBlankIndent = false;
    const std::vector<SetupRow> expected = {
        {"Find1", "f1"},       {"Replace1", "r1"},    {"Regular1", "1"},  {"Case1", "0"},
        {"Find2", "f2"},       {"Replace2", "r2"},    {"Regular2", "0"},  {"Case2", "1"},
        {"FilterCode1", "c1"}, {"FilterModel1", "1"}, {"BlankLink", "1"}, {"BlankIndent", "0"},
        {"CleanHtml", "1"},    {"MulScreen", "4,1"},  {"Screen", "2"},    {"ConnectModel", "1"},
    };
    EXPECT_EQ(settingsRows(s), expected);
}

TEST(SettingsRows, EveryKeySurvivesASaveAndALoad) {
    const StoredSettings s = everyKeySet();
    std::vector<SetupRow> rows = dialogRows(s);
    for (auto& row : settingsRows(s))
        rows.push_back(row);
    EXPECT_EQ(loadSettings(rows), s);
}

TEST(SettingsRows, HistoriesBeyondTheLimitAreNotWritten) {
    StoredSettings s;
    s.filterHistory.assign(20, {U"x", 0});
    size_t filterRows = 0;
    for (auto& [key, value] : settingsRows(s))
        filterRows += key.rfind("Filter", 0) == 0;
    EXPECT_EQ(filterRows, 30u);
}

TEST(SelectedScreen, APositionBeyondTheListSelectsTheFirst) {
    EXPECT_EQ(selectedScreen(2, 6), 2);
    EXPECT_EQ(selectedScreen(5, 6), 5);
    EXPECT_EQ(selectedScreen(6, 6), 0);
    EXPECT_EQ(selectedScreen(40, 6), 0);
    EXPECT_EQ(selectedScreen(-1, 6), 0);
}
