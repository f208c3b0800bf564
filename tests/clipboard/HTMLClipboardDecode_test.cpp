// Decoding "HTML Format" data: both header forms, byte offsets, and the header layouts real
// producers write.
#include "CfHtmlFixture.h"
#include "clipboard/HTMLClipboard.h"
#include "clipboard/MemoryClipboard.h"
#include "common/Utf.h"

#include <gtest/gtest.h>

using clipboard::HtmlClipboard;
using clipboard::MemoryClipboard;

namespace {

std::u32string u32(const std::string& s) {
    return utf::toU32(s);
}

struct Decoded {
    bool ok;
    HtmlClipboard reader;
};

Decoded decode(MemoryClipboard& cb, std::string_view data) {
    HtmlClipboard reader(cb);
    const bool ok = reader.DecodeClipboardSource(data);
    return {ok, std::move(reader)};
}

} // namespace

// A browser's selection written by hand with its offsets: the fragment is exactly the bytes
// between StartFragment and EndFragment, Chinese intact, nothing of the closing comment.
TEST(HtmlDecode, HandWrittenChineseSelection) {
    const std::string data = "Version:0.9\r\nStartHTML:0000000143\r\nEndHTML:0000000250\r\n"
                             "StartFragment:0000000177\r\nEndFragment:0000000216\r\n"
                             "SourceURL:https://pan.example.cn/s/1\r\n"
                             "<html><body>\r\n<!--StartFragment--><p>提取码：<b>汉字</b> 测试</p>"
                             "<!--EndFragment-->\r\n</body></html>";
    MemoryClipboard cb;
    auto [ok, r] = decode(cb, data);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r.fragment, u32("<p>提取码：<b>汉字</b> 测试</p>"));
    EXPECT_EQ(r.selection, r.fragment);
    EXPECT_EQ(r.htmlClipboardVersion, U"0.9");
    EXPECT_EQ(r.source, U"https://pan.example.cn/s/1");
    EXPECT_EQ(r.html, u32("<html><body>\r\n<!--StartFragment--><p>提取码：<b>汉字</b> 测试</p>"
                          "<!--EndFragment-->\r\n</body></html>"));
    EXPECT_EQ(r.prefix, u32(data.substr(0, data.find("\r\n<html>"))));
}

struct ProducerCase {
    const char* name;
    cfhtml::Style style;
    bool matches;
};

class HtmlDecodeProducers : public ::testing::TestWithParam<ProducerCase> {};

TEST_P(HtmlDecodeProducers, FragmentCutByFragmentOffsets) {
    const ProducerCase& c = GetParam();
    const std::string fragment = "<div>第一章 标题</div>\r\n<a href=\"https://x.cn/s/ab\">链接</a> 密码：7788";
    const cfhtml::Data d = cfhtml::make(c.style, fragment);
    MemoryClipboard cb;
    auto [ok, r] = decode(cb, d.bytes);
    EXPECT_EQ(ok, c.matches);
    if (!c.matches) {
        EXPECT_FALSE(r.fragment || r.prefix || r.html || r.selection || r.source || r.htmlClipboardVersion);
        return;
    }
    EXPECT_EQ(r.fragment, u32(fragment));
    EXPECT_EQ(r.selection, u32(fragment));
    EXPECT_EQ(r.htmlClipboardVersion, u32(c.style.version));
    EXPECT_EQ(r.source, u32(c.style.sourceUrl));
    ASSERT_TRUE(r.html);
    EXPECT_EQ(r.html->substr(0, 6), U"<html>");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, HtmlDecodeProducers,
    ::testing::Values(ProducerCase{"TenDigitCrlfV09", {"0.9", 10, "\r\n", false, "https://example.com/a"}, true},
                      ProducerCase{"EightDigit", {"0.9", 8, "\r\n", false, "https://example.com/a"}, true},
                      ProducerCase{"LfOnly", {"0.9", 10, "\n", false, "https://example.com/a"}, true},
                      ProducerCase{"Version10", {"1.0", 10, "\r\n", false, "about:blank"}, true},
                      ProducerCase{"WithSelection", {"1.0", 10, "\r\n", true, "file:///C:/a.htm"}, true},
                      ProducerCase{"NoSourceUrl", {"0.9", 10, "\r\n", false, ""}, false},
                      ProducerCase{"NoSourceUrlWithSelection", {"1.0", 10, "\r\n", true, ""}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// In the long form the selection has its own bounds, and the fragment still follows StartFragment/EndFragment.
TEST(HtmlDecode, LongFormSelectionHasItsOwnBounds) {
    std::string body = "<html><body><!--StartFragment-->abc<b>XY</b>def<!--EndFragment--></body></html>";
    std::string header = "Version:1.0\r\nStartHTML:000\r\nEndHTML:000\r\nStartFragment:000\r\nEndFragment:000\r\n"
                         "StartSelection:000\r\nEndSelection:000\r\nSourceURL:about:blank\r\n";
    const size_t h = header.size();
    const size_t sf = h + body.find("abc"), ef = h + body.find("<!--End");
    const size_t ss = h + body.find("<b>"), es = h + body.find("def");
    auto put = [&](const char* field, size_t v) {
        const size_t at = header.find(field) + std::string(field).size();
        header.replace(at, 3, cfhtml::pad(v, 3));
    };
    put("StartHTML:", h), put("EndHTML:", h + body.size()), put("StartFragment:", sf), put("EndFragment:", ef);
    put("StartSelection:", ss), put("EndSelection:", es);
    MemoryClipboard cb;
    auto [ok, r] = decode(cb, header + body);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r.fragment, U"abc<b>XY</b>def");
    EXPECT_EQ(r.selection, U"<b>XY</b>");
    EXPECT_EQ(r.source, U"about:blank");
}

struct EdgeCase {
    const char* name;
    std::string data;
    bool ok;
    std::u32string fragment;
};

class HtmlDecodeEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(HtmlDecodeEdges, Decode) {
    const EdgeCase& c = GetParam();
    MemoryClipboard cb;
    auto [ok, r] = decode(cb, c.data);
    EXPECT_EQ(ok, c.ok);
    if (c.ok)
        EXPECT_EQ(r.fragment, c.fragment);
    else
        EXPECT_FALSE(r.fragment || r.prefix || r.html || r.source);
}

namespace {
// A short-form header followed by `body`, its fragment offsets given relative to the body's first
// byte; `efText` replaces the EndFragment value when set.
std::string withBody(size_t sfRel, size_t efRel, const std::string& body, const std::string& efText = "") {
    auto build = [](const std::string& sf, const std::string& ef) {
        return "Version:0.9\r\nStartHTML:0\r\nEndHTML:999\r\nStartFragment:" + sf + "\r\nEndFragment:" + ef +
               "\r\nSourceURL:x\r\n";
    };
    const size_t b = build("000", efText.empty() ? "000" : efText).size();
    return build(cfhtml::pad(b + sfRel, 3), efText.empty() ? cfhtml::pad(b + efRel, 3) : efText) + body;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlDecodeEdges,
    ::testing::Values(
        // EndFragment beyond the data: the fragment runs to the end.
        EdgeCase{"EndPastData", withBody(0, 50, "tail"), true, U"tail"},
        EdgeCase{"HugeEndSaturates", withBody(0, 0, "tail", "99999999999999999999999999"), true, U"tail"},
        EdgeCase{"StartEqualsEnd", withBody(2, 2, "tail"), true, U""},
        EdgeCase{"StartAfterEnd", withBody(3, 1, "tail"), true, U""},
        EdgeCase{"StartPastData", withBody(10, 20, "tail"), true, U""},
        // The offsets count bytes, not characters: 汉 is three bytes.
        EdgeCase{"ByteOffsets", withBody(3, 6, "汉字x"), true, U"字"},
        // A piece that cuts a character in two does not decode.
        EdgeCase{"PieceSplitsCharacter", withBody(1, 6, "汉字x"), false, U""},
        EdgeCase{"DataNotUtf8", withBody(0, 2, "ab\xff\xfe"), false, U""}, EdgeCase{"Empty", "", false, U""},
        // Anchored at the first byte: a leading blank, a BOM or another field first matches neither form.
        EdgeCase{"LeadingBlank", " " + withBody(0, 4, "tail"), false, U""},
        EdgeCase{"LeadingBom", "\xef\xbb\xbf" + withBody(0, 4, "tail"), false, U""},
        EdgeCase{"FieldBetween",
                 "Version:0.9\r\nStartHTML:0\r\nEndHTML:99\r\nStartFragment:90\r\nEndFragment:94\r\n"
                 "Other:1\r\nSourceURL:x\r\ntail",
                 false, U""},
        EdgeCase{"FieldsReordered",
                 "Version:0.9\r\nEndHTML:99\r\nStartHTML:0\r\nStartFragment:80\r\nEndFragment:84\r\n"
                 "SourceURL:x\r\ntail",
                 false, U""},
        EdgeCase{"TruncatedHeader", "Version:0.9\r\nStartHTML:0\r\nEndHTML:9", false, U""},
        // The white space between fields is the program's white-space set, the ideographic space included.
        EdgeCase{"IdeographicSpaceSeparator",
                 "Version:0.9\u3000StartHTML:0\tEndHTML:99 StartFragment:85\r\n\r\nEndFragment:89\nSourceURL:x\r\ntail",
                 true, U"tail"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second decode on the same reader forgets the first.
TEST(HtmlDecode, FailedDecodeClearsEarlierPieces) {
    MemoryClipboard cb;
    HtmlClipboard r(cb);
    ASSERT_TRUE(r.DecodeClipboardSource(cfhtml::make({}, "one").bytes));
    EXPECT_EQ(r.fragment, U"one");
    EXPECT_FALSE(r.DecodeClipboardSource("not a header"));
    EXPECT_FALSE(r.fragment);
    EXPECT_FALSE(r.source);
}

// Large data: the header is found the same way whatever lies behind it, even when the header
// itself is longer than the start the decoder looks at first.
TEST(HtmlDecode, LargeDataAndLongHeader) {
    std::string big;
    while (big.size() < 200 * 1024)
        big += "<p>汉字测试 https://x.cn/s/1</p>\r\n";
    for (const std::string& url : {std::string("https://a.cn/"), "https://a.cn/" + std::string(40000, 'u')}) {
        for (bool selection : {false, true}) {
            cfhtml::Style style{"1.0", 10, "\r\n", selection, url};
            const cfhtml::Data d = cfhtml::make(style, big);
            MemoryClipboard cb;
            auto [ok, r] = decode(cb, d.bytes);
            ASSERT_TRUE(ok);
            EXPECT_EQ(r.fragment, u32(big));
            EXPECT_EQ(r.source, u32(url));
            EXPECT_EQ(r.selection, r.fragment);
        }
    }
    // No SourceURL in a large document: neither form matches.
    const cfhtml::Data none = cfhtml::make({"0.9", 10, "\r\n", false, ""}, big);
    MemoryClipboard cb;
    EXPECT_FALSE(decode(cb, none.bytes).ok);
}
