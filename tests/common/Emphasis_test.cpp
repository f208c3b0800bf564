#include "common/Emphasis.h"
#include "common/TooltipGeometry.h"

#include <gtest/gtest.h>

using emphasis::Mode;
using emphasis::parseEmphasis;
using emphasis::Span;
using Spans = std::vector<Span>;

namespace {

struct Case {
    const char* name;
    std::u32string text;
    Mode mode;
    Spans expected;
};

class EmphasisCases : public ::testing::TestWithParam<Case> {};

TEST_P(EmphasisCases, CutsTextIntoTaggedPieces) {
    const Case& c = GetParam();
    EXPECT_EQ(parseEmphasis(c.text, c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Markup, EmphasisCases,
    ::testing::Values(
        Case{"RedWordInStatus",
             U"已对系统剪切板@1停止监听@1！",
             Mode::Status,
             {{U"已对系统剪切板", 0}, {U"停止监听", 1}, {U"！", 0}}},
        Case{"TwoColoursInTooltip",
             U"创建新的捕获任务\n将@2清除@2捕获到的@2数据@2",
             Mode::Tooltip,
             {{U"创建新的捕获任务\n将", 0}, {U"清除", 2}, {U"捕获到的", 0}, {U"数据", 2}}},
        Case{"SpanAcrossLineBreakInStatus", U"a@1b\nc@1d", Mode::Status, {{U"a", 0}, {U"b\nc", 1}, {U"d", 0}}},
        Case{"SpanAcrossLineBreakInTooltipStaysAsWritten", U"a@1b\nc@1d", Mode::Tooltip, {{U"a@1b\nc@1d", 0}}},
        Case{"LineBreakOnlyBreaksTheSpanItCrosses", U"@1x\n@1y@1", Mode::Tooltip, {{U"@1x\n", 0}, {U"y", 1}}},
        Case{"NestedMarkersArePartOfOuterRun", U"@2a@1b@2c@1d", Mode::Status, {{U"a@1b", 2}, {U"c@1d", 0}}},
        Case{"UnpairedMarkerStays", U"前@1后", Mode::Status, {{U"前@1后", 0}}},
        Case{"EmptyPairIsNoSpan", U"@1@1", Mode::Status, {{U"@1@1", 0}}},
        Case{"EmptyPairThenCloseMakesMarkerTheRun", U"@1@1@1", Mode::Status, {{U"@1", 1}}},
        Case{"DifferentMarkersDoNotPair", U"@1a@2", Mode::Status, {{U"@1a@2", 0}}},
        Case{"ShortestRunWins", U"@1a@1b@1", Mode::Status, {{U"a", 1}, {U"b@1", 0}}},
        Case{"AdjacentSpans", U"@1a@1@2b@2", Mode::Tooltip, {{U"a", 1}, {U"b", 2}}},
        Case{"EmptyText", U"", Mode::Status, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(EmphasisMarkers, StripAndCountSeeEveryMarkerPairedOrNot) {
    EXPECT_EQ(emphasis::stripMarkers(U"@1捕获@1当前@2x"), U"捕获当前x");
    EXPECT_EQ(emphasis::countMarkers(U"@1捕获@1当前@2x"), 3u);
    EXPECT_EQ(emphasis::countMarkers(U"@@1@3@"), 1u);
}

TEST(TextRealLen, CountsTwoOutsidePrintableAscii) {
    EXPECT_EQ(publicMethods::getTextRealLen(U"abc ~"), 5u);
    EXPECT_EQ(publicMethods::getTextRealLen(U"捕获，"), 6u);
    EXPECT_EQ(publicMethods::getTextRealLen(U"\t\x7f"), 4u);
    EXPECT_EQ(publicMethods::getTextRealLen(U""), 0u);
}

TEST(TooltipGeometry, OneLineWithMarkers) {
    // 10 Chinese characters (20 units) and two markers.
    EXPECT_EQ(tooltip::tipSize(U"@1捕获@1当前剪切板中数据"), (tooltip::Size{129, 17}));
}

TEST(TooltipGeometry, ThreeAsciiLinesWithoutMarkers) {
    EXPECT_EQ(tooltip::tipSize(U"abc\n0123456789\nxy"), (tooltip::Size{65, 41}));
}

TEST(TooltipGeometry, FinalLineBreakAddsNoLineButEmptyInnerLinesCount) {
    EXPECT_EQ(tooltip::getTextInfo(U"ab\n").lines, 1u);
    EXPECT_EQ(tooltip::getTextInfo(U"ab\n\ncd").lines, 3u);
    const tooltip::TextInfo info = tooltip::getTextInfo(U"@1a@1\n@2bbbb");
    EXPECT_EQ(info.maxLen, 4u);
    EXPECT_EQ(info.markers, 3u);
}

TEST(TooltipGeometry, WrapLinesBreaksWhereALineWouldGrowPastItsUnits) {
    struct Case {
        std::u32string_view text;
        size_t units;
        std::u32string_view wrapped;
    };
    const Case cases[] = {
        {U"abcdef", 4, U"abcd\nef"},
        {U"中文中文", 5, U"中文\n中文"}, // a Chinese character never splits across the limit
        {U"ab中", 3, U"ab\n中"},
        {U"ab\ncdefg", 3, U"ab\ncde\nfg"}, // existing breaks restart the count
        {U"abc", 3, U"abc"},
        {U"中", 1, U"中"}, // a character wider than the limit still stands on its own line
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooltip::wrapLines(c.text, c.units), c.wrapped) << c.units;
}

} // namespace
