// One capture in link mode as the window and the batch command both run it: the order of the
// caller's steps, the rule choices, and what comes back when a rule cannot be used.
#include "links/LinkCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using links::LinkCapture;
using links::LinkRule;
using links::RuleChoice;

const LinkRule kShare{U"分享", U"https://h.test/s/[0-9a-z]+", U"", U"提取码", U"", 0, 0, 0};
const LinkRule kBroken{U"坏规则", U"https://h.test/(", U"", U"", U"", 0, 0, 0};

std::vector<std::u32string> links(const LinkCapture& capture) {
    std::vector<std::u32string> out;
    for (const links::LinkHit& hit : capture.hits)
        out.push_back(hit.link);
    return out;
}

// The steps run in their order on the whole text (before, then the caller's own), and the steps
// after capture on each link; the blank lines are gone before extraction sees the text.
TEST(LinkCapture, StepsRunInOrderAroundExtraction) {
    std::vector<std::u32string> seen;
    links::LinkCaptureSteps steps;
    steps.before = [&](std::u32string&& t) {
        seen.push_back(U"before:" + t);
        return t + U"\n\n\nhttps://h.test/s/b2";
    };
    steps.prepare = [&](std::u32string&& t) {
        seen.push_back(U"prepare:" + t);
        return t;
    };
    steps.hooks.afterCapture = [&](std::u32string_view link) { return std::u32string(link) + U"#x"; };
    const LinkCapture capture =
        links::captureLinks(U"https://h.test/s/a1", RuleChoice::Composite, {kShare}, steps);
    EXPECT_EQ(capture.outcome, LinkCapture::Outcome::Extracted);
    EXPECT_EQ(seen, (std::vector<std::u32string>{U"before:https://h.test/s/a1",
                                                 U"prepare:https://h.test/s/a1\n\n\nhttps://h.test/s/b2"}));
    EXPECT_EQ(links(capture), (std::vector<std::u32string>{U"https://h.test/s/a1#x", U"https://h.test/s/b2#x"}));
}

TEST(LinkCapture, RuleChoices) {
    struct Case {
        const char* name;
        RuleChoice choice;
        std::vector<LinkRule> rules;
        LinkCapture::Outcome outcome;
        std::vector<std::u32string> links;
        std::vector<std::u32string> skipped;
        bool prepared; // the steps after the ones before capture ran
    };
    const std::u32string a = U"https://h.test/s/a1";
    const Case cases[] = {
        {"single rule", RuleChoice::Single, {kShare}, LinkCapture::Outcome::Extracted, {a}, {}, true},
        {"single rule that does not compile", RuleChoice::Single, {kBroken, kShare},
         LinkCapture::Outcome::InvalidRule, {}, {}, true},
        {"single rule without a pattern", RuleChoice::Single, {LinkRule{U"空"}}, LinkCapture::Outcome::InvalidRule,
         {}, {}, true},
        {"composite skips the one that does not compile", RuleChoice::Composite, {kBroken, kShare},
         LinkCapture::Outcome::Extracted, {a}, {U"坏规则"}, true},
        {"composite of no rules", RuleChoice::Composite, {}, LinkCapture::Outcome::Extracted, {}, {}, true},
        {"no rule chosen", RuleChoice::None, {kShare}, LinkCapture::Outcome::NoRule, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool before = false, prepared = false;
        links::LinkCaptureSteps steps;
        steps.before = [&](std::u32string&& t) {
            before = true;
            return t;
        };
        steps.prepare = [&](std::u32string&& t) {
            prepared = true;
            return t;
        };
        const LinkCapture capture = links::captureLinks(U"看这里 " + a + U" 提取码 ab12", c.choice, c.rules, steps);
        EXPECT_EQ(capture.outcome, c.outcome);
        EXPECT_EQ(links(capture), c.links);
        EXPECT_EQ(capture.skippedRules, c.skipped);
        EXPECT_TRUE(before); // the steps before capture run whatever the rules, as their faults are reported
        EXPECT_EQ(prepared, c.prepared);
    }
}

} // namespace
