#include "common/ui/Ucs4.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

std::u32string viaQt(const QString& s) {
    const QList<uint> ucs4 = s.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

} // namespace

// Qt's own conversions are the reference, malformed UTF-16 included.
TEST(Ucs4, CrossesLikeQtsOwnConversions) {
    const char16_t loneHigh[] = {u'a', 0xD83D, u'b', 0};
    const char16_t loneLow[] = {u'a', 0xDE00, 0};
    const char16_t highAtEnd[] = {u'a', 0xD83D, 0};
    const char16_t lowThenHigh[] = {0xDE00, 0xD83D, u'c', 0};
    // The pieces again at every offset of a long text, so that each lands on every place of the
    // blocks the conversions work in, a pair split between two of them included.
    QString shifted;
    for (int k = 0; k < 70; ++k)
        for (const QString piece : {QStringLiteral("😀"), QString::fromUtf16(loneHigh), QString::fromUtf16(lowThenHigh)})
            shifted += QString(k, u'x') + piece;
    const QString utf16[] = {shifted,
                             QString(),
                             QStringLiteral("abc\r\n"),
                             QStringLiteral("提取码：ab12\u3000全角"),
                             QStringLiteral("😀 U+1F600 and 𠀀 U+20000"),
                             QString::fromUtf16(loneHigh),
                             QString::fromUtf16(loneLow),
                             QString::fromUtf16(highAtEnd),
                             QString::fromUtf16(lowThenHigh)};
    for (const QString& s : utf16) {
        EXPECT_EQ(publicMethods::toU32(s), viaQt(s)) << s.toStdString();
        const std::u32string u = viaQt(s);
        EXPECT_EQ(publicMethods::fromU32(u), QString::fromUcs4(u.data(), u.size())) << s.toStdString();
    }
    // Values that are no Unicode scalar (the core never makes them) become U+FFFD, each alone.
    EXPECT_EQ(publicMethods::fromU32(std::u32string(U"a") + char32_t(0xD800) + U"b"), QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(publicMethods::fromU32(std::u32string(U"a") + char32_t(0xDFFF)), QStringLiteral("a\uFFFD"));
    EXPECT_EQ(publicMethods::fromU32(std::u32string(U"a") + char32_t(0x110000) + U"b"), QStringLiteral("a\uFFFDb"));
    std::u32string values;
    QString expected;
    for (int k = 0; k < 70; ++k) {
        values += std::u32string(k, U'x') + char32_t(0xD800) + U"😀" + char32_t(0x110000);
        expected += QString(k, u'x') + QStringLiteral("\uFFFD😀\uFFFD");
    }
    EXPECT_EQ(publicMethods::fromU32(values), expected);
}
