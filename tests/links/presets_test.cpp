#include "links/LinkExtractor.h"
#include "links/Patterns.h"
#include "links/PresetRules.h"

#include "common/Utf.h"

#include <gtest/gtest.h>

#include <set>

using links::LinkRule;
using links::PresetRule;

namespace {

const PresetRule& preset(std::u32string_view name) {
    static const auto all = links::presetRules();
    for (const auto& p : all)
        if (p.rule.name == name) return p;
    throw std::runtime_error("no preset " + utf::toU8(name));
}

struct Want {
    std::u32string link, code, remark;
};

struct Post {
    const char* what;
    std::u32string rule;
    std::u32string text;
    std::vector<Want> want;
};

std::string u8(const std::u32string& s) {
    return utf::toU8(s);
}

} // namespace

TEST(PresetRules, AreWellFormed) {
    const auto all = links::presetRules();
    ASSERT_FALSE(all.empty());
    std::set<std::u32string> names;
    for (const auto& entry : all) {
        const LinkRule& p = entry.rule;
        EXPECT_TRUE(names.insert(p.name).second) << u8(p.name);
        EXPECT_TRUE(publicMethods::isCorrectRegular(publicMethods::convertExpression(p.expression))) << u8(p.name);
        EXPECT_TRUE(links::ruleCompiles(p)) << u8(p.name);
        EXPECT_FALSE(entry.note.empty()) << u8(p.name);
        // presets spell their tails with exact classes; a "*" would become the wildcard
        EXPECT_EQ(p.expression.find(U'*'), std::u32string::npos) << u8(p.name);
        if (!p.domain.empty()) EXPECT_EQ(publicMethods::rectifyDomain(p.domain), p.domain) << u8(p.name);
        for (const auto& k : {p.extraction, p.password})
            if (!k.empty()) EXPECT_TRUE(publicMethods::isCorrectRegular(k)) << u8(p.name);
        EXPECT_TRUE(p.excLocat >= 0 && p.excLocat <= 2 && p.pwLocat >= 0 && p.pwLocat <= 2);
        EXPECT_TRUE(p.remarks >= 0 && p.remarks <= 9);
    }
}

TEST(PresetRules, FindLinksInRealisticPosts) {
    const Post posts[] = {
        {"baidu share text with pwd and code",
         U"百度网盘",
         U"链接: https://pan.baidu.com/s/1AbC-dEf_gh?pwd=x1y2 提取码: x1y2 "
         U"复制这段内容后打开百度网盘手机App，操作更方便哦",
         {{U"https://pan.baidu.com/s/1AbC-dEf_gh?pwd=x1y2", U"x1y2", U""}}},
        {"baidu code before, link without scheme",
         U"百度网盘",
         U"提取码：k9m2\n地址：pan.baidu.com/s/1qwerty",
         {{U"https://pan.baidu.com/s/1qwerty", U"k9m2", U""}}},
        {"baidu in full-width brackets, code glued",
         U"百度网盘",
         U"资源（https://pan.baidu.com/s/1zzz（提取码：ab3d））解压密码：www.h.test",
         {{U"https://pan.baidu.com/s/1zzz", U"ab3d", U"解压密码：www.h.test"}}},
        {"baidu markdown and two links",
         U"百度网盘",
         U"[第一集](https://pan.baidu.com/s/1one) 提取码:aaaa\n[第二集](https://pan.baidu.com/s/1two)，提取码:bbbb",
         {{U"https://pan.baidu.com/s/1one", U"aaaa", U""}, {U"https://pan.baidu.com/s/1two", U"bbbb", U""}}},
        {"baidu html attribute, other hosts dropped",
         U"百度网盘",
         U"<a href=\"https://pan.baidu.com/s/1html\">下载</a> 提取码 h7h7 镜像 fake.test/s/1bad",
         {{U"https://pan.baidu.com/s/1html", U"h7h7", U""}}},
        {"aliyun share text",
         U"阿里云盘",
         U"「合集」https://www.aliyundrive.com/s/AbCdEf12345 提取码: "
         U"8h2c\n点击链接保存，或者复制本段内容，打开「阿里云盘」APP",
         {{U"https://www.aliyundrive.com/s/AbCdEf12345", U"8h2c", U""}}},
        {"alipan code on the next line",
         U"阿里云盘",
         U"https://www.alipan.com/s/Zz9\n提取码：\nq1w2",
         {{U"https://www.alipan.com/s/Zz9", U"q1w2", U""}}},
        {"quark share text",
         U"夸克网盘",
         U"我用夸克网盘分享了「资料」，点击链接即可保存。\n链接：https://pan.quark.cn/s/abcdef123456\n提取码：AbC1",
         {{U"https://pan.quark.cn/s/abcdef123456", U"AbC1", U""}}},
        {"189 with access code in brackets",
         U"天翼云盘",
         U"https://cloud.189.cn/t/AbCdEf（访问码：ab12）\nhttps://cloud.189.cn/web/share?code=QwEr 访问码：zx90",
         {{U"https://cloud.189.cn/t/AbCdEf", U"ab12", U""},
          {U"https://cloud.189.cn/web/share?code=QwEr", U"zx90", U""}}},
        {"lanzou password is the code, unpack password apart",
         U"蓝奏云",
         U"下载：https://wwi.lanzoui.com/iAbc123 密码:1a2b\n解压密码：jxnb",
         {{U"https://wwi.lanzoui.com/iAbc123", U"1a2b", U"解压密码：jxnb"}}},
        {"lanzou with only an unpack password",
         U"蓝奏云",
         U"https://xyz.lanzoux.com/b0abc 解压密码：8888",
         {{U"https://xyz.lanzoux.com/b0abc", U"", U"解压密码：8888"}}},
        {"xunlei code from the query",
         U"迅雷云盘",
         U"链接：https://pan.xunlei.com/s/VNabcdEFG12345?pwd=ab12# 复制这段内容后打开手机迅雷App，查看更方便",
         {{U"https://pan.xunlei.com/s/VNabcdEFG12345?pwd=ab12", U"ab12", U""}}},
        {"123pan code glued to the link",
         U"123云盘",
         U"https://www.123pan.com/s/abcd-EfGh提取码:q3w4，速存",
         {{U"https://www.123pan.com/s/abcd-EfGh", U"q3w4", U""}}},
        {"magnet with trackers, title as remark",
         U"磁力链接",
         U"某影片 1080p\nmagnet:?xt=urn:btih:0123456789abcdef0123456789ABCDEF01234567&dn=film&tr=udp://t.h.test:80，"
         U"备用：magnet:?xt=urn:btih:ABCDEFGHIJKLMNOPQRSTUVWXYZ234567",
         {{U"magnet:?xt=urn:btih:0123456789abcdef0123456789ABCDEF01234567&dn=film&tr=udp://t.h.test:80", U"",
           U"某影片 1080p"},
          {U"magnet:?xt=urn:btih:ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", U"", U"某影片 1080p"}}},
        {"ed2k with a Chinese file name",
         U"电驴链接",
         U"第一集\ned2k://|file|某剧.第01集.mkv|734003200|0123456789ABCDEF0123456789ABCDEF|h=ABCDEFG|/"
         U"（解压密码：abc）",
         {{U"ed2k://|file|某剧.第01集.mkv|734003200|0123456789ABCDEF0123456789ABCDEF|h=ABCDEFG|/", U"",
           U"解压密码：abc第一集"}}},
        {"generic web address stops at Chinese punctuation",
         U"网址链接",
         U"官网：https://h.test/download?id=7&lang=zh，密码：open 解压密码：zip1",
         {{U"https://h.test/download?id=7&lang=zh", U"open", U"解压密码：zip1"}}},
    };
    for (const Post& p : posts) {
        const auto hits = links::getHyperlinksInfo(p.text, preset(p.rule).rule);
        ASSERT_EQ(hits.size(), p.want.size()) << p.what;
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(u8(hits[i].link), u8(p.want[i].link)) << p.what;
            EXPECT_EQ(u8(hits[i].code), u8(p.want[i].code)) << p.what;
            EXPECT_EQ(u8(hits[i].remark), u8(p.want[i].remark)) << p.what;
            EXPECT_EQ(hits[i].ruleName, p.rule) << p.what;
        }
    }
}

TEST(PresetRules, LinkTailsStopWherePostsPutPunctuation) {
    // Each preset, a link of its service as a post writes it, and the link that must come out.
    const std::tuple<std::u32string, std::u32string, std::u32string> links[] = {
        {U"百度网盘", U"https://pan.baidu.com/s/1AbC-dEf_gh", U"https://pan.baidu.com/s/1AbC-dEf_gh"},
        {U"百度网盘", U"http://pan.baidu.com/s/1AbC", U"https://pan.baidu.com/s/1AbC"},
        {U"百度网盘", U"pan.baidu.com/share/init?surl=AbC12", U"https://pan.baidu.com/share/init?surl=AbC12"},
        {U"阿里云盘", U"https://www.alipan.com/s/Zz9Yy8", U"https://www.alipan.com/s/Zz9Yy8"},
        {U"阿里云盘", U"www.aliyundrive.com/s/Zz9Yy8", U"www.aliyundrive.com/s/Zz9Yy8"},
        {U"夸克网盘", U"pan.quark.cn/s/abcdef123456", U"https://pan.quark.cn/s/abcdef123456"},
        {U"天翼云盘", U"https://cloud.189.cn/t/AbCdEf", U"https://cloud.189.cn/t/AbCdEf"},
        {U"蓝奏云", U"wwi.lanzoui.com/iAbc123", U"wwi.lanzoui.com/iAbc123"},
        {U"蓝奏云", U"http://xyz.lanzoux.com/b0abc", U"http://xyz.lanzoux.com/b0abc"},
        {U"迅雷云盘", U"https://pan.xunlei.com/s/VNabcdEFG12345", U"https://pan.xunlei.com/s/VNabcdEFG12345"},
        {U"123云盘", U"https://www.123pan.com/s/abcd-EfGh.html", U"https://www.123pan.com/s/abcd-EfGh.html"},
        {U"123云盘", U"123pan.com/s/abcd-EfGh", U"123pan.com/s/abcd-EfGh"},
        {U"网址链接", U"https://h.test/download?id=7", U"https://h.test/download?id=7"},
        {U"网址链接", U"https://h.test/d?id=7&amp;x=1&nbsp;", U"https://h.test/d?id=7"},
    };
    const std::u32string after[] = {U"。", U"，", U"）", U"】", U"#", U"?", U"\"", U"'", U"」", U".", U" "};
    for (const auto& [name, written, want] : links) {
        for (const auto& tail : after) {
            const std::u32string text = U"链接：" + written + tail + U"下一句";
            const auto hits = links::getHyperlinksInfo(text, preset(name).rule);
            ASSERT_EQ(hits.size(), 1u) << u8(text);
            EXPECT_EQ(u8(hits[0].link), u8(want)) << u8(text);
        }
    }
}

TEST(PresetRules, DrivesTakeEnglishAndPlainPasswordKeywords) {
    for (const auto& entry : links::presetRules()) {
        const LinkRule& p = entry.rule;
        if (p.extraction.empty()) continue; // magnet and ed2k links carry no code
        for (const std::u32string keyword :
             {U"密码: ", U"Extraction code: ", U"Access code：", U"Password: ", U"pwd: "}) {
            LinkRule rule = p;
            rule.expression = U"https://h.test/s/[0-9a-z]+"; // the keywords, not the host, are under test
            rule.domain.clear();
            const auto hits = links::getHyperlinksInfo(U"https://h.test/s/1 " + keyword + U"ab12 解压密码：zz", rule);
            ASSERT_EQ(hits.size(), 1u) << u8(p.name);
            EXPECT_EQ(u8(hits[0].code), "ab12") << u8(p.name) << " " << u8(keyword);
            EXPECT_EQ(u8(hits[0].remark), "解压密码：zz") << u8(p.name);
        }
    }
}

TEST(PresetRules, ADomainWithoutHostIsNoDomain) {
    for (const std::u32string domain : {U"https://", U"https:///", U"/"}) {
        const LinkRule rule{U"规则", U"/s/[0-9a-z]+", domain, U"", U"", 0, 0, 0};
        const auto hits = links::getHyperlinksInfo(U"见 /s/abc1", rule);
        ASSERT_EQ(hits.size(), 1u) << u8(domain);
        EXPECT_EQ(u8(hits[0].link), "/s/abc1") << u8(domain);
        EXPECT_EQ(u8(publicMethods::supplementWhole(U"/s/abc1", domain)), "/s/abc1");
    }
}
