// The shapes in which real posts write a code after its keyword.
#include "links/LinkExtractor.h"
#include "links/PresetRules.h"

#include "common/Utf.h"

#include <gtest/gtest.h>

using links::LinkRule;

namespace {

LinkRule baidu() {
    for (const auto& p : links::presetRules())
        if (p.rule.name == U"百度网盘") return p.rule;
    throw std::runtime_error("no 百度网盘 preset");
}

const std::u32string kLink = U"https://pan.baidu.com/s/1QrStUvWxYz123";

struct Case {
    std::u32string tail; // written after the link and a blank
    std::u32string code;
};

void expectCodes(const LinkRule& rule, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const auto hits = links::getHyperlinksInfo(kLink + U" " + c.tail, rule);
        ASSERT_EQ(hits.size(), 1u) << utf::toU8(c.tail);
        EXPECT_EQ(utf::toU8(hits[0].code), utf::toU8(c.code)) << utf::toU8(c.tail);
    }
}

} // namespace

TEST(CodeShapes, WrappedValues) {
    expectCodes(baidu(), {
                             {U"提取码：`v6b7`", U"v6b7"},
                             {U"提取码：【v6b7】", U"v6b7"},
                             {U"提取码: [v6b7]", U"v6b7"},
                             {U"提取码（v6b7）", U"v6b7"},
                             {U"提取码(v6b7)", U"v6b7"},
                             {U"提取码：「v6b7」", U"v6b7"},
                             {U"提取码: \"v6b7\"", U"v6b7"},
                             {U"提取码: 'v6b7'", U"v6b7"},
                             {U"提取码：“v6b7”", U"v6b7"},
                         });
}

TEST(CodeShapes, MarkupBetweenKeywordAndValue) {
    expectCodes(baidu(), {
                             {U"[b]提取码[/b]：v6b7", U"v6b7"},
                             {U"【提取码】[color=red]v6b7[/color]", U"v6b7"},
                             {U"[size=4][b]提取码：[/b][/size]v6b7", U"v6b7"},
                             {U"**提取码**：v6b7", U"v6b7"},
                             {U"提取码：**v6b7**", U"v6b7"},
                             {U"__提取码__: v6b7", U"v6b7"},
                             {U"<b>提取码</b>：<span style=\"color:red\">v6b7</span>", U"v6b7"},
                             {U"提取码：&nbsp;v6b7", U"v6b7"},
                         });
}

TEST(CodeShapes, LabelsAndNotesAfterTheKeyword) {
    expectCodes(baidu(), {
                             {U"提取码1：xk7p", U"xk7p"},
                             {U"密码2: 9q8w", U"9q8w"},
                             {U"提取码(区分大小写)：abcd", U"abcd"},
                             {U"提取码（区分大小写）: abcd", U"abcd"},
                             {U"Password (case sensitive): abcd", U"abcd"},
                             {U"密码jxnb", U"jxnb"},
                             {U"密码jxnb：abcd", U"abcd"},
                             {U"提取码abcd：\n链接见下", U"abcd"},
                             {U"提取码12345 下载", U"12345"},
                             {U"提取码为abcd", U"abcd"},
                             {U"提取码是：abcd", U"abcd"},
                         });
}

TEST(CodeShapes, EnglishKeywords) {
    expectCodes(baidu(), {
                             {U"Extraction code: abcd", U"abcd"},
                             {U"extraction code：abcd", U"abcd"},
                             {U"Access code: ab12", U"ab12"},
                             {U"PASSWORD: abcd", U"abcd"},
                             {U"Pass: abcd", U"abcd"},
                             {U"Passcode：abcd", U"abcd"},
                             {U"pwd: abcd", U"abcd"},
                             {U"Code: abcd", U"abcd"},
                             {U"code 9a8b", U"9a8b"},
                             {U"pwd='qt02'", U"qt02"},
                             {U"code \"qt01\"", U"qt01"},
                             // English words that only look like a keyword give nothing
                             {U"the code is great", U""},
                             {U"barcode: 1234", U""},
                             {U"Passport: E12345", U""},
                             {U"pwd=abcd", U""},
                             {U"Unzip password: abcd", U""},
                             {U"Source code: https://git.h.test/x", U""},
                         });
}

TEST(CodeShapes, ArchivePasswordStaysApart) {
    const auto hits = links::getHyperlinksInfo(kLink + U" 密码: qw9e 解压密码：zip1 Unzip password: zip2", baidu());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].code, U"qw9e");
    EXPECT_EQ(utf::toU8(hits[0].remark), "解压密码：zip1");
}

TEST(CodeShapes, AValueThatBeginsInTheWindowIsWhole) {
    LinkRule rule = baidu();
    rule.excLocat = 2;
    // 100 characters from the link's start end inside the code
    const std::u32string filler(100 - kLink.size() - 1 - 4 - 2, U'资');
    const auto hits = links::getHyperlinksInfo(kLink + U" " + filler + U"提取码：q7w2", rule);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].code, U"q7w2");
    // markup between a keyword inside the window and its value does not push the value out
    const auto marked = links::getHyperlinksInfo(kLink + U" " + filler + U"提取码：<strong>q7w2</strong>", rule);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].code, U"q7w2");
    // a keyword that begins past the window is still out of reach
    const auto far = links::getHyperlinksInfo(kLink + U" " + filler + U"资资资资资资资资提取码：q7w2", rule);
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0].code, U"");
}

TEST(CodeShapes, QueryCodesStopAtWhatNoCodeHolds) {
    const LinkRule rule{U"网址", U"https://h.test/s/[-0-9a-z?=&#.]+", U"", U"", U"", 0, 0, 0};
    const std::pair<std::u32string, std::u32string> cases[] = {
        {U"https://h.test/s/1?pwd=g9z8#", U"g9z8"},
        {U"https://h.test/s/1?pwd=Ab12.", U"Ab12"},
        {U"https://h.test/s/1?pwd=x1y2&other=1", U"x1y2"},
        {U"https://h.test/s/1?a=1&password=Zz99", U"Zz99"},
    };
    for (const auto& [text, code] : cases) {
        const auto hits = links::getHyperlinksInfo(text + U" 其他", rule);
        ASSERT_EQ(hits.size(), 1u) << utf::toU8(text);
        EXPECT_EQ(utf::toU8(hits[0].code), utf::toU8(code)) << utf::toU8(text);
    }
}
