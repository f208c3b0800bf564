// The dialect the program's patterns are written in, checked where a naive port would differ.
#include "common/Regex.h"
#include "common/Utf.h"

#include <gtest/gtest.h>

#include <chrono>

using regex::Regex;

namespace {

std::u32string U(const char* s) {
    return utf::toU32(s);
}

std::string S(std::u32string_view s) {
    return utf::toU8(s);
}

struct SubCase {
    const char* name;
    const char* pattern;
    unsigned flags;
    const char* text;
    const char* tmpl;
    const char* expected;
};

class Substitution : public ::testing::TestWithParam<SubCase> {};

TEST_P(Substitution, GivesTheClassicResult) {
    const SubCase& c = GetParam();
    const Regex re(U(c.pattern), c.flags);
    ASSERT_TRUE(re.valid()) << re.error();
    const auto out = re.substitute(U(c.text), U(c.tmpl));
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(S(*out), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dialect, Substitution,
    ::testing::Values(
        // In multi-line mode "^" also matches after a final line feed.
        SubCase{"caretAfterFinalLf", "^", regex::MultiLine, "a\nb\n", ">", ">a\n>b\n>"},
        SubCase{"caretSingleLine", "^", regex::None, "a\nb\n", ">", ">a\nb\n"},
        // \s covers the information separators and the ideographic space; \S is its complement.
        SubCase{"spaceSeparators", "\\s", regex::None,
                "a\x1c"
                "b\x1f"
                "c\xe3\x80\x80"
                "d\xc2\x85"
                "e",
                "_", "a_b_c_d_e"},
        SubCase{"spaceInClass", "[\\s,]+", regex::None, "a\x1d,\xe3\x80\x80z", "_", "a_z"},
        SubCase{"nonSpace", "\\S+", regex::None,
                "ab\x1e"
                "cd\xe3\x80\x80"
                "ef",
                "<\\g<0>>", "<ab>\x1e<cd>\xe3\x80\x80<ef>"},
        // \w is Unicode: Chinese characters are word characters.
        SubCase{"wordChinese", "\\w+", regex::None, "提取码:abc_1，好", "W", "W:W，W"},
        SubCase{"ignoreCaseUnicode", "straße|ÄÖ", regex::IgnoreCase, "STRASSE STRAßE äö", "x", "STRASSE x x"},
        SubCase{"lazy", "<.+?>", regex::None, "<a><b>", "T", "TT"},
        SubCase{"greedy", "<.+>", regex::None, "<a><b>", "T", "T"},
        SubCase{"dotStopsAtLf", "a.b", regex::None, "a\nb axb", "-", "a\nb -"},
        SubCase{"dotAll", "a.b", regex::DotAll, "a\nb axb", "-", "- -"},
        SubCase{"backReference", "(\\w)\\1", regex::None, "aabcdd", "<\\1>", "<a>bc<d>"},
        // Empty matches next to a previous match are found, as in the classic dialect.
        SubCase{"emptyIteration", "x*", regex::None, "abxd", "-", "-a-b--d-"},
        SubCase{"groupTemplates", "(?P<key>\\w+)=(\\d+)", regex::None, "a=1 b=22", "\\2:\\g<key>\\g<2>", "1:a1 22:b22"},
        SubCase{"unsetGroupIsEmpty", "(a)|(b)", regex::None, "ab", "[\\1\\2]", "[a][b]"},
        SubCase{"templateEscapes", "-", regex::None, "a-b", "\\n\\\\", "a\n\\b"},
        // Escapes of other characters stay as written.
        SubCase{"templateOtherEscape", "-", regex::None, "a-b", "\\&\\t", "a\\&\tb"},
        SubCase{"endOfTextZ", "b\\Z", regex::None, "ab\nab", "X", "ab\naX"},
        // Code points may be written \uXXXX or \xXX in patterns, as in the classic dialect.
        SubCase{"codePointEscapes", "[\\u3000\\x41]|\\u4e2d", regex::None, "A\xe3\x80\x80中b", "_", "___b"},
        SubCase{"dollarBeforeFinalLf", "b$", regex::None, "ab\n", "X", "aX\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Regex, SearchAndFindAllReportCodePointOffsets) {
    const Regex re(U"码(\\w+)");
    const std::u32string text = U("提取码abcd 另一码xy");
    const auto m = re.search(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->start(), 2u);
    EXPECT_EQ(m->end(), 7u);
    EXPECT_EQ(S(m->view(1)), "abcd");
    const auto all = re.findAll(text);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].start(), 10u);
    EXPECT_EQ(S(all[1].view(1)), "xy");
    // A search from an offset still sees the text before it (look-behind).
    const Regex behind(U"(?<=码)\\w+");
    const auto b = behind.search(text, 10);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->start(), 11u);
}

TEST(Regex, MatchAtAndFullMatchAreAnchored) {
    const Regex re(U"\\d+");
    EXPECT_FALSE(re.matchAt(U"a12", 0));
    ASSERT_TRUE(re.matchAt(U"a12", 1));
    EXPECT_FALSE(re.fullMatch(U"12a"));
    EXPECT_TRUE(re.fullMatch(U"12"));
}

TEST(Regex, SplitKeepsGroupsAndEmptyPieces) {
    const Regex comma(U",");
    const auto parts = comma.split(U",a,,b");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], U"");
    EXPECT_EQ(parts[2], U"");
    EXPECT_EQ(parts[3], U"b");
    const auto withGroup = Regex(U"(-)").split(U"a-b", 0);
    EXPECT_EQ(withGroup, (std::vector<std::u32string>{U"a", U"-", U"b"}));
    EXPECT_EQ(comma.split(U"a,b,c", 1), (std::vector<std::u32string>{U"a", U"b,c"}));
}

TEST(Regex, InvalidPatternsAndTemplatesAreValues) {
    for (const char32_t* bad : {U"(", U"a(", U"[abc", U"*", U"(?P<n>a)(?P<n>b)"}) {
        const Regex re(bad);
        EXPECT_FALSE(re.valid()) << S(bad);
        EXPECT_FALSE(re.error().empty());
        EXPECT_FALSE(re.search(U"a(b"));
        EXPECT_FALSE(regex::isCorrectRegular(bad));
    }
    EXPECT_TRUE(regex::isCorrectRegular(U"[^\\s]+"));
    const Regex one(U"(a)");
    EXPECT_TRUE(one.templateError(U"\\2").has_value());
    EXPECT_TRUE(one.templateError(U"\\g<name>").has_value());
    EXPECT_TRUE(one.templateError(U"\\q").has_value());
    EXPECT_FALSE(one.templateError(U"\\1\\g<1>\\&").has_value());
    EXPECT_FALSE(one.substitute(U"a", U"\\2").has_value());
}

TEST(Regex, CatastrophicBacktrackingCountsAsNoMatch) {
    const Regex re(U"(a+)+$");
    const std::u32string text = std::u32string(40, U'a') + U"!";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(re.search(text));
    EXPECT_TRUE(re.limitExceeded());
    // Not a timing assertion: only a guard that the search ended at all instead of running for years.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    re.clearLimitExceeded();
    EXPECT_TRUE(re.search(U"aaa"));
    EXPECT_FALSE(re.limitExceeded());
}

TEST(Regex, InvalidCodePointsInWholeTextOperationsAreReplaced) {
    std::u32string text = U"a b";
    text[1] = 0x110000;
    const auto out = Regex(U"\\w").substitute(text, U"x");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 3u);
    EXPECT_EQ((*out)[0], U'x');
    EXPECT_EQ((*out)[2], U'x');
}

TEST(Utf, RoundTripsAndRepairs) {
    const std::string mixed = "ab提取码😀";
    EXPECT_EQ(utf::toU8(utf::toU32(mixed)), mixed);
    EXPECT_EQ(utf::toU32(mixed).size(), 6u);
    EXPECT_TRUE(utf::isValidUtf8(mixed));
    EXPECT_FALSE(utf::isValidUtf8("\xc0\xaf"));     // overlong
    EXPECT_FALSE(utf::isValidUtf8("\xed\xa0\x80")); // surrogate
    EXPECT_EQ(utf::toU32("a\xff"
                         "b"),
              U"a\uFFFDb");
    EXPECT_EQ(utf::fromU16(utf::toU16(U"x😀y")), U"x😀y");
    EXPECT_EQ(utf::toU16(U"😀").size(), 2u);
}

} // namespace
