// Captures reuse the compiled patterns of the rules they apply; a rule that changed in any way
// must give what it gives now, never what its earlier form gave.
#include "links/LinkExtractor.h"

#include "common/Utf.h"

#include <gtest/gtest.h>

namespace {

using links::LinkRule;

const std::u32string kText = U"标题\n"
                             U"https://h.test/s/1aa 提取码：ab12\n"
                             U"o.test/s/2bb 密码：cd34\n"
                             U"见 /s/3cc";

LinkRule base() {
    return {U"规则", U"https://h.test/s/*", U"", U"提取码", U"", 2, 2, 0};
}

// Each hit as one line: position, link, code, remark and rule name.
std::vector<std::string> rows(const std::vector<links::LinkHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits)
        out.push_back(std::to_string(h.position) + " " + utf::toU8(h.link) + " [" + utf::toU8(h.code) + "] [" +
                      utf::toU8(h.remark) + "] " + utf::toU8(h.ruleName));
    return out;
}

std::vector<std::string> composite(const std::vector<LinkRule>& rules) {
    return rows(links::getCompositeHits(kText, rules).hits);
}

struct Change {
    const char* what;
    void (*apply)(LinkRule&);
    std::vector<std::string> want;
};

} // namespace

TEST(RuleReuse, AChangedRuleIsNeverServedFromItsEarlierForm) {
    const std::vector<std::string> before{"3 https://h.test/s/1aa [ab12] [] 规则"};
    const Change changes[] = {
        {"expression", [](LinkRule& r) { r.expression = U"o.test/s/*"; }, {"33 o.test/s/2bb [] [] 规则"}},
        {"domain added: bare links completed, other hosts dropped",
         [](LinkRule& r) {
             r.expression = U"/s/*";
             r.domain = U"https://h.test";
         },
         {"3 https://h.test/s/1aa [ab12] [] 规则", "56 https://h.test/s/3cc [] [] 规则"}},
        {"domain's host changed",
         [](LinkRule& r) {
             r.expression = U"/s/*";
             r.domain = U"https://o.test";
         },
         {"33 https://o.test/s/2bb [] [] 规则", "56 https://o.test/s/3cc [] [] 规则"}},
        {"domain's scheme changed",
         [](LinkRule& r) {
             r.expression = U"/s/*";
             r.domain = U"http://h.test";
         },
         {"11 http://h.test/s/1aa [ab12] [] 规则", "56 http://h.test/s/3cc [] [] 规则"}},
        {"expression no longer compiles", [](LinkRule& r) { r.expression = U"https://h.test/s/(*"; }, {}},
        {"keywords", [](LinkRule& r) { r.extraction = U"密码"; }, {"3 https://h.test/s/1aa [cd34] [] 规则"}},
        {"password keywords",
         [](LinkRule& r) { r.password = U"密码"; },
         {"3 https://h.test/s/1aa [ab12] [解压密码：cd34] 规则"}},
        {"name", [](LinkRule& r) { r.name = U"新名"; }, {"3 https://h.test/s/1aa [ab12] [] 新名"}},
        {"remark mode", [](LinkRule& r) { r.remarks = 1; }, {"3 https://h.test/s/1aa [ab12] [标题] 规则"}},
    };
    for (const Change& c : changes) {
        // The earlier form is applied first, so its compilation is the one there to be reused.
        ASSERT_EQ(composite({base()}), before) << c.what;
        LinkRule changed = base();
        c.apply(changed);
        EXPECT_EQ(composite({changed}), c.want) << c.what;
        EXPECT_EQ(rows(links::getHyperlinksInfo(kText, changed)), c.want) << c.what;
        // And back: the earlier form gives its own hits again.
        EXPECT_EQ(composite({base()}), before) << c.what;
    }
}

TEST(RuleReuse, RulesSharingAnExpressionKeepTheirOwnDomains) {
    // One expression, two domains: each rule completes and checks hosts by its own.
    LinkRule h = base();
    h.expression = U"/s/*";
    h.domain = U"https://h.test";
    h.name = U"h";
    LinkRule o = h;
    o.domain = U"https://o.test";
    o.name = U"o";
    EXPECT_EQ(composite({h, o}),
              (std::vector<std::string>{"3 https://h.test/s/1aa [ab12] [] h", "33 https://o.test/s/2bb [] [] o",
                                        "56 https://h.test/s/3cc [] [] h", "56 https://o.test/s/3cc [] [] o"}));
}
