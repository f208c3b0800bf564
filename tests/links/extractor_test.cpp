#include "links/LinkExtractor.h"

#include "common/Utf.h"

#include <gtest/gtest.h>

using links::getHyperlinksInfo;
using links::getRemarks;
using links::LinkHit;
using links::LinkRule;

namespace {

LinkRule rule(std::u32string expression, std::u32string domain = U"", std::u32string extraction = U"",
              std::u32string password = U"", int ecl = 0, int pwl = 0, int remarks = 0) {
    return {U"规则", std::move(expression), std::move(domain), std::move(extraction), std::move(password), ecl, pwl,
            remarks};
}

std::string u8(const std::u32string& s) {
    return utf::toU8(s);
}

struct Want {
    size_t position;
    std::u32string link, code, remark;
};

struct Case {
    const char* what;
    LinkRule rule;
    std::u32string text;
    std::vector<Want> want;
};

void expectHits(const Case& c) {
    const auto hits = getHyperlinksInfo(c.text, c.rule);
    ASSERT_EQ(hits.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].position, c.want[i].position) << c.what << " #" << i;
        EXPECT_EQ(u8(hits[i].link), u8(c.want[i].link)) << c.what << " #" << i;
        EXPECT_EQ(u8(hits[i].code), u8(c.want[i].code)) << c.what << " #" << i;
        EXPECT_EQ(u8(hits[i].remark), u8(c.want[i].remark)) << c.what << " #" << i;
        EXPECT_EQ(hits[i].ruleName, U"规则") << c.what;
    }
}

const std::u32string kExpr = U"https://h.test/s/*";
const std::u32string kCode = U"提取码|密码";

} // namespace

TEST(LinkExtraction, Table) {
    const Case cases[] = {
        {"no domain, code after",
         rule(kExpr, U"", kCode, U"", 2),
         U"链接：https://h.test/s/1aaa 提取码：1234",
         {{3, U"https://h.test/s/1aaa", U"1234", U""}}},
        {"no keywords: no code",
         rule(kExpr),
         U"链接：https://h.test/s/1aaa 提取码：1234",
         {{3, U"https://h.test/s/1aaa", U"", U""}}},
        {"upper case matched, case kept",
         rule(kExpr, U"", kCode, U"", 2),
         U"链接：HTTPS://H.TEST/S/1AAA 提取码：1234",
         {{3, U"HTTPS://H.TEST/S/1AAA", U"1234", U""}}},
        {"domain completes and checks the host",
         rule(U"/s/*", U"https://h.test"),
         U"h.test/s/2bbb /s/3ccc s/4ddd other.test/s/5eee 资源Fh.test/s/6fff",
         {{0, U"https://h.test/s/2bbb", U"", U""},
          {14, U"https://h.test/s/3ccc", U"", U""},
          {22, U"https://h.test/s/4ddd", U"", U""}}},
        {"host check and completion ignore case",
         rule(U"/s/*", U"https://h.test"),
         U"H.TEST/s/1 HTTPS://H.Test/s/2 资源H.TEST/s/3",
         {{0, U"https://H.TEST/s/1", U"", U""}, {11, U"HTTPS://H.Test/s/2", U"", U""}}},
        {"full expression with domain",
         rule(U"https://h.test/s/*", U"https://h.test"),
         U"a https://h.test/s/1 b h.test/s/2",
         {{2, U"https://h.test/s/1", U"", U""}, {23, U"https://h.test/s/2", U"", U""}}},
        {"host-relative expression with domain",
         rule(U"h.test/s/*", U"https://h.test"),
         U"x /s/9 y",
         {{2, U"https://h.test/s/9", U"", U""}}},
        {"bare-host domain counts as http",
         rule(U"/s/*", U"h.test"),
         U"h.test/s/1 x.test/s/2 /s/3",
         {{0, U"http://h.test/s/1", U"", U""}, {22, U"http://h.test/s/3", U"", U""}}},
        {"codes before, position 1",
         rule(kExpr, U"", kCode, U"", 1),
         U"提取码：AAAA 链接：https://h.test/s/1\n提取码：BBBB 链接：https://h.test/s/2",
         {{12, U"https://h.test/s/1", U"AAAA", U""}, {43, U"https://h.test/s/2", U"BBBB", U""}}},
        {"codes before, position 2 reads the next line",
         rule(kExpr, U"", kCode, U"", 2),
         U"提取码：AAAA 链接：https://h.test/s/1\n提取码：BBBB 链接：https://h.test/s/2",
         {{12, U"https://h.test/s/1", U"BBBB", U""}, {43, U"https://h.test/s/2", U"", U""}}},
        {"codes after, position 2",
         rule(kExpr, U"", kCode, U"", 2),
         U"链接：https://h.test/s/1 提取码：AAAA\n链接：https://h.test/s/2 提取码：BBBB",
         {{3, U"https://h.test/s/1", U"AAAA", U""}, {34, U"https://h.test/s/2", U"BBBB", U""}}},
        {"code on the next line",
         rule(kExpr, U"", kCode, U"", 2),
         U"https://h.test/s/1 提取码：\nwxyz\n下一行",
         {{0, U"https://h.test/s/1", U"wxyz", U""}}},
        {"password after, no remark",
         rule(kExpr, U"", U"", U"解压密码|密码", 0, 2),
         U"https://h.test/s/1 解压密码：p@ss",
         {{0, U"https://h.test/s/1", U"", U"解压密码：p@ss"}}},
        {"password then remark glued",
         rule(kExpr, U"", U"", U"解压密码|密码", 0, 2, 4),
         U"https://h.test/s/1 解压密码：p@ss\n资源A",
         {{0, U"https://h.test/s/1", U"", U"解压密码：p@ss资源A"}}},
        {"link found twice gives two hits",
         rule(kExpr),
         U"https://h.test/s/1 https://h.test/s/1",
         {{0, U"https://h.test/s/1", U"", U""}, {19, U"https://h.test/s/1", U"", U""}}},
        {"keyword that does not compile: no code, links kept",
         rule(kExpr, U"", U"提取码(", U"[密码", 2, 2),
         U"https://h.test/s/1 提取码(：1234 [密码：x",
         {{0, U"https://h.test/s/1", U"", U""}}},
        {"an expression that does not compile gives nothing", rule(U"https://h.test/s/(*"), U"https://h.test/s/(1", {}},
        {"empty matches are not hits", rule(U"x*?"), U"abc", {}},
        {"domain pattern that matches empty text", rule(U"https://h.test|b", U"https://h.test"), U"a b", {}},
        {"pwd query gives the code",
         rule(U"https://h.test/s/*", U"", kCode),
         U"https://h.test/s/1abc?pwd=q9z8 其他",
         {{0, U"https://h.test/s/1abc?pwd=q9z8", U"q9z8", U""}}},
        {"password query gives the code",
         rule(U"https://h.test/s/*"),
         U"https://h.test/s/1?x=1&password=Ab12",
         {{0, U"https://h.test/s/1?x=1&password=Ab12", U"Ab12", U""}}},
        {"keyword code wins over the query",
         rule(U"https://h.test/s/*", U"", kCode, U"", 2),
         U"https://h.test/s/1?pwd=aaaa 提取码：bbbb",
         {{0, U"https://h.test/s/1?pwd=aaaa", U"bbbb", U""}}},
        {"= after the keyword ends the match",
         rule(kExpr, U"", U"pwd", U"", 2),
         U"https://h.test/s/1 pwd=abcd",
         {{0, U"https://h.test/s/1", U"", U""}}},
    };
    for (const Case& c : cases)
        expectHits(c);
}

TEST(LinkExtraction, GluedAndSeparatedCodes) {
    // value after the keyword in the forms real posts use
    const std::pair<std::u32string, std::u32string> cases[] = {
        {U"提取码jxnb", U"jxnb"},
        {U"密码jxnb", U"jxnb"},
        {U"提取码为abcd", U"abcd"},
        {U"提取码为：abcd", U"abcd"},
        {U"提取码：abcd", U"abcd"},
        {U"提取码: abcd", U"abcd"},
        {U"提取码:\nabcd", U"abcd"},
        {U"提取码：\n  abcd", U"abcd"},
        {U"Extraction code: abcd", U"abcd"},
        {U"password: abcd", U"abcd"},
        {U"提取码：abcd（区分大小写）", U"abcd"},
        {U"提取码 1a2B，", U"1a2B"},
    };
    for (const auto& [tail, want] : cases) {
        const auto hits =
            getHyperlinksInfo(U"https://h.test/s/1 " + tail, rule(kExpr, U"", U"提取码|密码|code|pass", U"", 2));
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(u8(hits[0].code), u8(want)) << u8(tail);
    }
}

TEST(LinkExtraction, WindowsAreBounded) {
    const std::u32string filler(120, U'x');
    // a code more than 100 characters after the link start is not seen; a password within 200 is
    const std::u32string text = U"https://h.test/s/1 " + filler + U" 提取码：abcd 解压密码：pw";
    const auto hits = getHyperlinksInfo(text, rule(kExpr, U"", U"提取码", U"解压密码", 2, 2));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].code, U"");
    EXPECT_EQ(hits[0].remark, U"解压密码：pw");
    // the same distances before the link; past 200 the password is out of reach too
    const auto far = getHyperlinksInfo(U"提取码：abcd 解压密码：pw " + filler + U"https://h.test/s/1",
                                       rule(kExpr, U"", U"提取码", U"解压密码", 1, 1));
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0].code, U"");
    EXPECT_EQ(far[0].remark, U"解压密码：pw");
    const auto tooFar = getHyperlinksInfo(U"解压密码：pw " + filler + filler + U"https://h.test/s/1",
                                          rule(kExpr, U"", U"", U"解压密码", 0, 1));
    ASSERT_EQ(tooFar.size(), 1u);
    EXPECT_EQ(tooFar[0].remark, U"");
    // before the link: the last match nearest to the link wins
    const auto before =
        getHyperlinksInfo(U"提取码：old 提取码：new https://h.test/s/1", rule(kExpr, U"", U"提取码", U"", 1));
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].code, U"new");
}

TEST(LinkExtraction, AutoStaysBetweenNeighbours) {
    const LinkRule r = rule(kExpr, U"", kCode, U"解压密码", 0, 0);
    // codes after the links: each link takes its own
    auto hits = getHyperlinksInfo(U"https://h.test/s/1 提取码：aaaa\nhttps://h.test/s/2 提取码：bbbb", r);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].code, U"aaaa");
    EXPECT_EQ(hits[1].code, U"bbbb");
    // the first link has no code of its own: it must not take the second link's
    hits = getHyperlinksInfo(U"https://h.test/s/1\nhttps://h.test/s/2 提取码：bbbb", r);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].code, U"");
    EXPECT_EQ(hits[1].code, U"bbbb");
    // nothing after: the value before, but not from before the previous link
    hits = getHyperlinksInfo(U"提取码：aaaa https://h.test/s/1 https://h.test/s/2", r);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].code, U"aaaa");
    EXPECT_EQ(hits[1].code, U"");
    hits = getHyperlinksInfo(U"解压密码：zz https://h.test/s/1", r);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].remark, U"解压密码：zz");
    // a value the previous link took after itself is not taken again by the next link
    hits = getHyperlinksInfo(U"https://h.test/s/1 提取码：aaaa\nhttps://h.test/s/2", r);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].code, U"aaaa");
    EXPECT_EQ(hits[1].code, U"");
    hits = getHyperlinksInfo(U"https://h.test/s/1 解压密码：pp\nhttps://h.test/s/2",
                             rule(kExpr, U"", U"", U"解压密码", 0, 0));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].remark, U"解压密码：pp");
    EXPECT_EQ(hits[1].remark, U"");
    // ...so a code carried in the next link's own address is used
    hits = getHyperlinksInfo(U"https://h.test/s/1 提取码：aaaa\nhttps://h.test/s/2?pwd=bb12",
                             rule(U"https://h.test/s/[\\w?=]+", U"", kCode, U"", 0, 0));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].code, U"aaaa");
    EXPECT_EQ(hits[1].code, U"bb12");
    // The one password a post states on a line of its own is every link's
    hits = getHyperlinksInfo(U"https://h.test/s/1\nhttps://h.test/s/2\n解压密码：pp",
                             rule(kExpr, U"", U"", U"解压密码", 0, 0));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].remark, U"解压密码：pp");
    EXPECT_EQ(hits[1].remark, U"解压密码：pp");
}

TEST(LinkExtraction, HooksRunOnLinksAndContext) {
    links::ExtractHooks hooks;
    hooks.afterCapture = [](std::u32string_view s) { return std::u32string(s) + U"#"; };
    // the filter removes the noise "※" from the context, shifting it; offsets are not translated
    hooks.filterText = [](std::u32string_view s) {
        std::u32string out;
        for (char32_t c : s)
            if (c != U'※') out.push_back(c);
        return out;
    };
    const auto hits =
        getHyperlinksInfo(U"https://h.test/s/1 提※取码：abcd", rule(kExpr, U"", U"提取码", U"", 2), hooks);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].link, U"https://h.test/s/1#");
    EXPECT_EQ(hits[0].code, U"abcd");
    // a filter that empties the context leaves links without code or remark
    hooks.filterText = [](std::u32string_view) { return std::u32string(); };
    const auto none =
        getHyperlinksInfo(U"x\nhttps://h.test/s/1 提取码：abcd", rule(kExpr, U"", U"提取码", U"", 2, 0, 9), hooks);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].code, U"");
    EXPECT_EQ(none[0].remark, U" ");
}

TEST(LinkExtraction, RemarkModes) {
    const std::u32string text = U"标题一\n标题二\n链接：https://h.test/s/1 下载\n后一\n后二";
    const size_t pos = text.find(U"https");
    const size_t len = std::u32string(U"https://h.test/s/1").size();
    const std::u32string want[] = {U"",           U"标题二",     U"标题一\n标题二", U"标题一\n标题二", U"后一",
                                   U"后一\n后二", U"后一\n后二", U"链接：",         U" 下载",          U"链接：  下载"};
    for (int mode = 0; mode <= 9; ++mode)
        EXPECT_EQ(u8(getRemarks(text, pos, len, mode)), u8(want[mode])) << "mode " << mode;
    // through extraction, with CR LF line ends
    const auto hits = getHyperlinksInfo(U"标题\r\nhttps://h.test/s/1 下载\r\n后", rule(kExpr, U"", U"", U"", 0, 0, 8));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(u8(hits[0].remark), " 下载");
}

TEST(LinkExtraction, RemarkEdges) {
    const std::u32string link = U"https://h.test/s/1";
    EXPECT_EQ(getRemarks(U"a " + link, 2, link.size(), 8), U"");             // link at the very end
    EXPECT_EQ(getRemarks(link + U"\nx", 0, link.size(), 1), U"");            // first line: nothing before
    EXPECT_EQ(getRemarks(link, 0, link.size(), 6), U"");                     // nothing after
    EXPECT_EQ(getRemarks(U"a\r\n" + link, 3, link.size(), 1), U"a");         // CR LF is one break
    EXPECT_EQ(getRemarks(U"a\u2028b\n" + link, 4, link.size(), 3), U"a\nb"); // other Unicode breaks split
    EXPECT_EQ(getRemarks(U"ab", 10, 5, 9), U"ab ");                          // beyond the end: cut
    EXPECT_EQ(getRemarks(U"ab", 10, 5, 4), U"");
}

TEST(LinkExtraction, CompositeMergesAndReportsBadRules) {
    const std::u32string text = U"https://h.test/s/2 https://h.test/s/1 magnet:?xt=urn:btih:abc";
    LinkRule a = rule(U"https://h.test/s/*");
    a.name = U"乙";
    LinkRule b = rule(U"magnet:\\?xt=urn:btih:[0-9a-z]+");
    b.name = U"磁力";
    LinkRule c = rule(U"https://h.test/s/*");
    c.name = U"甲";
    LinkRule broken = rule(U"(*");
    broken.name = U"坏规则";
    for (const auto& rules : {std::vector<LinkRule>{a, broken, b, c}, std::vector<LinkRule>{c, b, broken, a}}) {
        const auto result = links::getCompositeHits(text, rules);
        ASSERT_EQ(result.hits.size(), 5u);
        const std::u32string names[] = {U"乙", U"甲", U"乙", U"甲", U"磁力"};
        const size_t positions[] = {0, 0, 19, 19, 38};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(result.hits[i].position, positions[i]);
            EXPECT_EQ(result.hits[i].ruleName, names[i]); // 乙 U+4E59 sorts before 甲 U+7532
        }
        ASSERT_EQ(result.skippedRules.size(), 1u);
        EXPECT_EQ(result.skippedRules[0], U"坏规则");
    }
}
