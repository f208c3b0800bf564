// One capture's matching work is bounded: what would exceed it gives no value, and the caller
// learns that it happened.
#include "links/LinkExtractor.h"

#include "common/Utf.h"

#include <gtest/gtest.h>

using links::LinkRule;

TEST(ExtractionBudget, ARunawayKeywordGivesNoValueAndIsReported) {
    std::u32string text;
    for (int i = 0; i < 50; ++i)
        text += U"https://h.test/s/" + utf::toU32(std::to_string(i)) + U" " + std::u32string(30, U'码') + U"。\n";
    const LinkRule rule{U"规则", U"https://h.test/s/[0-9]+", U"", U"码+", U"码+", 0, 0, 0};
    links::ExtractStatus status;
    const auto hits = links::getHyperlinksInfo(text, rule, {}, &status);
    ASSERT_EQ(hits.size(), 50u); // the links themselves are cheap and all found
    for (const auto& h : hits) {
        EXPECT_EQ(h.code, U"");
        EXPECT_EQ(h.remark, U"");
    }
    EXPECT_TRUE(status.budgetExceeded);
    EXPECT_TRUE(links::getCompositeHits(text, {rule}).budgetExceeded);
}

TEST(ExtractionBudget, OrdinaryCapturesStayWithinIt) {
    const LinkRule rule{U"规则", U"https://h.test/s/[0-9]+", U"", U"提取码", U"解压密码", 0, 0, 0};
    links::ExtractStatus status;
    const auto hits = links::getHyperlinksInfo(U"https://h.test/s/1 提取码：ab12", rule, {}, &status);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].code, U"ab12");
    EXPECT_FALSE(status.budgetExceeded);
}

TEST(ExtractionBudget, ASpentBudgetTakesNothingMore) {
    const LinkRule rule{U"规则", U"https://h.test/s/[0-9]+", U"", U"提取码", U"", 0, 0, 0};
    links::ExtractHooks hooks;
    hooks.budget = std::chrono::nanoseconds::zero();
    links::ExtractStatus status;
    EXPECT_TRUE(links::getHyperlinksInfo(U"https://h.test/s/1 提取码：ab12", rule, hooks, &status).empty());
    EXPECT_TRUE(status.budgetExceeded);
    const auto composite = links::getCompositeHits(U"https://h.test/s/1", {rule}, hooks);
    EXPECT_TRUE(composite.hits.empty());
    EXPECT_TRUE(composite.budgetExceeded);
}
