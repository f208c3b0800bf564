#include "text/Intercept.h"

#include <gtest/gtest.h>

using namespace text;

namespace {

InterceptOptions opts(int mode, std::u32string key1, std::u32string key2 = U"", int include = 0, int handle = 0) {
    InterceptOptions o;
    o.mode = mode;
    o.key1 = std::move(key1);
    o.key2 = std::move(key2);
    o.include = include;
    o.handle = handle;
    return o;
}

InterceptOptions lengths(int mode, std::u32string n1, std::u32string n2 = U"100") {
    InterceptOptions o;
    o.mode = mode;
    o.length1 = std::move(n1);
    o.length2 = std::move(n2);
    return o;
}

std::string show(std::u32string_view s) {
    std::string out;
    for (char32_t c : s)
        out += c == U'\n' ? std::string("\\n") : c < 0x80 ? std::string(1, char(c)) : "?";
    return out;
}

} // namespace

TEST(Intercept, KeywordCutTable) {
    // Text aaK1bbK2cc with keyword 1 K1 and keyword 2 K2; include: 0 含关键字, 1 不含, 2 仅含1, 3 仅含2.
    struct Case {
        int mode, include;
        std::u32string out;
    };
    const Case cases[] = {
        {1, 0, U"K1bbK2cc"}, {1, 2, U"K1bbK2cc"}, {1, 1, U"bbK2cc"}, {1, 3, U"bbK2cc"},
        {2, 0, U"aaK1bbK2"}, {2, 3, U"aaK1bbK2"}, {2, 1, U"aaK1bb"}, {2, 2, U"aaK1bb"},
        {3, 0, U"K1bbK2"},   {3, 1, U"bb"},       {3, 2, U"K1bb"},   {3, 3, U"bbK2"},
    };
    for (const auto& c : cases) {
        for (int handle = 0; handle < 4; ++handle) {
            const auto r = interceptText(U"aaK1bbK2cc", opts(c.mode, U"K1", U"K2", c.include, handle));
            EXPECT_EQ(r.text, c.out) << "mode " << c.mode << " include " << c.include << " handle " << handle;
            EXPECT_EQ(r.error, InterceptError::None);
        }
    }
}

TEST(Intercept, MatchHandlingWhenNothingMatches) {
    // Values 0 and 2 give the empty text, 1 and 3 the text unchanged (modes 1 to 4).
    for (int mode = 1; mode <= 4; ++mode) {
        for (int handle = 0; handle < 4; ++handle) {
            const auto r = interceptText(U"nothing here", opts(mode, U"K1", U"K2", 0, handle));
            EXPECT_EQ(r.text, handle % 2 ? U"nothing here" : U"") << "mode " << mode << " handle " << handle;
        }
    }
}

TEST(Intercept, BetweenKeywordsEdgeCases) {
    struct Case {
        const char* what;
        InterceptOptions o;
        std::u32string in, out;
    };
    const Case cases[] = {
        {"3: keyword 2 only before keyword 1", opts(3, U"K1", U"K2"), U"aaK2bbK1cc", U""},
        {"3: only keyword 2 matches", opts(3, U"K1", U"K2", 0, 0), U"aaK2bb", U"aaK2"},
        {"3: only keyword 2, half-match empty", opts(3, U"K1", U"K2", 0, 2), U"aaK2bb", U"aaK2"},
        {"3: only keyword 1 matches", opts(3, U"K1", U"K2", 1, 0), U"aaK1bb", U"bb"},
        {"4: repeated, trailing text dropped", opts(4, U"K1", U"K2", 1), U"aK1bK2cK1dK2e", U"b\nd"},
        {"4: keyword 1 beyond its piece", opts(4, U"K1", U"K2", 1), U"aK2bK1cK2", U"\nc"},
        {"4: keyword 2 never matches", opts(4, U"K1", U"K2", 1), U"aaK1bbcc", U"bbcc"},
        {"4: ^ sees each rest's start", opts(4, U"^K1", U"K2", 1), U"aK1K2K1bK2", U"aK1\nb"},
        {"4: look-behind sees each rest alone", opts(4, U"(?<!2)K1", U"K2", 1), U"aK2K1yK2", U"a\ny"},
        {"4: keyword 1 found once serves later pieces", opts(4, U"K1", U"K2", 1), U"K2aK2bK1cK2", U"\n\nc"},
        {"4: empty keyword 2 stops the walk", opts(4, U"K1", U"", 1), U"aK1b", U"b"},
        {"4: keyword 2 that can match empty", opts(4, U"K1", U"c|$", 0), U"aK1bc", U"K1bc"},
        {"4: optional keyword 2, no endless loop", opts(4, U"", U"x*", 0, 1), U"abc", U"abc"},
        {"1: empty keyword 1", opts(1, U""), U"abc", U"abc"},
        {"1: case is ignored", opts(1, U"abc"), U"xxABCyy", U"ABCyy"},
        {"1: ^ matches at line starts", opts(1, U"^b", U"", 1), U"ab\nbc", U"c"},
        {"1: dot does not cross a line feed", opts(1, U"a.b"), U"a\nb", U""},
        {"1: positions in code points", opts(1, U"章", U"", 1), U"第一章正文", U"正文"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(interceptText(c.in, c.o).text, c.out) << c.what;
}

TEST(Intercept, LinesWithAndWithoutKeyword) {
    struct Case {
        const char* what;
        InterceptOptions o;
        std::u32string in, out;
    };
    const Case cases[] = {
        {"5: each line once, in order", opts(5, U"K"), U"one K\ntwo\nK three K", U"one K\nK three K"},
        {"5: final line without a line feed", opts(5, U"K"), U"a\nbK", U"bK"},
        {"5: CR LF keeps its CR", opts(5, U"K"), U"K1\r\nx\r\n", U"K1\r"},
        {"5: match on a line feed takes the line it ends", opts(5, U"\\n"), U"a\nb", U"a"},
        {"5: match spanning lines takes its first line", opts(5, U"b\\nc"), U"ab\ncd\ne", U"ab"},
        {"5: no match", opts(5, U"zz"), U"a\nb", U""},
        {"5: empty keyword takes every line", opts(5, U""), U"a\nb\n", U"a\nb\n"},
        {"6: lines without keyword", opts(6, U"K"), U"one K\ntwo\nK three K", U"two"},
        {"6: empty keyword drops every line", opts(6, U""), U"a\nb", U""},
        {"6: ^ and $ apply to each line", opts(6, U"^b$"), U"b\nab\nb", U"ab"},
        {"6: other breaks become line feeds", opts(6, U"x"), U"a\r\nb\rc\u2028d\ve\n", U"a\nb\nc\nd\ne"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(interceptText(c.in, c.o).text, c.out) << c.what;
}

TEST(Intercept, LineLengths) {
    const std::u32string lines = U"abc\nabcde\nabcdefg";
    struct Case {
        InterceptOptions o;
        std::u32string out;
    };
    const Case cases[] = {
        {lengths(7, U"5"), U"abc"},     {lengths(8, U"5"), U"abcdefg"},
        {lengths(9, U"5"), U"abcde"},   {lengths(10, U"3", U"7"), U"abcde"},
        {lengths(10, U"5", U"6"), U""}, {lengths(9, U" +5 "), U"abcde"},
        {lengths(7, U"-1"), U""},       {lengths(8, U"99999999999999999999999"), U""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(interceptText(lines, c.o).text, c.out) << "mode " << c.o.mode << " " << show(c.o.length1);
    EXPECT_EQ(interceptText(U"一二三四五", lengths(9, U"5")).text, U"一二三四五");
    EXPECT_EQ(interceptText(U"", lengths(7, U"5")).text, U"");
}

TEST(Intercept, InvalidSettingsPassTheTextThroughAndSayWhich) {
    struct Case {
        InterceptOptions o;
        InterceptError error;
    };
    const Case cases[] = {
        {opts(1, U"("), InterceptError::Key1},           {opts(2, U"(", U"[z-a]"), InterceptError::Key2},
        {opts(3, U"ok", U"*"), InterceptError::Key2},    {opts(5, U"a{2,1}"), InterceptError::Key1},
        {lengths(7, U"abc"), InterceptError::Length1},   {lengths(10, U"5", U""), InterceptError::Length2},
        {lengths(9, U"5", U"zz"), InterceptError::None}, // mode 9 does not read length 2
        {opts(2, U"(", U"K"), InterceptError::None},     // mode 2 does not read keyword 1
    };
    for (const auto& c : cases) {
        const auto r = interceptText(U"aK\nbb", c.o);
        EXPECT_EQ(r.error, c.error) << "mode " << c.o.mode;
        if (c.error != InterceptError::None) EXPECT_EQ(r.text, U"aK\nbb");
    }
}

TEST(Intercept, KeywordCutPieces) {
    EXPECT_EQ(keyLenght(3, 0, 0), 0u);
    EXPECT_EQ(keyLenght(3, 0, 1), 3u);
    EXPECT_EQ(keyLenght(3, 1, 0), 3u);
    EXPECT_EQ(keyLenght(3, 1, 2), 0u);
    EXPECT_EQ(interceptMatchingKey(U"abcdef", KeyMatch{4, 1}, KeyMatch{1, 1}, 0, 0), U"");
    EXPECT_EQ(interceptMatchingKey(U"abcdef", std::nullopt, std::nullopt, 3, 0), U"abcdef");
    EXPECT_EQ(splitLines(U"a\n\nb\n").size(), 3u);
    EXPECT_TRUE(splitLines(U"").empty());
}
