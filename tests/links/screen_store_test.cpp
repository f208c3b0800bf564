#include "../settings/TempFolder.h"

#include "common/Utf.h"
#include "links/ScreenStore.h"
#include "store/Database.h"

#include <gtest/gtest.h>

using links::ScreenCheck;
using links::ScreenInfo;

namespace {

ScreenInfo rule(std::u32string name, std::u32string expression = U"https://pan.example.com/s/*") {
    ScreenInfo info;
    info.name = std::move(name);
    info.expression = std::move(expression);
    return info;
}

std::vector<std::u32string> listedNames() {
    std::vector<std::u32string> names;
    const std::vector<links::ScreenRow> rows = links::readScreenList().value();
    for (const auto& row : rows)
        names.push_back(row.name);
    return names;
}

} // namespace

TEST(ScreenStore, ChecksRunInOrderNameExpressionDomain) {
    struct Case {
        std::u32string name, expression, domain;
        ScreenCheck expected;
    } cases[] = {
        {U"A", U"*", U"", ScreenCheck::Name},
        {U"", U"a(", U"xxx", ScreenCheck::Name},
        {U"网盘", U"*", U"", ScreenCheck::Ok}, // "[^\s]+" compiles and is long enough
        {U"AB", U"a(", U"", ScreenCheck::Expression},
        {U"AB", U"ab", U"", ScreenCheck::Expression},
        {U"AB", U"abc", U"", ScreenCheck::Ok},
        {U"AB", U"a(", U"https://xxx", ScreenCheck::Expression},
        {U"AB", U"*", U"https://xxx.xxx.xxx/", ScreenCheck::Ok},
        {U"AB", U"*", U"https://xxx", ScreenCheck::Domain},
    };
    for (const Case& c : cases) {
        ScreenInfo info = rule(c.name, c.expression);
        info.domain = c.domain;
        EXPECT_EQ(links::checkScreenInfo(info), c.expected) << utf::toU8(c.name) << " / " << utf::toU8(c.expression);
    }
    EXPECT_TRUE(links::isDomainAccepted(U""));
    EXPECT_FALSE(links::isDomainAccepted(U"xxx"));
}

TEST(ScreenStore, StoredRuleRoundTripsUnchanged) {
    TempFolder folder;
    ASSERT_TRUE(links::createScreenTable());
    ScreenInfo info;
    info.name = U"名'称\"\\n";
    info.expression = U"*";
    info.extraction = U"提取码|密码";
    info.password = U"解压'\"";
    info.excLocat = 2;
    info.pwLocat = 1;
    info.domain = U"https://pan.baidu.com";
    info.remarks = 9;
    info.note = U"说明 \"引号\" 'x' \\d\n第二行";
    const std::optional<std::int64_t> id = links::insertScreenInfo(info);
    ASSERT_TRUE(id);

    const std::optional<ScreenInfo> back = links::readScreenInfo(*id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, info.name);
    EXPECT_EQ(back->expression, U"*");
    EXPECT_EQ(back->extraction, info.extraction);
    EXPECT_EQ(back->password, info.password);
    EXPECT_EQ(back->excLocat, 2);
    EXPECT_EQ(back->pwLocat, 1);
    EXPECT_EQ(back->domain, info.domain);
    EXPECT_EQ(back->remarks, 9);
    EXPECT_EQ(back->note, info.note);

    const auto list = links::readScreenList().value();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, *id);
    EXPECT_EQ(list[0].name, info.name);
    EXPECT_EQ(list[0].note, info.note);
    // A new rule has no order of its own.
    auto sort = publicMethods::getDatabFromSQL("SELECT sort FROM screen WHERE id=?", {*id});
    ASSERT_TRUE(sort.ok);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(sort.rows.at(0).at(0)));
}

TEST(ScreenStore, UnorderedRulesComeFirstUntilTheOrderIsSaved) {
    TempFolder folder;
    ASSERT_TRUE(links::createScreenTable());
    const auto a = links::insertScreenInfo(rule(U"AA")).value();
    const auto b = links::insertScreenInfo(rule(U"BB")).value();
    ASSERT_TRUE(links::sortScreens({a, b}));
    const auto c = links::insertScreenInfo(rule(U"CC")).value();
    EXPECT_GT(c, b);
    EXPECT_EQ(listedNames(), (std::vector<std::u32string>{U"CC", U"AA", U"BB"}));

    ASSERT_TRUE(links::sortScreens({a, b, c}));
    EXPECT_EQ(listedNames(), (std::vector<std::u32string>{U"AA", U"BB", U"CC"}));
    auto sorts = publicMethods::getDatabFromSQL("SELECT sort FROM screen ORDER BY id");
    ASSERT_TRUE(sorts.ok);
    std::vector<std::int64_t> values;
    for (const auto& row : sorts.rows)
        values.push_back(publicMethods::dbInt(row.at(0)).value_or(-1));
    EXPECT_EQ(values, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST(ScreenStore, UpdateAndDelete) {
    TempFolder folder;
    ASSERT_TRUE(links::createScreenTable());
    ScreenInfo info = rule(U"AA");
    info.pwLocat = 2;
    const auto a = links::insertScreenInfo(info).value();
    const auto b = links::insertScreenInfo(rule(U"BB")).value();
    const auto c = links::insertScreenInfo(rule(U"CC")).value();

    info.excLocat = 1;
    ASSERT_TRUE(links::updateScreenInfo(a, info));
    const ScreenInfo back = links::readScreenInfo(a).value();
    EXPECT_EQ(back.excLocat, 1);
    EXPECT_EQ(back.pwLocat, 2);

    EXPECT_TRUE(links::deleteScreenInfo(a));
    EXPECT_TRUE(links::deleteScreenInfo(c));
    EXPECT_EQ(listedNames(), (std::vector<std::u32string>{U"BB"}));
    EXPECT_FALSE(links::readScreenInfo(a));
    // The rule is gone: changing it stores nothing and says so.
    EXPECT_FALSE(links::updateScreenInfo(a, info));
    EXPECT_EQ(listedNames(), (std::vector<std::u32string>{U"BB"}));
    (void)b;
}

TEST(ScreenStore, OutOfRangePositionsReadAsFirstEntry) {
    TempFolder folder;
    ASSERT_TRUE(links::createScreenTable());
    ASSERT_TRUE(publicMethods::setDatabFromSQL(
        "INSERT INTO screen (name,expression,excLocat,pwLocat,remarks) VALUES ('AA','*',7,-1,'x')"));
    const ScreenInfo back = links::readScreenInfo(links::readScreenList().value().at(0).id).value();
    EXPECT_EQ(back.excLocat, 0);
    EXPECT_EQ(back.pwLocat, 0);
    EXPECT_EQ(back.remarks, 0);
}

TEST(ScreenStore, FailedWritesReportFailure) {
    TempFolder folder;
    // No screen table: every statement fails.
    ASSERT_TRUE(publicMethods::setDatabFromSQL("CREATE TABLE other (x)"));
    EXPECT_FALSE(links::insertScreenInfo(rule(U"AA")));
    EXPECT_FALSE(links::updateScreenInfo(1, rule(U"AA")));
    EXPECT_FALSE(links::deleteScreenInfo(1));
    EXPECT_FALSE(links::sortScreens({1}));
    std::string error;
    EXPECT_FALSE(links::readScreenList(&error));
    EXPECT_FALSE(error.empty());
}
