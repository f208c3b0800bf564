#include "links/Patterns.h"

#include "common/Utf.h"

#include <gtest/gtest.h>

using namespace publicMethods;

TEST(Patterns, ConvertExpressionReplacesEveryStar) {
    EXPECT_EQ(convertExpression(U"https://h.test/s/*"), U"https://h.test/s/[^\\s]+");
    // also after a backslash and inside brackets
    EXPECT_EQ(convertExpression(U"\\*[*]"), U"\\[^\\s]+[[^\\s]+]");
    EXPECT_EQ(convertExpression(U"无星号"), U"无星号");
}

TEST(Patterns, IsCorrectRegular) {
    EXPECT_TRUE(isCorrectRegular(U"https://h.test/s/[^\\s]+"));
    EXPECT_TRUE(isCorrectRegular(U"提取码|密码"));
    EXPECT_FALSE(isCorrectRegular(U"(abc"));
    EXPECT_FALSE(isCorrectRegular(U"[^\\s]+[[^\\s]+]+*"));
}

TEST(Patterns, RectifyDomain) {
    const std::pair<std::u32string, std::u32string> cases[] = {
        {U"https://h.test", U"https://h.test"},
        {U"https://h.test/", U"https://h.test"},
        {U"ftp://files.h-x.test", U"ftp://files.h-x.test"},
        {U"h.test", U"http://h.test"},
        {U"h.test/s/abc", U"http://h.test"},
        {U"https://h", U""},
        {U"HTTPS://h.test/x", U""}, // the scheme is case-sensitive and a path is not a domain
        {U"", U""},
        {U"不是域名", U""},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(rectifyDomain(in), want) << utf::toU8(in);
}

TEST(Patterns, SupplementWhole) {
    const std::u32string d = U"https://h.test";
    EXPECT_EQ(supplementWhole(U"https://h.test/s/1", d), U"https://h.test/s/1");
    EXPECT_EQ(supplementWhole(U"HTTPS://H.TEST/s/1", d), U"HTTPS://H.TEST/s/1");
    EXPECT_EQ(supplementWhole(U"h.test/s/1", d), U"https://h.test/s/1");
    EXPECT_EQ(supplementWhole(U"/s/1", d), U"https://h.test/s/1");
    EXPECT_EQ(supplementWhole(U"s/1", d), U"https://h.test/s/1");
    EXPECT_EQ(supplementWhole(U"s/1", U""), U"s/1");
    // a trailing slash on the domain does not double the slash
    EXPECT_EQ(supplementWhole(U"/s/1", U"https://h.test/"), U"https://h.test/s/1");
    // a bare host counts as http://host
    EXPECT_EQ(supplementWhole(U"/s/1", U"h.test"), U"http://h.test/s/1");
    EXPECT_EQ(supplementWhole(U"h.test/s/1", U"h.test"), U"http://h.test/s/1");
    EXPECT_EQ(supplementWhole(U"http://h.test/s/1", U"h.test"), U"http://h.test/s/1");
    EXPECT_EQ(supplementWhole(U"", U"h.test"), U"http://h.test/");
}

TEST(Patterns, IntJoin) {
    EXPECT_EQ(int_join(U",", {3, 1, 17}), U"3,1,17");
    EXPECT_EQ(int_join(U",", {}), U"");
    EXPECT_EQ(int_join(U", ", {-2}), U"-2");
}
