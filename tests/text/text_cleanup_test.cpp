#include "text/TextCleanup.h"

#include <gtest/gtest.h>

using namespace text;

namespace {

std::string u8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
            out += "\\u{" + std::to_string(static_cast<unsigned>(c)) + "}";
    }
    return out;
}

CleanupOptions only(bool html, bool blank, bool indent) {
    return CleanupOptions{blank, indent, html};
}

} // namespace

// The shapes of markup have their fixtures beside the renderer; here, the cases the cleanup's
// callers rely on.
TEST(Html2Text, CleanupCases) {
    struct Case {
        const char* what;
        std::u32string in, out;
    };
    const Case cases[] = {
        {"two lines without tags", U"line one\nline two", U"line one line two"},
        {"two paragraphs, no body", U"<p>a</p><p>b</p>", U"a\n\nb\n"},
        {"each script on its own", U"<script>x</script>keep<SCRIPT type=a>y</script>rest", U"keeprest"},
        {"header is no head", U"<header>h</header>mid</head>tail", U"h\nmidtail"},
        {"three line-break tags", U"<BR>a<br/>b</SpAn>c", U"\na\nbc"},
        {"block end tags, pre no p", U"<h1>t</h1><ul><li>1</li></ul><div>d</div><pre>p</pre>", U"t\n1\nd\np\n"},
        {"white space runs become one blank", U"  a \t\r\n b  ", U"a b"},
        {"references are decoded", U"a &amp; b &lt;i&gt;", U"a & b <i>"},
        {"a page's ampersand", U"<html><head><title>T</title></head><BODY>Tom &amp; Jerry & co</body></html>",
         U"Tom & Jerry & co\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getHtml2Text(c.in), c.out) << c.what << ": " << u8(getHtml2Text(c.in));
}

TEST(TextCleanup, BlankLinesAndIndents) {
    struct Case {
        const char* what;
        CleanupOptions options;
        std::u32string in, out;
    };
    const Case cases[] = {
        {"indents only: ideographic indent and empty line", only(false, false, true), U"line\n\n\u3000\u3000third",
         U"line\nthird"},
        {"indents keep a final line feed", only(false, false, true), U" a\n\tb\n", U"a\nb\n"},
        {"indents drop leading blank lines", only(false, false, true), U"\n \n a", U"a"},
        {"blank lines only", only(false, true, false), U"a\n  \n\n b\n", U"a\n b\n"},
        {"all off", only(false, false, false), U"<p> a\n\n", U"<p> a\n\n"},
        {"html then blanks", only(true, true, true), U"<p>a</p>\n<p> </p><p>b</p>", U"a\nb\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanupText(c.in, c.options), c.out) << c.what;
}

// Only a text with markup goes through the HTML cleanup; a plain copy keeps its lines and any
// "<" that starts no tag.
TEST(TextCleanup, HtmlStepOnlyForTextsWithMarkup) {
    struct Case {
        const char* what;
        std::u32string in, out;
        bool markup;
    };
    const Case cases[] = {
        {"plain paragraphs keep their lines", U"第一段\n第二段  x\n", U"第一段\n第二段  x\n", false},
        {"a lone less-than sign", U"a < b\nc > d", U"a < b\nc > d", false},
        {"less-than before a digit or a Han character", U"1<2\n<中文>", U"1<2\n<中文>", false},
        {"a slash without a name", U"</ 3\n", U"</ 3\n", false},
        {"a header name", U"第一行\n#include <stdio.h>\n第三行\n", U"第一行\n#include <stdio.h>\n第三行\n", false},
        {"a name that is no element", U"x<y>z\nw", U"x<y>z\nw", false},
        {"a Markdown comment", U"a\n<!-- c -->b", U"a\n<!-- c -->b", false},
        {"a start tag cut off at the end", U"a\nb <i", U"a\nb <i", false},
        {"a single line break", U"a\n<br>b", U"a\nb", true},
        {"an end tag", U"a\n</span>", U"a", true},
        {"a doctype", U"<!DOCTYPE html>\nx", U"x", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasHtmlMarkup(c.in), c.markup) << c.what;
        EXPECT_EQ(cleanupText(c.in, only(true, false, false)), c.out) << c.what << ": " << u8(c.in);
    }
    // The defaults on a plain copy: blank lines and indents go, the lines stay.
    EXPECT_EQ(cleanupText(U"  标题\n\n\u3000\u3000正文 1<2\n", CleanupOptions{}), U"标题\n正文 1<2\n");
}

TEST(TextContent, PipelineCutsThenNumbers) {
    InterceptOptions cut;
    cut.mode = 1;
    cut.include = 1;
    cut.key1 = U"标题：";
    IndexOptions index;
    index.style = U"第1章";
    index.counter = 2;
    const auto r = getTextContent(U"<p>前言</p><p>标题：正文</p>", CleanupOptions{}, cut, index);
    EXPECT_EQ(r.text, U"第3章正文\n");
    EXPECT_EQ(r.error, InterceptError::None);
}

TEST(TextContent, EmptyCutStillGetsItsNumber) {
    InterceptOptions cut;
    cut.mode = 5;
    cut.key1 = U"absent";
    IndexOptions index;
    index.style = U"第一章";
    EXPECT_EQ(getTextContent(U"text", CleanupOptions{}, cut, index).text, U"第一章");
    index.style = U"无序号";
    EXPECT_EQ(getTextContent(U"text", CleanupOptions{}, cut, index).text, U"");
}

TEST(TextContent, InvalidKeywordPassesTheTextUncut) {
    InterceptOptions cut;
    cut.mode = 3;
    cut.key1 = U"ok";
    cut.key2 = U"(unclosed";
    const auto r = getTextContent(U"keep all of this", CleanupOptions{}, cut, IndexOptions{});
    EXPECT_EQ(r.text, U"keep all of this");
    EXPECT_EQ(r.error, InterceptError::Key2);
}
