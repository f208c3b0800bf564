// Shapes of whole posts run through every preset at once: tables, keywords at a line's end,
// invisible and full-width characters, Traditional and informal keywords, bracketed codes and
// one archive password for a group of links. Every case with a value has decoys that must stay
// empty: a wrong code is worse than none.
#include "links/LinkExtractor.h"
#include "links/PresetRules.h"

#include "common/Utf.h"
#include "common/constant.h"

#include <gtest/gtest.h>

#include <map>

using links::LinkRule;

namespace {

std::vector<LinkRule> allPresets() {
    std::vector<LinkRule> rules;
    for (const auto& p : links::presetRules())
        rules.push_back(p.rule);
    return rules;
}

struct Want {
    std::string code;
    std::string password; // the remark field after "解压密码：" (a line remark follows it directly)
    bool operator==(const Want&) const = default;
};
using Rows = std::map<std::string, Want>;

std::ostream& operator<<(std::ostream& os, const Want& w) {
    return os << "{code=" << w.code << " pass=" << w.password << "}";
}

// link → code and password of its rows (every rule's row for a link must agree).
Rows rows(std::u32string_view text) {
    const std::u32string prefix(constant::STR_PASSWORD_PREFIX);
    Rows out;
    for (const auto& h : links::getCompositeHits(text, allPresets()).hits) {
        std::string password;
        if (h.remark.rfind(prefix, 0) == 0) password = utf::toU8(h.remark.substr(prefix.size()));
        const Want got{utf::toU8(h.code), password};
        auto [it, fresh] = out.emplace(utf::toU8(h.link), got);
        EXPECT_TRUE(fresh || it->second == got) << utf::toU8(h.link) << ": " << it->second << " vs " << got;
    }
    return out;
}

struct Case {
    std::u32string text;
    Rows want;
};

void expectRows(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(rows(c.text), c.want) << utf::toU8(c.text);
}

const std::string kBaidu = "https://pan.baidu.com/s/1ZyXwVuTsRq";
const std::string kQuark = "https://pan.quark.cn/s/7c6d5e4f3a2b";

} // namespace

TEST(PostShapes, KeywordAtLineEndTakesOnlyAValueStandingAlone) {
    expectRows({
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取码\n2 先保存", {{kBaidu, {"", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取码：\n第2集 先保存", {{kBaidu, {"", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取码\nab12", {{kBaidu, {"ab12", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取码：\n【ab12】。", {{kBaidu, {"ab12", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq\r\n提取码:\r\nab12\r\n", {{kBaidu, {"ab12", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 解压密码\n2025 年更新", {{kBaidu, {"", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取码:\n13812345678", {{kBaidu, {"", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取码\n2026-01-15", {{kBaidu, {"", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq [b]提取码：[/b]\n[color=red]ab12[/color]<br>", {{kBaidu, {"ab12", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq [b]提取码：[/b]\n[color=red]2[/color] 先保存", {{kBaidu, {"", ""}}}},
    });
}

TEST(PostShapes, TablesWithACodeOrPasswordColumn) {
    expectRows({
        // a spreadsheet copy: the header is no keyword, each row takes its own cells
        {U"序号\t链接\t提取码\t解压密码\n1\thttps://pan.baidu.com/s/1ZyXwVuTsRq\tu5j8\t无\n"
         U"2\thttps://pan.quark.cn/s/7c6d5e4f3a2b\t\tqk2026",
         {{kBaidu, {"u5j8", ""}}, {kQuark, {"", "qk2026"}}}},
        // Markdown, the code in backticks, empty markers
        {U"| 下载 | 地址 | 提取码 |\n| --- | :---: | --- |\n"
         U"| 百度网盘 | [下载](https://pan.baidu.com/s/1LkJhGfDs) | `y2k6` |\n"
         U"| 夸克网盘 | https://pan.quark.cn/s/7c6d5e4f3a2b | - |\n"
         U"| 天翼云盘 | https://cloud.189.cn/t/QwErTy12 | N/A |",
         {{"https://pan.baidu.com/s/1LkJhGfDs", {"y2k6", ""}},
          {kQuark, {"", ""}},
          {"https://cloud.189.cn/t/QwErTy12", {"", ""}}}},
        // a "|" list under an English header; full-width code cell
        {U"Name | Link | Password\nA | https://pan.baidu.com/s/1ZyXwVuTsRq | **ｍ３ｘ９**\n"
         U"B | https://pan.quark.cn/s/7c6d5e4f3a2b | none",
         {{kBaidu, {"m3x9", ""}}, {kQuark, {"", ""}}}},
        // a header with a note, naming two keywords alike
        {U"链接\t提取码/访问码（区分大小写）\nhttps://pan.baidu.com/s/1ZyXwVuTsRq\tAb12", {{kBaidu, {"Ab12", ""}}}},
        // a cell that is no code gives none, whatever stands near it
        {U"链接\t提取码\nhttps://pan.baidu.com/s/1ZyXwVuTsRq\t见评论\n提取码：zz99 是别的帖子的", {{kBaidu, {"", ""}}}},
        // no header naming a column: the ordinary search
        {U"| 网盘 | 链接 |\n| --- | --- |\n| 百度 | https://pan.baidu.com/s/1ZyXwVuTsRq 提取码：k8m2 |",
         {{kBaidu, {"k8m2", ""}}}},
        // a keyword and its value side by side are no header
        {U"链接\thttps://pan.baidu.com/s/1ZyXwVuTsRq\n提取码\tab12\n夸克\thttps://pan.quark.cn/s/"
         U"7c6d5e4f3a2b\n提取码\tcd34",
         {{kBaidu, {"ab12", ""}}, {kQuark, {"cd34", ""}}}},
        // a link in a cell past the header's columns is no row of the table
        {U"名称\t链接\t提取码\nA\thttps://pan.baidu.com/s/1ZyXwVuTsRq\tab12\thttps://pan.quark.cn/s/7c6d5e4f3a2b",
         {{kBaidu, {"ab12", ""}}, {kQuark, {"", ""}}}},
        // an ed2k link's bars part no cells
        {U"名称 | 链接 | 解压密码\n资源 | ed2k://|file|a.rar|123|0123456789ABCDEF0123456789ABCDEF|/ | ed2k99",
         {{"ed2k://|file|a.rar|123|0123456789ABCDEF0123456789ABCDEF|/", {"", "ed2k99名称 | 链接 | 解压密码"}}}},
    });
}

TEST(PostShapes, InvisibleAndFullWidthCharacters) {
    const std::u32string zw = U"\u200b";
    expectRows({
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提" + zw + U"取\u200c码\u00ad：q4v7", {{kBaidu, {"q4v7", ""}}}},
        {U"https://pan.baidu.com/s/1MnB\u200bVcXzL\u2060 提取码：q4v7\ufeff",
         {{"https://pan.baidu.com/s/1MnBVcXzL", {"q4v7", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取码：ｍ３ｘ９ 解压密码：ＡＢｃ１２", {{kBaidu, {"m3x9", "ABc12"}}}},
    });
    // Positions stay those of the capture; the remark holds no invisible character.
    LinkRule magnet;
    for (const LinkRule& r : allPresets())
        if (r.name == U"磁力链接") magnet = r;
    const std::u32string text =
        U"资\u200b源\u00adA\n\u200bmagnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567";
    const auto hits = links::getHyperlinksInfo(text, magnet);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].position, 7u);
    EXPECT_EQ(utf::toU8(hits[0].remark), "资源A");
}

TEST(PostShapes, TraditionalKeywords) {
    expectRows({
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取碼：h7r2", {{kBaidu, {"h7r2", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 密碼：h7r2 解壓密碼：tw2026", {{kBaidu, {"h7r2", "tw2026"}}}},
        {U"https://cloud.189.cn/t/QwErTy12 訪問碼：h7r2", {{"https://cloud.189.cn/t/QwErTy12", {"h7r2", ""}}}},
        {U"https://pan.quark.cn/s/7c6d5e4f3a2b 解壓碼：hk88", {{kQuark, {"", "hk88"}}}},
        {U"https://pan.quark.cn/s/7c6d5e4f3a2b 壓縮包密碼：hk88", {{kQuark, {"", "hk88"}}}},
    });
}

TEST(PostShapes, InformalKeywordsRightByALink) {
    const std::string tianyi = "https://cloud.189.cn/t/QwErTy12";
    expectRows({
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 码：c5n8", {{kBaidu, {"c5n8", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq\n取码：d2w6", {{kBaidu, {"d2w6", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取：e8p3", {{kBaidu, {"e8p3", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 碼：e8p3", {{kBaidu, {"e8p3", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq access: `r6tq`", {{kBaidu, {"r6tq", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq (pw: k9x2)", {{kBaidu, {"k9x2", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq passwd:z7z7", {{kBaidu, {"z7z7", ""}}}},
        // decoys: other words ending in 码, words and years, too far away, another link's
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq 验证码：5821 二维码：ab12", {{kBaidu, {"", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq access: free 2026", {{kBaidu, {"", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq access: 2026-01", {{kBaidu, {"", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq\n说明一\n码：c5n8", {{kBaidu, {"", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq https://cloud.189.cn/t/QwErTy12 码：c5n8",
         {{kBaidu, {"", ""}}, {tianyi, {"c5n8", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq\n码：c5n8 https://cloud.189.cn/t/QwErTy12",
         {{kBaidu, {"", ""}}, {tianyi, {"", ""}}}},
    });
}

TEST(PostShapes, BareCodeInBracketsAfterADriveLink) {
    const std::string tianyi = "https://cloud.189.cn/t/QwErTy12";
    expectRows({
        {U"https://cloud.189.cn/t/QwErTy12 （f3k9）", {{tianyi, {"f3k9", ""}}}},
        {U"https://pan.baidu.com/s/1PoIuYtR?pwd=g7h2 (g7h2)",
         {{"https://pan.baidu.com/s/1PoIuYtR?pwd=g7h2", {"g7h2", ""}}}},
        {U"https://pan.baidu.com/s/1ZyXwVuTsRq【h5j6】", {{kBaidu, {"h5j6", ""}}}},
        // decoys: years, resolutions, codecs, words, notes, and no drive
        {U"https://cloud.189.cn/t/QwErTy12 （2026）", {{tianyi, {"", ""}}}},
        {U"https://cloud.189.cn/t/QwErTy12 (1080p)", {{tianyi, {"", ""}}}},
        {U"https://cloud.189.cn/t/QwErTy12 (x264)", {{tianyi, {"", ""}}}},
        {U"https://cloud.189.cn/t/QwErTy12 （完整版）", {{tianyi, {"", ""}}}},
        {U"https://cloud.189.cn/t/QwErTy12 (s01e02) (ep12)", {{tianyi, {"", ""}}}},
        {U"https://cloud.189.cn/t/QwErTy12 (part2) (win7) (1of2)", {{tianyi, {"", ""}}}},
        {U"https://cloud.189.cn/t/QwErTy12 (win10)", {{tianyi, {"", ""}}}},
        {U"https://cloud.189.cn/t/QwErTy12 (ab12)的第二部分", {{tianyi, {"", ""}}}},
        {U"https://example.com/page (ab12)", {{"https://example.com/page", {"", ""}}}},
    });
}

TEST(PostShapes, OneArchivePasswordForAllLinksOfAPost) {
    const std::string mega = "https://mega.nz/file/AbCdEf12";
    const std::string drive = "https://drive.google.com/file/d/1AbCdEfGh";
    expectRows({
        {U"MEGA：https://mega.nz/file/AbCdEf12\n谷歌：https://drive.google.com/file/d/1AbCdEfGh\n"
         U"百度：https://pan.baidu.com/s/1ZyXwVuTsRq 提取码：k8m2\n解压密码统一为：wuxia2026",
         {{mega, {"", "wuxia2026"}}, {drive, {"", "wuxia2026"}}, {kBaidu, {"k8m2", "wuxia2026"}}}},
        // several passwords: each stays by its own link
        {U"百度：https://pan.baidu.com/s/1ZyXwVuTsRq 解压密码：aa11\n夸克：https://pan.quark.cn/s/7c6d5e4f3a2b\n"
         U"MEGA：https://mega.nz/file/AbCdEf12 解压密码：bb22",
         {{kBaidu, {"", "aa11"}}, {kQuark, {"", ""}}, {mega, {"", "bb22"}}}},
        // a password beside a link is that link's
        {U"资源一 https://pan.baidu.com/s/1ZyXwVuTsRq 解压密码：aaa111\n资源二 https://pan.quark.cn/s/7c6d5e4f3a2b",
         {{kBaidu, {"", "aaa111"}}, {kQuark, {"", ""}}}},
        // one keyword without a value, one with: the post does not state one password for all
        {U"压缩包有解压密码，见下\n百度：https://pan.baidu.com/s/1ZyXwVuTsRq\nMEGA：https://mega.nz/file/AbCdEf12 "
         U"解压密码：bb22",
         {{kBaidu, {"", ""}}, {mega, {"", "bb22"}}}},
        // a table that says none keeps none
        {U"链接\t解压密码\nhttps://pan.baidu.com/s/1ZyXwVuTsRq\t无\nhttps://pan.quark.cn/s/7c6d5e4f3a2b\tqq33",
         {{kBaidu, {"", ""}}, {kQuark, {"", "qq33"}}}},
    });
}

TEST(PostShapes, LineRemarksStopAtAnotherLinkAndTakeALinksOwnTitle) {
    const std::u32string magnet = U"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567";
    LinkRule before, after;
    for (const LinkRule& r : allPresets())
        if (r.name == U"磁力链接") before = after = r;
    before.remarks = 2; // the two lines above
    after.remarks = 5;  // the two lines below
    struct RemarkCase {
        std::u32string text;
        const LinkRule& rule;
        std::u32string remark;
    };
    const std::vector<RemarkCase> cases = {
        // the line above is another link with its password: nothing of it
        {U"- 百度：https://pan.baidu.com/s/1ZyXwVuTsRq 提取码：k8m2\n- " + magnet, before, U""},
        {U"第一季\n- 百度：https://pan.baidu.com/s/1ZyXwVuTsRq\n标题\n- " + magnet, before, U"标题"},
        {U"标题一\n标题二\n" + magnet, before, U"标题一\n标题二"},
        {magnet + U"\n说明\nhttps://pan.quark.cn/s/7c6d5e4f3a2b\n再说明", after, U"说明"},
        // a title of its own wins over the lines around
        {U"上一行\n[Office 2021 专业增强版](" + magnet + U")", before, U"Office 2021 专业增强版"},
        {U"上一行\n[url=" + magnet + U"]山河 第一集[/url]", before, U"山河 第一集"},
        {U"上一行\n<a href=\"" + magnet + U"\" target=\"_blank\"><b>山河</b> 全集</a>", after, U"山河 全集"},
        // a link written as its own title has none
        {U"上一行\n[url=" + magnet + U"]" + magnet + U"[/url]", before, U"上一行"},
    };
    for (const RemarkCase& c : cases) {
        const auto hits = links::getHyperlinksInfo(c.text, c.rule);
        ASSERT_FALSE(hits.empty()) << utf::toU8(c.text);
        EXPECT_EQ(utf::toU8(hits[0].remark), utf::toU8(c.remark)) << utf::toU8(c.text);
    }
}

TEST(PostShapes, TheSameLinkAgainIsTheSameShare) {
    LinkRule baidu;
    for (const LinkRule& r : allPresets())
        if (r.name == U"百度网盘") baidu = r;
    const auto codes = [&](std::u32string_view text) {
        std::vector<std::string> out;
        for (const auto& h : links::getHyperlinksInfo(text, baidu))
            out.push_back(utf::toU8(h.code));
        return out;
    };
    // a quote of the post, then the link alone: both rows carry the code
    EXPECT_EQ(codes(U"[quote]https://pan.baidu.com/s/1ZyXwVuTsRq 提取码：qt83[/quote]\n已转存 "
                    U"https://pan.baidu.com/s/1ZyXwVuTsRq"),
              (std::vector<std::string>{"qt83", "qt83"}));
    // two codes for one link: neither is lent to a third row
    EXPECT_EQ(
        codes(U"https://pan.baidu.com/s/1ZyXwVuTsRq 提取码：aa11\nhttps://pan.baidu.com/s/1ZyXwVuTsRq 提取码：bb22\n"
              U"https://pan.baidu.com/s/1ZyXwVuTsRq"),
        (std::vector<std::string>{"aa11", "bb22", ""}));
}
