#include "links/RuleStore.h"

#include "../settings/TempFolder.h"
#include "links/PresetRules.h"
#include "store/Database.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

void addRule(const std::string& name, const std::string& expression, std::int64_t excLocat, std::int64_t remarks) {
    ASSERT_TRUE(publicMethods::setDatabFromSQL(
        "INSERT INTO screen (name,expression,extraction,password,excLocat,pwLocat,domain,remarks,sort,note) "
        "VALUES (?,?,?,?,?,?,?,?,?,?)",
        {name, expression, std::string("提取码"), std::string("解压密码"), excLocat, std::int64_t{2},
         std::string("https://h.test"), remarks, std::int64_t{1}, std::string("说明")}));
}

} // namespace

TEST(RuleStore, ReadsRulesByBoundIds) {
    TempFolder folder;
    ASSERT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()).has_value());
    ASSERT_TRUE(publicMethods::setDatabFromSQL("DELETE FROM screen"));
    addRule("甲", "https://h.test/s/*", 1, 4);
    addRule("乙'); DROP TABLE screen; --", "/s/*", 7, 42); // odd values stay values
    const auto last = publicMethods::getDataTableLastId("screen");
    ASSERT_TRUE(last);
    const int second = static_cast<int>(*last);

    const auto one = links::readRule(second - 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->rule.expression, U"https://h.test/s/*");
    EXPECT_EQ(one->rule.domain, U"https://h.test");
    EXPECT_EQ(one->rule.extraction, U"提取码");
    EXPECT_EQ(one->rule.password, U"解压密码");
    EXPECT_EQ(one->rule.excLocat, 1);
    EXPECT_EQ(one->rule.pwLocat, 2);
    EXPECT_EQ(one->rule.remarks, 4);
    EXPECT_EQ(one->note, U"说明");

    const auto odd = links::readRule(second);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->rule.excLocat, 0); // out of range
    EXPECT_EQ(odd->rule.remarks, 0);
    EXPECT_FALSE(links::readRule(second + 100)); // deleted or never there

    auto rules = links::readRules({second, 999, second - 1});
    ASSERT_EQ(rules.size(), 2u);
    std::sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    EXPECT_EQ(rules[0].name, U"乙'); DROP TABLE screen; --");
    EXPECT_EQ(rules[1].name, U"甲");
    EXPECT_EQ(rules[1].remarks, 4);
    EXPECT_TRUE(links::readRules({}).empty());
}

TEST(RuleStore, UnreadableDatabaseGivesNothing) {
    TempFolder folder;
    TempFolder::write(folder / "system.db", "not a database");
    std::string error;
    EXPECT_TRUE(links::readRules({1}, &error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(links::readRule(1));
}
