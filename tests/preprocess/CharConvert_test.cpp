#include "common/constant.h"
#include "preprocess/CharConvert.h"

#include <gtest/gtest.h>

#include <string>

using namespace preprocess;
using namespace constant;

namespace {

std::u32string lettersDigits() {
    return std::u32string(STR_FULL_ANGLE_LETTER01) + std::u32string(STR_FULL_ANGLE_LETTER02) +
           std::u32string(STR_FULL_ANGLE_NUMBER);
}

} // namespace

TEST(CharConvert, ListsHaveTheirDocumentedSizes) {
    EXPECT_EQ(STR_CHINESE_PUNCTUATION.size(), 81u);
    EXPECT_EQ(STR_FULL_ANGLE_HYPERLINK.size(), 21u);
    EXPECT_EQ(STR_FULL_ANGLE_CONNECT.size(), 22u);
    EXPECT_EQ(STR_FULL_ANGLE_PUNCTUATION.size(), 30u);
    EXPECT_EQ(STR_HALF_ANGLE_PUNCTUATION.size(), 29u);
    for (char32_t c : STR_CHINESE_PUNCTUATION)
        EXPECT_GE(c, 0x80u);
}

TEST(CharConvert, FullToHalfWidthRespectsTheList) {
    const std::u32string letters = std::u32string(STR_FULL_ANGLE_LETTER01) + std::u32string(STR_FULL_ANGLE_LETTER02);
    EXPECT_EQ(convertQ2B(U"ＡＢｃ１２", letters), U"ABc１２");
    EXPECT_EQ(convertQ2B(U"ＡＢｃ１２"), U"ABc12");
    EXPECT_EQ(convertQ2B(U"ＡＢｃ１２", STR_FULL_ANGLE_NUMBER), U"ＡＢｃ12");
    EXPECT_EQ(convertQ2B(U"ＡＢｃ１２！", lettersDigits()), U"ABc12！");
    // Link symbols: ￥ and 。 lie outside the convertible range and stay.
    EXPECT_EQ(convertQ2B(U"￥。＆", STR_FULL_ANGLE_HYPERLINK), U"￥。&");
    // The whole range maps by the fixed offset, its two ends included.
    EXPECT_EQ(convertQ2B(U"\uFF01\uFF5E\uFF00\uFF5F"), U"!~\uFF00\uFF5F");
}

TEST(CharConvert, IdeographicSpaceFollowsTheChoice) {
    const std::u32string s = U"a\u3000b";
    EXPECT_EQ(convertQ2B(s), U"a b");
    EXPECT_EQ(convertQ2B(s, STR_FULL_ANGLE_CONNECT), U"a b");
    EXPECT_EQ(convertQ2B(s, STR_FULL_ANGLE_PUNCTUATION), U"a b");
    for (const std::u32string& list :
         {std::u32string(STR_FULL_ANGLE_LETTER01) + std::u32string(STR_FULL_ANGLE_LETTER02),
          std::u32string(STR_FULL_ANGLE_NUMBER), lettersDigits(), std::u32string(STR_FULL_ANGLE_HYPERLINK)})
        EXPECT_EQ(convertQ2B(s, list), s);
}

TEST(CharConvert, HalfToFullWidth) {
    EXPECT_EQ(convertB2Q(U"a b\n\t"), U"ａ\u3000ｂ\n\t");
    EXPECT_EQ(convertB2Q(U"(x)", STR_HALF_ANGLE_PUNCTUATION), U"（x）");
    EXPECT_EQ(convertB2Q(U"!~汉"), U"！～汉");
}

TEST(CharConvert, ConversionsAreIdempotent) {
    const std::u32string text = U"Ａｂ c１!\u3000（汉）\n~";
    EXPECT_EQ(convertQ2B(convertQ2B(text)), convertQ2B(text));
    EXPECT_EQ(convertB2Q(convertB2Q(text)), convertB2Q(text));
}

TEST(CharConvert, CharactersToEntities) {
    EXPECT_EQ(convertHtmlChar(U"a < b & c"), U"a&nbsp;&lt;&nbsp;b&nbsp;&amp;&nbsp;c");
    EXPECT_EQ(convertHtmlChar(U"#;", 1), U"&#35;&#59;");
    EXPECT_EQ(convertHtmlChar(U"a b", 1), U"a&#160;b");
    // Characters without a name are copied under names; the inserted entities are not re-read.
    EXPECT_EQ(convertHtmlChar(U"#©\u3000'"), U"#&copy;&emsp;'");
    EXPECT_EQ(convertHtmlChar(U"&", 7), U"&#38;");
}

TEST(CharConvert, EntitiesToCharacters) {
    EXPECT_EQ(convertHtmlEscape(U"&lt;b&gt;"), U"<b>");
    EXPECT_EQ(convertHtmlEscape(U"&nbsp;"), U" ");
    EXPECT_EQ(convertHtmlEscape(U"&#8195;"), U"\u3000");
    EXPECT_EQ(convertHtmlEscape(U"&#65;&AMP;&#x26;&amp"), U"&#65;&AMP;&#x26;&amp");
    EXPECT_EQ(convertHtmlEscape(U"&amp;lt;"), U"&lt;");
    EXPECT_EQ(convertHtmlEscape(U"&&#38;;"), U"&&;");
}

TEST(CharConvert, EntitiesRoundTrip) {
    std::u32string all(LIST_STR_HTML_CHARS.begin(), LIST_STR_HTML_CHARS.end());
    const std::u32string text = U"价格 <$5> & \"100%\" (a+b)*c=d; x/y, ~ok? [1] {2} | ^\\ © ® 'q' #@-._:" + all;
    EXPECT_EQ(convertHtmlEscape(convertHtmlChar(text, 1)), text);
    EXPECT_EQ(convertHtmlEscape(convertHtmlChar(text, 0)), text);
}
