// The adapter that gives bare `text/html` the CF_HTML header Windows would add: what the decoder
// cuts back out of it must be exactly what the owner offered.
#include "clipboard/CfHtmlWrap.h"
#include "clipboard/HTMLClipboard.h"
#include "clipboard/MemoryClipboard.h"
#include "common/Utf.h"

#include <gtest/gtest.h>

using namespace clipboard;

namespace {

HtmlClipboard decoded(MemoryClipboard& cb, const std::string& data) {
    HtmlClipboard r(cb);
    EXPECT_TRUE(r.DecodeClipboardSource(data)) << data;
    return r;
}

std::string utf16le(const std::u32string& text, bool bom) {
    std::string out = bom ? std::string("\xff\xfe") : std::string();
    for (char16_t u : utf::toU16(text))
        out += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return out;
}

} // namespace

TEST(CfHtmlWrap, BareHtmlBecomesTheFragment) {
    MemoryClipboard cb;
    const std::string html = "<p>第<b>一</b>章</p>\n<a href=\"https://x.cn\">链接</a>";
    HtmlClipboard r = decoded(cb, wrapAsCfHtml(html, "https://example.cn/page?a=1"));
    EXPECT_EQ(r.fragment, utf::toU32(html));
    EXPECT_EQ(r.source, U"https://example.cn/page?a=1");
    EXPECT_EQ(r.htmlClipboardVersion, U"0.9");
    EXPECT_NE(r.html->find(U"<html><body>"), std::u32string::npos);
}

TEST(CfHtmlWrap, ExistingMarkersBoundTheFragment) {
    MemoryClipboard cb;
    const std::string doc = "<html><body><!--StartFragment--><i>斜体</i><!--EndFragment--><!--x--></body></html>";
    HtmlClipboard r = decoded(cb, wrapAsCfHtml(doc, ""));
    EXPECT_EQ(r.fragment, utf::toU32("<i>斜体</i>"));
    EXPECT_EQ(r.html, utf::toU32(doc));
    EXPECT_EQ(r.source, U"about:blank");
}

TEST(CfHtmlWrap, EmptyHtmlGivesEmptyFragment) {
    MemoryClipboard cb;
    EXPECT_EQ(decoded(cb, wrapAsCfHtml("", "about:blank")).fragment, U"");
}

TEST(CfHtmlWrap, TargetBytesToUtf8) {
    const std::u32string text = U"<b>汉字 𠀀</b>";
    const std::string utf8 = utf::toU8(text);
    std::string be = "\xfe\xff";
    for (char16_t u : utf::toU16(text))
        be += {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
    EXPECT_EQ(htmlTargetToUtf8(utf8), utf8);
    EXPECT_EQ(htmlTargetToUtf8(utf16le(text, true)), utf8);
    EXPECT_EQ(htmlTargetToUtf8(utf16le(text, false)), utf8);
    EXPECT_EQ(htmlTargetToUtf8(be), utf8);
    EXPECT_EQ(htmlTargetToUtf8(utf16le(U"<b>ascii</b>", false)), "<b>ascii</b>");
    EXPECT_EQ(htmlTargetToUtf8("\xef\xbb\xbf" + utf8 + std::string(2, '\0')), utf8);
    EXPECT_EQ(htmlTargetToUtf8("<meta charset='utf-8'>" + utf8), utf8);
    EXPECT_EQ(htmlTargetToUtf8("<META http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">" + utf8), utf8);
    // A meta tag that is not about the charset is part of the content.
    EXPECT_EQ(htmlTargetToUtf8("<meta name=\"x\">" + utf8), "<meta name=\"x\">" + utf8);
}

TEST(CfHtmlWrap, SourceUrlFromTarget) {
    EXPECT_EQ(sourceUrlFromTarget("https://a.cn/x\n链接标题"), "https://a.cn/x");
    EXPECT_EQ(sourceUrlFromTarget(utf16le(U"https://b.cn/y\n标题", false)), "https://b.cn/y");
    EXPECT_EQ(sourceUrlFromTarget(utf16le(U"https://b.cn/y", true)), "https://b.cn/y");
    EXPECT_EQ(sourceUrlFromTarget(""), "about:blank");
    EXPECT_EQ(sourceUrlFromTarget("not a url with blanks"), "about:blank");
}
