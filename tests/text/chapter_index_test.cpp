#include "text/ChapterIndex.h"
#include "text/ChineseNumerals.h"
#include "text/DecimalText.h"

#include <gtest/gtest.h>

using namespace text;
using publicMethods::convertDigit2Chinese;

TEST(ChineseNumerals, OrdinaryForms) {
    const std::pair<std::u32string, std::u32string> cases[] = {
        {U"0", U"零"},
        {U"1", U"一"},
        {U"10", U"一十"},
        {U"11", U"一十一"},
        {U"19", U"一十九"},
        {U"20", U"二十"},
        {U"99", U"九十九"},
        {U"100", U"一百"},
        {U"101", U"一百零一"},
        {U"110", U"一百一十"},
        {U"1000", U"一千"},
        {U"1001", U"一千零一"},
        {U"1010", U"一千零一十"},
        {U"1100", U"一千一百"},
        {U"9999", U"九千九百九十九"},
        {U"10000", U"一万"},
        {U"10001", U"一万零一"},
        {U"10010", U"一万零一十"},
        {U"10100", U"一万零一百"},
        {U"11000", U"一万一千"},
        {U"12345", U"一万二千三百四十五"},
        {U"100000", U"一十万"},
        {U"110000", U"一十一万"},
        {U"1000000", U"一百万"},
        // whole groups of zeros between non-zero groups
        {U"100000000", U"一亿"},
        {U"100000001", U"一亿零一"},
        {U"100010000", U"一亿零一万"},
        {U"101000000", U"一亿零一百万"},
        {U"110000000", U"一亿一千万"},
        {U"1000000000001", U"一兆零一"},
        {U"9999999999999999", U"九千九百九十九兆九千九百九十九亿九千九百九十九万九千九百九十九"},
        // outside the numerals
        {U"-12", U"负一十二"},
        {U"-0", U"零"},
        {U"007", U"七"},
        {U"12345678901234567", U"12345678901234567"},
        {U"12a", U"12a"},
        {U"", U""},
    };
    for (const auto& [digits, numeral] : cases)
        EXPECT_EQ(convertDigit2Chinese(digits), numeral) << std::string(digits.begin(), digits.end());
}

TEST(ChineseNumerals, FinancialForms) {
    EXPECT_EQ(convertDigit2Chinese(U"101", 0), U"壹佰零壹");
    EXPECT_EQ(convertDigit2Chinese(U"1234", 0), U"壹仟贰佰叁拾肆");
    EXPECT_EQ(convertDigit2Chinese(U"12", 0), U"壹拾贰");
    EXPECT_EQ(convertDigit2Chinese(U"100000001", 0), U"壹亿零壹");
    EXPECT_EQ(convertDigit2Chinese(U"0", 0), U"零");
}

TEST(ChapterIndex, MarkersAndListEntries) {
    EXPECT_TRUE(isCorrectIndexFormat(U"第1章"));
    EXPECT_TRUE(isCorrectIndexFormat(U"(一)、"));
    EXPECT_TRUE(isCorrectIndexFormat(U"壹"));
    EXPECT_TRUE(isCorrectIndexFormat(U"１"));
    EXPECT_FALSE(isCorrectIndexFormat(U"第二章"));
    EXPECT_FALSE(isCorrectIndexFormat(U"无序号"));

    // The entries of the list for the number 12 (start 1, eleven captures in the box).
    const std::pair<std::u32string, std::u32string> entries[] = {
        {U"第1章", U"第12章"},
        {U"第一章", U"第一十二章"},
        {U"第壹章", U"第壹拾贰章"},
        {U"第１章", U"第１２章"},
        {U"1.", U"12."},
        {U"一、", U"一十二、"},
        {U"(一)、", U"(一十二)、"},
        {U"1) .", U"12) ."},
        {U"第1卷第一章", U"第12卷第一十二章"},
        {U"1-1", U"12-12"},
    };
    for (const auto& [style, out] : entries)
        EXPECT_EQ(getCurrentIndexText(style, U"1", 11), out);
}

TEST(ChapterIndex, StartNumberAndCounter) {
    struct Case {
        std::u32string style, start;
        int counter;
        std::u32string out;
    };
    const Case cases[] = {
        {U"第1章", U"1", 0, U"第1章"},
        {U"第1章", U"1", 2, U"第3章"},
        {U"第一章", U"0", 0, U"第零章"},
        {U"第一章", U"0", 1, U"第一章"},
        {U"第壹章", U"9", 0, U"第玖章"},
        {U"第壹章", U"9", 1, U"第壹拾章"},
        {U"第壹章", U"9", 2, U"第壹拾壹章"},
        {U"第１章", U"10", 0, U"第１０章"},
        {U"第1章", U"abc", 0, U"第1章"},
        {U"第1章", U"", 4, U"第5章"},
        {U"第1章", U" 7 ", 0, U"第7章"},
        {U"1\\n", U"1", 0, U"1\n"},
        {U"第1章", U"-3", 1, U"第-2章"},
        {U"第一章", U"-3", 1, U"第负二章"},
        {U"１", U"-3", 0, U"－３"},
        {U"一", U"-1", 1, U"零"},
        {U"第一章", U"99999999999999999", 0, U"第99999999999999999章"},
        {U"第1章", U"99999999999999999999", 1, U"第100000000000000000000章"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getCurrentIndexText(c.style, c.start, c.counter), c.out)
            << std::string(c.start.begin(), c.start.end()) << " + " << c.counter;
}

TEST(ChapterIndex, NumberGoesInFrontOfTheText) {
    IndexOptions o;
    o.style = U"第1章";
    EXPECT_EQ(applyChapterIndex(U"text", o), U"第1章text");
    EXPECT_EQ(applyChapterIndex(U"", o), U"第1章");
    o.lineBreak = true;
    EXPECT_EQ(applyChapterIndex(U"text", o), U"第1章\ntext");
    o.style = U"第1章\\n"; // a typed \n already breaks the line
    EXPECT_EQ(applyChapterIndex(U"text", o), U"第1章\ntext");
    o.style = U"无序号";
    EXPECT_EQ(applyChapterIndex(U"text", o), U"text");
    o.style = U"第二章"; // no marker: no number
    EXPECT_EQ(applyChapterIndex(U"text", o), U"text");
}

TEST(DecimalText, ParsesTypedNumbers) {
    EXPECT_EQ(parseInteger(U" -12 "), -12);
    EXPECT_EQ(parseInteger(U"+0"), 0);
    EXPECT_EQ(parseInteger(U"\u3000５０"), 50);
    EXPECT_FALSE(parseInteger(U"1 2").has_value());
    EXPECT_FALSE(parseInteger(U"-").has_value());
    EXPECT_FALSE(parseInteger(U"1.5").has_value());
    EXPECT_EQ(parseInteger(U"99999999999999999999"), std::numeric_limits<long long>::max());
    EXPECT_EQ(addDecimal(*parseDecimal(U"-5"), 5).digits, U"0");
    EXPECT_FALSE(addDecimal(*parseDecimal(U"-5"), 5).negative);
    EXPECT_EQ(addDecimal(*parseDecimal(U"999"), 1).digits, U"1000");
}
