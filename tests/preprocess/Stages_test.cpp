#include "common/constant.h"
#include "preprocess/Histories.h"
#include "preprocess/StageRunner.h"
#include "preprocess/Stages.h"

#include <gtest/gtest.h>

#include <string>

using namespace preprocess;

namespace {

StageSettings filterOn(std::u32string code, int mode, int stage = STAGE_BEFORE) {
    StageSettings s;
    s.filterStage = stage;
    s.filterCode = std::move(code);
    s.filterMode = mode;
    return s;
}

StageSettings replaceOn(std::u32string find, std::u32string repl, int regular, int caseFlag) {
    StageSettings s;
    s.replaceStage = STAGE_BEFORE;
    s.findText = std::move(find);
    s.replaceText = std::move(repl);
    s.regular = regular;
    s.caseSensitive = caseFlag;
    return s;
}

std::u32string u32(int n) {
    const std::string s = std::to_string(n);
    return std::u32string(s.begin(), s.end());
}

} // namespace

TEST(Filter, ModesAndFixedEntries) {
    struct Case {
        StageSettings settings;
        std::u32string in, out;
    } const cases[] = {
        {filterOn(U"", 0), U"a汉，", U"a汉，"},   // empty box: unchanged
        {filterOn(U"ab", 1), U"a1b2ab", U"12"},   // 并列: every run of a and b
        {filterOn(U"ab", 0), U"a1b2ab", U"a1b2"}, // 组合: the sequence ab only
        {filterOn(U"xx|yy", 0), U"axxbyyc xy", U"abc xy"},
        {filterOn(U"AB", 1), U"abAB", U"ab"},     // case-sensitive
        {filterOn(U"^#", 0), U"#a\n#b", U"a\nb"}, // multi-line
        {filterOn(U"过滤汉字", 0), U"汉a，,", U"a，,"},
        {filterOn(U"过滤中文字符", 1), U"汉，a。,", U"汉a,"},
        {filterOn(U"过滤汉字及中文字符", 0), U"汉，a。,\u3000", U"a,"},
        {filterOn(U"ab", 1, STAGE_OFF), U"ab", U"ab"},
        {filterOn(U"ab", 1, STAGE_AFTER), U"abc", U"c"}, // acts whatever the stage
    };
    for (const Case& c : cases)
        EXPECT_EQ(filterText(c.in, c.settings), c.out);
}

TEST(Filter, InvalidPatternIsSkippedAndReported) {
    unsigned faults = 0;
    EXPECT_EQ(filterText(U"a(b", filterOn(U"(", 0), &faults), U"a(b");
    EXPECT_EQ(faults, unsigned(FAULT_FILTER_PATTERN));
    const StageOutcome out = baseSetupChange(U"a(b", STAGE_BEFORE, filterOn(U"(", 0));
    EXPECT_EQ(out.text, U"a(b");
    EXPECT_EQ(out.faults, unsigned(FAULT_FILTER_PATTERN));
    EXPECT_EQ(StageRunner(filterOn(U"(", 0)).faults(), unsigned(FAULT_FILTER_PATTERN));
    // The same fragment is fine in the other mode.
    EXPECT_EQ(baseSetupChange(U"a(b", STAGE_BEFORE, filterOn(U"(", 1)).text, U"ab");
}

TEST(Replace, LiteralAndRegex) {
    struct Case {
        StageSettings settings;
        std::u32string in, out;
    } const cases[] = {
        {replaceOn(U"ABC", U"x", 0, 0), U"abc-Abc-ABC", U"x-x-x"},
        {replaceOn(U"ABC", U"x", 0, 1), U"abc-Abc-ABC", U"abc-Abc-x"},
        {replaceOn(U"(\\d+)x", U"\\1*", 1, 0), U"2x 3X", U"2* 3*"},
        {replaceOn(U"(\\d+)x", U"\\1*", 1, 1), U"2x 3X", U"2* 3X"},
        {replaceOn(U"a.c", U"\\1", 0, 0), U"abc a.c", U"abc \\1"}, // literal: nothing is a pattern
        {replaceOn(U"^-", U"", 1, 0), U"-a\n-b", U"a\nb"},
        {replaceOn(U"", U"x", 1, 0), U"abc", U"abc"},
        {replaceOn(U"广告", U"", 0, 0), U"正文广告正文", U"正文正文"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceText(c.in, c.settings), c.out);
}

TEST(Replace, BadPatternOrTemplateIsSkippedAndReported) {
    struct Case {
        StageSettings settings;
        unsigned fault;
    } const cases[] = {
        {replaceOn(U"(a", U"x", 1, 0), FAULT_FIND_PATTERN},
        {replaceOn(U"(a)", U"\\2", 1, 0), FAULT_REPLACE_TEMPLATE},
        {replaceOn(U"a", U"\\g<name>", 1, 0), FAULT_REPLACE_TEMPLATE},
    };
    for (const Case& c : cases) {
        const StageOutcome out = baseSetupChange(U"aaa", STAGE_BEFORE, c.settings);
        EXPECT_EQ(out.text, U"aaa");
        EXPECT_EQ(out.faults, c.fault);
    }
    // The same boxes with regex off are plain text and work.
    EXPECT_EQ(baseSetupChange(U"(a)", STAGE_BEFORE, replaceOn(U"(a", U"x", 0, 0)).text, U"x)");
}

TEST(IgnoreCaseReplace, KeepsTheCaseOfUnmatchedText) {
    EXPECT_EQ(ignoreCaseReplace(U"ab", U"-", U"xAbYaBz", 0), U"x-Y-z");
    EXPECT_EQ(ignoreCaseReplace(U"aa", U"b", U"aaa", 1), U"ba"); // non-overlapping, from the left
    EXPECT_EQ(ignoreCaseReplace(U"ÄÖ", U"x", U"äöÄÖ", 0), U"xx");
    EXPECT_EQ(ignoreCaseReplace(U"", U"x", U"abc", 0), U"abc");
    // Lower-casing keeps lengths, so offsets stay aligned (U+0130 lowers to two characters elsewhere).
    EXPECT_EQ(ignoreCaseReplace(U"b", U"x", U"\u0130b\u0130", 0), U"\u0130x\u0130");
}

TEST(Stages, EachStepRunsOnlyAtItsStage) {
    StageSettings s = filterOn(U"ab", 1, STAGE_BEFORE);
    s.convertStage = STAGE_AFTER;
    s.convertChoice = 0;
    const std::u32string clip = U"ａb１a";
    // Before capture the text is filtered, not converted; after capture it is converted only.
    EXPECT_EQ(baseSetupChange(clip, STAGE_BEFORE, s).text, U"ａ１");
    EXPECT_EQ(baseSetupChange(clip, STAGE_AFTER, s).text, U"ab1a");
    EXPECT_EQ(baseSetupChange(clip, STAGE_OFF, s).text, clip);

    // Filter, conversion and replace in that order, each on the one before.
    StageSettings all = replaceOn(U"&amp;", U"[and]", 0, 0);
    all.filterStage = STAGE_BEFORE;
    all.filterCode = U"x";
    all.convertStage = STAGE_BEFORE;
    all.convertChoice = 9;
    EXPECT_EQ(baseSetupChange(U"a&xb", STAGE_BEFORE, all).text, U"a[and]b");
    all.replaceStage = STAGE_OFF;
    EXPECT_EQ(baseSetupChange(U"a&b", STAGE_BEFORE, all).text, U"a&amp;b"); // converted once only
}

TEST(Stages, ConversionChoices) {
    EXPECT_EQ(convertByChoice(U"ＡＢｃ１２", 1), U"ABc１２");
    EXPECT_EQ(convertByChoice(U"ＡＢｃ１２", 0), U"ABc12");
    EXPECT_EQ(convertByChoice(U"Ａ１", 2), U"Ａ1");
    EXPECT_EQ(convertByChoice(U"Ａ１！", 3), U"A1！");
    EXPECT_EQ(convertByChoice(U"￥。＆", 4), U"￥。&");
    EXPECT_EQ(convertByChoice(U"\u3000（", 5), U" (");
    EXPECT_EQ(convertByChoice(U"\u3000，", 6), U" ,");
    EXPECT_EQ(convertByChoice(U"a b\n", 7), U"ａ\u3000ｂ\n");
    EXPECT_EQ(convertByChoice(U"(x)", 8), U"（x）");
    EXPECT_EQ(convertByChoice(U"a&b", 9), U"a&amp;b");
    EXPECT_EQ(convertByChoice(U"a&b", 10), U"a&#38;b");
    EXPECT_EQ(convertByChoice(U"&lt;", 11), U"<");
    EXPECT_EQ(convertByChoice(U"头发", 12), U"頭髮");
    EXPECT_EQ(convertByChoice(U"頭髮", 13), U"头发");
    EXPECT_EQ(convertByChoice(U"ａ", 14), U"ａ");
}

TEST(TextHelpers, UnchineseAndIsChinese) {
    EXPECT_EQ(getUnchinese(U"汉a，b。龥\u9FA6"), U"a，b。\u9FA6");
    EXPECT_EQ(getUnchinese(U"汉a，b。", 1), U"ab");
    EXPECT_EQ(getUnchinese(U"汉a，b。,", 2), U"汉ab,");
    EXPECT_TRUE(isChinese(U'汉'));
    EXPECT_TRUE(isChinese(U'\t'));
    EXPECT_TRUE(isChinese(0x7F));
    EXPECT_FALSE(isChinese(U' '));
    EXPECT_FALSE(isChinese(U'~'));
}

TEST(Histories, FilterHistoryCapsAndSkipsExistingEntries) {
    FilterHistory h;
    for (int i = 1; i <= 16; ++i)
        EXPECT_TRUE(reorderFilgers(h, u32(i), i % 2));
    ASSERT_EQ(h.codes.size(), 15u);
    ASSERT_EQ(h.modes.size(), 15u);
    EXPECT_EQ(h.codes.front(), U"16");
    EXPECT_EQ(h.modes.front(), 0);
    EXPECT_EQ(h.codes.back(), U"2");
    // An existing entry, fixed or remembered, is not recorded again and does not move.
    EXPECT_FALSE(reorderFilgers(h, U"5", 0));
    EXPECT_FALSE(reorderFilgers(h, U"过滤中文字符", 0));
    EXPECT_EQ(h.codes.front(), U"16");
    EXPECT_EQ(h.codes.size(), 15u);
    // An empty box is recorded once, like any text.
    EXPECT_TRUE(reorderFilgers(h, U"", 1));
    EXPECT_FALSE(reorderFilgers(h, U"", 0));
    EXPECT_EQ(h.codes.front(), U"");
    EXPECT_EQ(h.codes.size(), 15u);
}

TEST(Histories, FindHistoryMovesReusedEntryToTheFront) {
    FindHistory h;
    for (int i = 1; i <= 16; ++i)
        reorderFindes(h, U"f" + u32(i), U"r" + u32(i), 0, 0);
    ASSERT_EQ(h.finds.size(), 15u);
    EXPECT_EQ(h.finds.front(), U"f16");
    EXPECT_EQ(h.finds.back(), U"f2");
    EXPECT_EQ(h.replaces.size(), 15u);
    EXPECT_EQ(h.regs.size(), 15u);
    EXPECT_EQ(h.cases.size(), 15u);

    // The fifth entry re-used with a new replacement and flags.
    const std::u32string fifth = h.finds[4];
    reorderFindes(h, fifth, U"new", 1, 1);
    ASSERT_EQ(h.finds.size(), 15u);
    EXPECT_EQ(h.finds[0], fifth);
    EXPECT_EQ(h.replaces[0], U"new");
    EXPECT_EQ(h.regs[0], 1);
    EXPECT_EQ(h.cases[0], 1);
    EXPECT_EQ(std::count(h.finds.begin(), h.finds.end(), fifth), 1);
    EXPECT_EQ(h.finds[1], U"f16");
    EXPECT_EQ(h.finds.back(), U"f2"); // nothing dropped: the count did not grow
}
