#include "links/LinkExport.h"

#include <gtest/gtest.h>

#include "common/Utf.h"

using links::LinkRecord;

namespace {

constexpr std::u32string_view kRule = U"————————————————————";

std::string u8(std::u32string_view s) {
    return utf::toU8(s);
}

} // namespace

TEST(TextExport, BlockLinesDependOnCodeAndRemark) {
    struct Case {
        LinkRecord record;
        std::u32string expected;
    };
    const std::u32string rule(kRule);
    const Case cases[] = {
        {{U"https://pan.example/s/1", U"", U"", U"度盘"}, U"1.【度盘】\nhttps://pan.example/s/1\n" + rule},
        {{U"https://pan.example/s/1", U"ab12", U"", U"度盘"},
         U"1.【度盘】\nhttps://pan.example/s/1\n提取码：ab12\n" + rule},
        {{U"https://pan.example/s/1", U"", U"第一集", U"度盘"},
         U"1.【度盘】\nhttps://pan.example/s/1\n备注：第一集\n" + rule},
        {{U"https://pan.example/s/1", U"ab12", U"第一集", U"度盘"},
         U"1.【度盘】\nhttps://pan.example/s/1\n提取码：ab12\n备注：第一集\n" + rule},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(links::buildTextExport(std::vector<LinkRecord>{c.record})), u8(c.expected))
            << u8(c.record.code) << "|" << u8(c.record.remark);
}

TEST(TextExport, BlocksJoinedByOneLineFeedAndNoFinalLineFeed) {
    const std::vector<LinkRecord> records = {{U"L1", U"c1", U"", U"A"}, {U"L2", U"", U"r2", U"B"}};
    const std::u32string rule(kRule);
    EXPECT_EQ(u8(links::buildTextExport(records)),
              u8(U"1.【A】\nL1\n提取码：c1\n" + rule + U"\n2.【B】\nL2\n备注：r2\n" + rule));
    EXPECT_TRUE(links::buildTextExport(std::vector<LinkRecord>{}).empty());
}

TEST(HtmlTemplateSplit, LoopMarksSeparateHeadRowAndTail) {
    struct Case {
        std::u32string page, head, row, tail;
    };
    const Case cases[] = {
        {U"H[@LOOP->]R[@<-LOOP]T", U"H", U"R", U"T"},
        {U"H[@LOOP->][@<-LOOP]T", U"H", U"", U"T"},
        // only the first marks count; later ones are plain text of the tail
        {U"H[@LOOP->]R[@<-LOOP]T[@LOOP->]x[@<-LOOP]", U"H", U"R", U"T[@LOOP->]x[@<-LOOP]"},
        // no loop at all: the page is all head
        {U"just a page", U"just a page", U"", U""},
        // an end mark before the start mark stays in the head; the row runs to the next end mark
        {U"a[@<-LOOP]b[@LOOP->]r", U"a[@<-LOOP]b", U"r", U""},
    };
    for (const Case& c : cases) {
        const auto parts = links::splitHtmlTemplate(c.page);
        EXPECT_EQ(u8(parts.head), u8(c.head)) << u8(c.page);
        EXPECT_EQ(u8(parts.row), u8(c.row)) << u8(c.page);
        EXPECT_EQ(u8(parts.tail), u8(c.tail)) << u8(c.page);
    }
}

TEST(HtmlExport, MarksInHeadAndTailStayAndRowsArePrecededByLineFeeds) {
    const std::u32string page = U"<title>[@LINK] [@INDEX]</title>[@LOOP->]<tr><td>[@INDEX]</td><td>[@LINK]</td>"
                                U"<td>[@CODE]</td><td>[@NOTE]</td><td>[@TYPE]</td></tr>[@<-LOOP]</table>[@TYPE]";
    const std::vector<LinkRecord> records = {{U"https://a.example/1", U"", U"one", U"度盘"},
                                             {U"https://a.example/2", U"x9", U"", U"蓝奏"}};
    const std::u32string expected =
        U"<title>[@LINK] [@INDEX]</title>"
        U"\n<tr><td>1</td><td>https://a.example/1</td><td></td><td>one</td><td>度盘</td></tr>"
        U"\n<tr><td>2</td><td>https://a.example/2</td><td><span class=\"STYLE2\">x9 <input type=\"button\" "
        U"value=\"复制\" onClick=\"copyToClip('x9')\"></span></td><td></td><td>蓝奏</td></tr>"
        U"</table>[@TYPE]";
    EXPECT_EQ(u8(links::buildHtmlExport(page, records)), u8(expected));
}

TEST(HtmlExport, EmptyRowTemplateGivesOneLineFeedPerRecord) {
    const std::vector<LinkRecord> records(3, LinkRecord{U"l", U"c", U"n", U"t"});
    EXPECT_EQ(u8(links::buildHtmlExport(U"HEAD[@LOOP->][@<-LOOP]TAIL", records)), "HEAD\n\n\nTAIL");
    EXPECT_EQ(u8(links::buildHtmlExport(U"HEAD[@LOOP->]row[@<-LOOP]TAIL", std::vector<LinkRecord>{})), "HEADTAIL");
}

TEST(HtmlExport, CodeCellFillsBothPlacesAndIsEmptyForNoCode) {
    EXPECT_TRUE(links::codeCell(U"").empty());
    EXPECT_EQ(u8(links::codeCell(U"k7Qp")),
              u8(U"<span class=\"STYLE2\">k7Qp <input type=\"button\" value=\"复制\" "
                 U"onClick=\"copyToClip('k7Qp')\"></span>"));
    // every code mark of a row takes the cell
    const auto row = links::fillRow(U"[@CODE]|[@CODE]", 0, {U"l", U"", U"", U"t"});
    EXPECT_EQ(u8(row), "|");
}

TEST(HtmlExport, CapturedTextCannotInjectMarkupOrScript) {
    const LinkRecord hostile{U"https://x.example/?a=1&b=<2>", U"a'b\"c\\d</span>", U"<script>alert(1)</script>",
                             U"R&\"'"};
    const auto row = u8(links::fillRow(U"<a title='[@TYPE]'>[@LINK]</a>[@CODE][@NOTE]", 4, hostile));
    EXPECT_EQ(row.find("<script>"), std::string::npos) << row;
    EXPECT_NE(row.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << row;
    EXPECT_NE(row.find("https://x.example/?a=1&amp;b=&lt;2&gt;"), std::string::npos) << row;
    EXPECT_NE(row.find("title='R&amp;&quot;&#39;'"), std::string::npos) << row;
    // shown code: HTML-escaped; the script argument: escaped for a JS string inside an attribute
    EXPECT_NE(row.find("a&#39;b&quot;c\\d&lt;/span&gt; <input"), std::string::npos) << row;
    EXPECT_NE(row.find("onClick=\"copyToClip('a\\x27b\\x22c\\\\d\\x3C/span\\x3E')\""), std::string::npos) << row;
}

TEST(HtmlExport, ValuesHoldingMarksAreNotExpandedAgain) {
    const LinkRecord record{U"https://x.example/[@NOTE]", U"[@INDEX]", U"secret-note", U"[@LINK]"};
    const auto row = u8(links::fillRow(U"[@LINK]|[@NOTE]|[@TYPE]", 0, record));
    EXPECT_EQ(row, "https://x.example/[@NOTE]|secret-note|[@LINK]");
}

TEST(JsEscape, LeavesNoCharacterThatEndsTheStringOrTheAttribute) {
    const std::u32string nasty = U"'\"\\&<>`\n\r\u2028\u2029\t\x01";
    const auto out = links::escapeJsInAttribute(nasty);
    for (char32_t c : out) {
        EXPECT_TRUE(c >= 0x20 && c != U'\'' && c != U'"' && c != U'&' && c != U'<' && c != U'>' && c != 0x2028 &&
                    c != 0x2029)
            << static_cast<unsigned>(c);
    }
    EXPECT_EQ(u8(out), "\\x27\\x22\\\\\\x26\\x3C\\x3E\\x60\\u000A\\u000D\\u2028\\u2029\\u0009\\u0001");
    EXPECT_EQ(u8(links::escapeJsInAttribute(U"提取码ab")), u8(U"提取码ab"));
}

TEST(HtmlCharset, DeclaredCharsetFollowsTheFileEncoding) {
    EXPECT_EQ(u8(links::declareCharset(U"<head><META Charset=\"utf-8\"><title>x</title>", U"GBK")),
              "<head><META Charset=\"GBK\"><title>x</title>");
    EXPECT_EQ(u8(links::declareCharset(U"<head><title>x</title>", U"GBK")), "<head><title>x</title>");
}
