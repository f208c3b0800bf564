#include "settings/ReadmeMarkup.h"

#include <gtest/gtest.h>

using namespace readmeText;

namespace {

bool knownName(std::u32string_view name) {
    return name == U"red" || name == U"black" || name == U"blue";
}

Markup runsOf(std::u32string_view text) {
    return readmeRuns(text, knownName);
}

/// The single element run of a one-element text.
readmeText::Run element(std::u32string_view text) {
    const Markup markup = runsOf(text);
    EXPECT_EQ(markup.runs.size(), 1u);
    return markup.runs.empty() ? readmeText::Run{} : markup.runs.front();
}

} // namespace

TEST(ReadmeMarkup, SizeIsAWholeNumberLimitedToFourToFifty) {
    const std::pair<std::u32string, int> cases[] = {{U"80", 50}, {U"2", 4},     {U"-3", 4},          {U"50", 50},
                                                    {U"4", 4},   {U" 20 ", 20}, {U"99999999999", 50}};
    for (const auto& [size, expected] : cases) {
        const readmeText::Run run = element(U"<p size=\"" + size + U"\">x</p>");
        EXPECT_TRUE(run.formatted);
        EXPECT_EQ(run.size, expected);
    }
}

TEST(ReadmeMarkup, BadSizeOrColourLeavesTheTextUnformattedWithADiagnostic) {
    const std::pair<std::u32string, std::string> cases[] = {
        {U"<p size=\"big\" color=\"red\">x</p>", "颜色设置出错：red"},
        {U"<p size=\"12.5\">x</p>", "颜色设置出错：black"},
        {U"<p color=\"#fff\">x</p>", "颜色设置出错：#fff"},
        {U"<p color=\"#12345g\">x</p>", "颜色设置出错：#12345g"},
        {U"<p color=\"nocolour\">x</p>", "颜色设置出错：nocolour"},
        {U"<p color=\"\">x</p>", "颜色设置出错："},
    };
    for (const auto& [text, diagnostic] : cases) {
        const Markup markup = runsOf(text + U"<b>next</b>");
        ASSERT_EQ(markup.runs.size(), 2u);
        EXPECT_FALSE(markup.runs[0].formatted);
        EXPECT_EQ(markup.runs[0].text, U"x");
        EXPECT_TRUE(markup.runs[1].formatted); // reading goes on with the next node
        EXPECT_EQ(markup.diagnostics, std::vector<std::string>{diagnostic});
    }
    EXPECT_TRUE(element(U"<p color=\"#12abEF\">x</p>").formatted);
    EXPECT_EQ(element(U"<p color=\"blue\">x</p>").color, U"blue");
}

TEST(ReadmeMarkup, AnyNonEmptyBoldValueMakesTheTextBold) {
    EXPECT_TRUE(element(U"<p bold=\"0\">x</p>").bold);
    EXPECT_TRUE(element(U"<p bold=\"no\">x</p>").bold);
    EXPECT_FALSE(element(U"<p bold=\"\">x</p>").bold);
    EXPECT_FALSE(element(U"<p>x</p>").bold);
}

TEST(ReadmeMarkup, ElementWithoutAttributesUsesTheDefaults) {
    const readmeText::Run run = element(U"<p>hi</p>");
    EXPECT_TRUE(run.formatted);
    EXPECT_EQ(run.family, U"宋体");
    EXPECT_EQ(run.size, 12);
    EXPECT_EQ(run.color, U"black");
    EXPECT_FALSE(run.bold);
    EXPECT_EQ(element(U"<span name=\"幼圆\" size=\"30\" style=\"x\">y</span>").family, U"幼圆");
}

TEST(ReadmeMarkup, TopLevelNodesInOrderWithTextBetweenUnformatted) {
    const Markup markup = runsOf(U"intro\n<b size=\"20\">outer <i size=\"40\" color=\"red\">inner</i> end</b>\n"
                                 U"<!-- hidden --><p>last</p> tail");
    ASSERT_EQ(markup.runs.size(), 5u);
    EXPECT_EQ(markup.runs[0].text, U"intro\n");
    EXPECT_FALSE(markup.runs[0].formatted);
    EXPECT_EQ(markup.runs[1].text, U"outer inner end"); // inner tags and their attributes dropped
    EXPECT_EQ(markup.runs[1].size, 20);
    EXPECT_EQ(markup.runs[1].color, U"black");
    EXPECT_EQ(markup.runs[1].node, 2);
    EXPECT_EQ(markup.runs[2].text, U"\n");
    EXPECT_EQ(markup.runs[3].text, U"last");
    EXPECT_EQ(markup.runs[3].node, 5); // the comment counts, but is not shown
    EXPECT_EQ(markup.runs[4].text, U" tail");
    EXPECT_FALSE(markup.runs[4].formatted);
    EXPECT_TRUE(markup.diagnostics.empty());
}

TEST(ReadmeMarkup, CharacterReferencesAndUnclosedElementsAreTolerated) {
    const Markup markup = runsOf(U"a &amp; b<p size=\"14\">open to the end");
    ASSERT_EQ(markup.runs.size(), 2u);
    EXPECT_EQ(markup.runs[0].text, U"a & b");
    EXPECT_EQ(markup.runs[1].text, U"open to the end");
    EXPECT_EQ(markup.runs[1].size, 14);
}
