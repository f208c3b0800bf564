// A code belongs to the link it is written beside: the windows around a link end at every other
// link of the text, whatever rule finds it.
#include "links/LinkExtractor.h"
#include "links/PresetRules.h"

#include "common/Utf.h"

#include <gtest/gtest.h>

using links::LinkRule;

namespace {

LinkRule preset(std::u32string_view name) {
    for (const auto& p : links::presetRules())
        if (p.rule.name == name) return p.rule;
    throw std::runtime_error("no preset " + utf::toU8(name));
}

std::vector<LinkRule> allPresets() {
    std::vector<LinkRule> rules;
    for (const auto& p : links::presetRules())
        rules.push_back(p.rule);
    return rules;
}

// link → code for every hit; hits of several rules for one link must agree.
std::map<std::string, std::string> codes(const std::vector<links::LinkHit>& hits) {
    std::map<std::string, std::string> out;
    for (const auto& h : hits) {
        const std::string link = utf::toU8(h.link);
        const std::string code = utf::toU8(h.code);
        auto [it, fresh] = out.emplace(link, code);
        EXPECT_TRUE(fresh || it->second == code) << link << ": " << it->second << " vs " << code;
    }
    return out;
}

using Codes = std::map<std::string, std::string>;

} // namespace

TEST(NeighbourCodes, SingleRuleNeverTakesAnotherLinksCode) {
    const std::u32string text = U"阿里云盘：https://www.aliyundrive.com/s/Xy9Zq8WvU7t 提取码: 7hk3\n"
                                U"链接: https://pan.baidu.com/s/1QrStUvWxYz123 密码: qw9e";
    EXPECT_EQ(codes(links::getHyperlinksInfo(text, preset(U"百度网盘"))),
              (Codes{{"https://pan.baidu.com/s/1QrStUvWxYz123", "qw9e"}}));
    // A stored rule without "密码" finds no code of its own, and still not the Aliyun link's.
    LinkRule old = preset(U"百度网盘");
    old.extraction = U"提取码|提取密码|访问码|分享码";
    EXPECT_EQ(codes(links::getHyperlinksInfo(text, old)), (Codes{{"https://pan.baidu.com/s/1QrStUvWxYz123", ""}}));
}

TEST(NeighbourCodes, CompositeRulesSeeEachOthersLinks) {
    const std::u32string text = U"夸克：https://pan.quark.cn/s/7c6d5e4f3a2b\n"
                                U"百度：https://pan.baidu.com/s/1Rt5Yu7Io9Pa2Sd4Fg6Hj8K 提取码：h5j6";
    for (const auto& rules : {std::vector<LinkRule>{preset(U"夸克网盘"), preset(U"百度网盘")}, allPresets()}) {
        const auto result = links::getCompositeHits(text, rules);
        const Codes got = codes(result.hits);
        EXPECT_EQ(got.at("https://pan.quark.cn/s/7c6d5e4f3a2b"), "");
        EXPECT_EQ(got.at("https://pan.baidu.com/s/1Rt5Yu7Io9Pa2Sd4Fg6Hj8K"), "h5j6");
        EXPECT_FALSE(result.budgetExceeded);
    }
}

TEST(NeighbourCodes, EveryRuleAgreesOnEachLinksCode) {
    const std::u32string text = U"下载地址：pan.baidu.com/s/1Qw7Er9Ty 密码：p4k2\n"
                                U"[百度网盘](https://pan.baidu.com/s/1ZxCvBnM5aSdF?pwd=m8n3)";
    const auto result = links::getCompositeHits(text, allPresets());
    const Codes got = codes(result.hits);
    EXPECT_EQ(got, (Codes{{"https://pan.baidu.com/s/1Qw7Er9Ty", "p4k2"},
                          {"https://pan.baidu.com/s/1ZxCvBnM5aSdF?pwd=m8n3", "m8n3"}}));
    size_t second = 0;
    for (const auto& h : result.hits)
        second += h.link == U"https://pan.baidu.com/s/1ZxCvBnM5aSdF?pwd=m8n3";
    EXPECT_EQ(second, 2u) << "百度网盘 and 网址链接 both find the second link";
}

TEST(NeighbourCodes, WindowsStopAtLinksNoRuleFinds) {
    // Each case: rule keywords and position, text, the code the h.test link must get.
    const LinkRule base{U"规则", U"https://h.test/s/[0-9a-z]+", U"", U"提取码|密码", U"解压密码", 0, 0, 0};
    struct Case {
        const char* what;
        int locat;
        std::u32string text;
        std::u32string code;
    } cases[] = {
        {"自动: the code after a foreign link is that link's", 0,
         U"https://other.test/x 提取码：aaaa\nhttps://h.test/s/1", U""},
        {"自动: a magnet link in between", 0, U"提取码：aaaa magnet:?xt=urn:btih:abc https://h.test/s/1", U""},
        {"链接后: stops at the next foreign link", 2, U"https://h.test/s/1\nhttps://other.test/y 提取码：bbbb", U""},
        {"链接前: stops at the previous foreign link", 1, U"提取码：aaaa ed2k://|file|a|1|h|/ https://h.test/s/1", U""},
        {"链接前: a bare share host in between", 1, U"提取码：aaaa pan.quark.cn/s/abc https://h.test/s/1", U""},
        {"链接后 with nothing in between keeps its window", 2,
         U"提取码：AAAA https://h.test/s/1\n提取码：BBBB https://h.test/s/2", U"BBBB"},
        {"自动: the code before, when it is nobody else's", 0,
         U"https://other.test/x 提取码：aaaa\n提取码：cccc https://h.test/s/1", U"cccc"},
        {"a value glued to the link stops at it", 1, U"密码：abcdhttps://h.test/s/1", U"abcd"},
        {"a keyword right before a link is no value", 2, U"https://h.test/s/1 提取码：https://other.test/z", U""},
    };
    for (const Case& c : cases) {
        LinkRule rule = base;
        rule.excLocat = c.locat;
        const auto hits = links::getHyperlinksInfo(c.text, rule);
        ASSERT_FALSE(hits.empty()) << c.what;
        EXPECT_EQ(utf::toU8(hits.front().code), utf::toU8(c.code)) << c.what;
    }
}

TEST(NeighbourCodes, AutomaticPrefersTheLinksOwnLine) {
    const LinkRule rule{U"规则", U"https://h.test/s/[0-9a-z]+", U"", U"提取码|密码", U"解压密码", 0, 0, 0};
    const std::pair<std::u32string, std::vector<std::u32string>> cases[] = {
        // each line: its code, then its link
        {U"提取码：AAAA https://h.test/s/1\n提取码：BBBB https://h.test/s/2\n提取码：CCCC https://h.test/s/3",
         {U"AAAA", U"BBBB", U"CCCC"}},
        // each link, then its code on the next line
        {U"https://h.test/s/1\n提取码：AAAA\nhttps://h.test/s/2\n提取码：BBBB", {U"AAAA", U"BBBB"}},
        // each line: its link, then its code
        {U"https://h.test/s/1 提取码：AAAA\nhttps://h.test/s/2 提取码：BBBB", {U"AAAA", U"BBBB"}},
    };
    for (const auto& [text, want] : cases) {
        const auto hits = links::getHyperlinksInfo(text, rule);
        ASSERT_EQ(hits.size(), want.size()) << utf::toU8(text);
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(utf::toU8(hits[i].code), utf::toU8(want[i])) << utf::toU8(text) << " #" << i;
    }
    // passwords the same way
    const auto passwords =
        links::getHyperlinksInfo(U"解压密码：p1 https://h.test/s/1\n解压密码：p2 https://h.test/s/2", rule);
    ASSERT_EQ(passwords.size(), 2u);
    EXPECT_EQ(utf::toU8(passwords[0].remark), "解压密码：p1");
    EXPECT_EQ(utf::toU8(passwords[1].remark), "解压密码：p2");
}

TEST(NeighbourCodes, ALinkWrittenTwiceInARowSharesItsCode) {
    const std::u32string link = U"https://pan.baidu.com/s/1Hx7TqP2mLk9Wn3Rb5Ys0Fd";
    for (const std::u32string& text : {U"[url=" + link + U"]" + link + U"[/url] [color=red]提取码：m3n8[/color]",
                                       U"<a href=\"" + link + U"\">" + link + U"</a> 提取码：m3n8"}) {
        const auto hits = links::getHyperlinksInfo(text, preset(U"百度网盘"));
        ASSERT_EQ(hits.size(), 2u) << utf::toU8(text);
        EXPECT_EQ(hits[0].code, U"m3n8") << utf::toU8(text);
        EXPECT_EQ(hits[1].code, U"m3n8") << utf::toU8(text);
    }
}

TEST(NeighbourCodes, AutomaticTakesTheNearerLineWhenNoneIsTheLinksOwn) {
    const LinkRule rule{U"规则", U"https://h.test/s/[0-9a-z]+", U"", U"提取码", U"", 0, 0, 0};
    const std::pair<std::u32string, std::vector<std::u32string>> cases[] = {
        // each code on the line above its link, blocks apart
        {U"【提取码：aa96】\n百度：https://h.test/s/1\n\n【提取码：bb96】\n夸克：https://h.test/s/2",
         {U"aa96", U"bb96"}},
        // each code right above its link, no blank lines: the code between two links is as near the
        // second one
        {U"提取码：AAAA\nhttps://h.test/s/1\n提取码：BBBB\nhttps://h.test/s/2", {U"AAAA", U"BBBB"}},
        // each code right below its link
        {U"https://h.test/s/1\n提取码：AAAA\nhttps://h.test/s/2\n提取码：BBBB", {U"AAAA", U"BBBB"}},
        // each code below its link, then a blank line
        {U"https://h.test/s/1\n提取码：AAAA\n\nhttps://h.test/s/2\n提取码：BBBB\n", {U"AAAA", U"BBBB"}},
    };
    for (const auto& [text, want] : cases) {
        const auto hits = links::getHyperlinksInfo(text, rule);
        ASSERT_EQ(hits.size(), want.size()) << utf::toU8(text);
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(utf::toU8(hits[i].code), utf::toU8(want[i])) << utf::toU8(text) << " #" << i;
    }
}

TEST(NeighbourCodes, EachLinkChoosesAfterThoseBeforeIt) {
    // The second link takes the code on the next line (the first link's code is the first's);
    // the third, written without code, must not take it again.
    const std::u32string text = U"上：https://h.test/s/1 提取码：ms19\n中：https://h.test/s/2\n提取码：mn19\n"
                                U"下（无需提取码）：https://h.test/s/3";
    const LinkRule rule{U"规则", U"https://h.test/s/[0-9a-z]+", U"", U"提取码", U"", 0, 0, 0};
    const auto hits = links::getHyperlinksInfo(text, rule);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].code, U"ms19");
    EXPECT_EQ(hits[1].code, U"mn19");
    EXPECT_EQ(hits[2].code, U"");
}

// The same in a capture large enough for the choices to be made in stretches side by side:
// wherever a stretch starts, the second link of each pair still leaves its neighbour's code
// alone. 2,501 pairs put a stretch's start between the two links of a pair for any few threads.
TEST(NeighbourCodes, EachLinkChoosesAfterThoseBeforeItInALargeCapture) {
    const LinkRule rule{U"规则", U"https://h.test/s/[0-9a-z]+", U"", U"提取码", U"", 0, 0, 0};
    const std::u32string chatter(100, U'聊');
    std::u32string text;
    constexpr size_t kPairs = 2501;
    for (size_t i = 0; i < kPairs; ++i) {
        const std::u32string n = utf::toU32(std::to_string(i));
        text += U"甲：https://h.test/s/a" + n + U" 提取码：k" + n + U"\n乙：https://h.test/s/b" + n + U"\n" + chatter +
                U"\n";
    }
    const auto result = links::getCompositeHits(text, {rule});
    ASSERT_EQ(result.hits.size(), 2 * kPairs);
    for (size_t i = 0; i < kPairs; ++i) {
        const std::u32string n = utf::toU32(std::to_string(i));
        ASSERT_EQ(result.hits[2 * i].code, U"k" + n) << i;
        ASSERT_EQ(result.hits[2 * i + 1].code, U"") << i;
    }
}
