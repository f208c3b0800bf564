// The program's clipboard operations over the memory backend: plain and formatted reads, writes,
// failures, secrets, and the rule that the clipboard is never left open.
#include "CfHtmlFixture.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardFormats.h"
#include "clipboard/MemoryClipboard.h"
#include "common/Utf.h"

#include <gtest/gtest.h>

using clipboard::ClipboardRead;
using clipboard::getClipboardText;
using clipboard::MemoryClipboard;
using Call = MemoryClipboard::Call;

namespace {

void expectClosed(const MemoryClipboard& cb) {
    EXPECT_FALSE(cb.isOpen());
    EXPECT_EQ(cb.opens(), cb.closes());
}

constexpr unsigned kBitmap = 2; // CF_BITMAP

unsigned htmlId() {
    return clipboard::registeredFormatId("HTML Format");
}

} // namespace

TEST(PlainRead, ReadsUnicodeText) {
    MemoryClipboard cb;
    const std::u32string text = U"链接：https://pan.example.cn/s/1 提取码：ab12\r\n𠀀 astral";
    cb.putText(text);
    for (bool formatText : {false, true}) {
        const ClipboardRead r = getClipboardText(cb, formatText);
        EXPECT_TRUE(r.ok);
        EXPECT_FALSE(r.secret);
        EXPECT_EQ(r.text, text);
    }
    expectClosed(cb);
}

TEST(PlainRead, ImageOnlyGivesEmptyText) {
    for (bool formatText : {false, true}) {
        MemoryClipboard cb;
        cb.putFormat(kBitmap, "BM....");
        const ClipboardRead r = getClipboardText(cb, formatText);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.text.empty());
        expectClosed(cb);
    }
}

struct PlainFailure {
    const char* name;
    Call call;
    unsigned long code;
};

class PlainReadFailures : public ::testing::TestWithParam<PlainFailure> {};

// Every failure gives the empty text at once, without retrying, and leaves the clipboard closed.
TEST_P(PlainReadFailures, EmptyTextAndClosed) {
    MemoryClipboard cb;
    cb.putText(U"text");
    cb.failNext(GetParam().call, GetParam().code);
    const ClipboardRead r = getClipboardText(cb, false);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(cb.calls(Call::Open), 1);
    expectClosed(cb);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainReadFailures,
                         ::testing::Values(PlainFailure{"OpenHeldByOther", Call::Open, 5},
                                           PlainFailure{"DataNotOpen", Call::GetData, 1418},
                                           PlainFailure{"DataOther", Call::GetData, 1460},
                                           PlainFailure{"CloseFails", Call::Close, 1418}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormattedRead, FragmentWhenHtmlOffered) {
    MemoryClipboard cb;
    cb.putText(U"plain 汉字");
    const std::string fragment = "<p>第<b>一</b>章 汉字</p>";
    cb.addHtml(cfhtml::make({}, fragment, "<html><body>", "<!-- 尾注 --></body></html>").bytes);

    const ClipboardRead r = getClipboardText(cb, true);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text, utf::toU32(fragment));
    // Three brief opens: list the formats, list them again, take the data.
    EXPECT_EQ(cb.opens(), 3);
    expectClosed(cb);

    EXPECT_EQ(getClipboardText(cb, false).text, U"plain 汉字");
}

// Cases where the formatted read falls back to the plain text.
TEST(FormattedRead, FallsBackToPlainText) {
    const std::string noSource = cfhtml::make({"0.9", 10, "\r\n", false, ""}, "<b>x</b>").bytes;
    const std::string notUtf8 = cfhtml::make({}, "<b>\xff</b>").bytes;
    for (const std::string& html : {noSource, notUtf8, std::string("<b>no header</b>")}) {
        MemoryClipboard cb;
        cb.putText(U"plain");
        cb.addHtml(html);
        const ClipboardRead r = getClipboardText(cb, true);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.text, U"plain");
        expectClosed(cb);
    }
}

// A fragment that decodes empty is still the result; the plain text is not read instead.
TEST(FormattedRead, EmptyFragmentIsAResult) {
    MemoryClipboard cb;
    cb.putText(U"plain");
    cb.addHtml(cfhtml::make({}, "").bytes);
    const ClipboardRead r = getClipboardText(cb, true);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.text.empty());
    expectClosed(cb);
}

// The HTML format goes away between the two listings: the plain text is read instead.
TEST(FormattedRead, HtmlGoneInBetween) {
    MemoryClipboard cb;
    cb.putText(U"plain");
    cb.addHtml(cfhtml::make({}, "<b>x</b>").bytes);
    int opens = 0;
    cb.setHook([&](Call c) {
        if (c == Call::Open && ++opens == 2) cb.putText(U"new plain");
    });
    const ClipboardRead r = getClipboardText(cb, true);
    EXPECT_EQ(r.text, U"new plain");
    expectClosed(cb);
}

// Another program holds the clipboard for a moment while the data is taken: the read retries and succeeds.
TEST(FormattedRead, RetriesWhileAnotherProgramHoldsIt) {
    MemoryClipboard cb;
    cb.putText(U"plain");
    cb.addHtml(cfhtml::make({}, "<b>稍后</b>").bytes);
    int opens = 0;
    cb.setHook([&](Call c) {
        if (c == Call::Open && ++opens == 3) cb.failNext(Call::Open, 5, 3);
    });
    const ClipboardRead r = getClipboardText(cb, true);
    EXPECT_EQ(r.text, utf::toU32("<b>稍后</b>"));
    EXPECT_EQ(cb.calls(Call::Open), 6);
    expectClosed(cb);
}

TEST(SecretRead, ReportedAndTextDropped) {
    for (bool formatText : {false, true}) {
        MemoryClipboard cb;
        cb.putText(U"hunter2");
        cb.addHtml(cfhtml::make({}, "hunter2").bytes);
        cb.setSecret(true);
        const ClipboardRead r = getClipboardText(cb, formatText);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.secret);
        EXPECT_TRUE(r.text.empty());
        expectClosed(cb);
    }
}

TEST(SecretRead, UndecidedIsAFailedReadNotASecret) {
    // Another program holding the clipboard when its secrecy is asked: the read must fail (and be
    // tried again later), never count as a secret, which the poller would take as seen.
    for (bool formatText : {false, true}) {
        MemoryClipboard cb;
        cb.putText(U"copied while busy");
        cb.addHtml(cfhtml::make({}, "copied while busy").bytes);
        cb.failNext(Call::IsSecret, 5);
        const ClipboardRead busy = getClipboardText(cb, formatText);
        EXPECT_FALSE(busy.ok) << formatText;
        EXPECT_FALSE(busy.secret) << formatText;
        EXPECT_TRUE(busy.text.empty()) << formatText;
        expectClosed(cb);
        const ClipboardRead again = getClipboardText(cb, formatText);
        EXPECT_TRUE(again.ok) << formatText;
        EXPECT_EQ(again.text, U"copied while busy");
        expectClosed(cb);
    }
}

TEST(Write, ReplacesTheContentWithText) {
    MemoryClipboard cb;
    cb.putText(U"old");
    cb.addHtml(cfhtml::make({}, "old").bytes);
    const auto before = cb.changeCount();
    const std::u32string text = U"序号\t链接\r\nhttps://x.cn/s/1\t提取码 𠀀";
    ASSERT_TRUE(clipboard::setClipboard(cb, text));
    EXPECT_EQ(cb.formats(), std::vector<unsigned>{clipboard::CF_UNICODETEXT});
    EXPECT_EQ(cb.text(), text);
    EXPECT_GT(cb.changeCount(), before);
    EXPECT_EQ(getClipboardText(cb, false).text, text);
    expectClosed(cb);
}

struct WriteFailure {
    const char* name;
    Call call;
    unsigned long code;
};

class WriteFailures : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(WriteFailures, ReportedAndClosed) {
    MemoryClipboard cb;
    cb.putText(U"old");
    cb.failNext(GetParam().call, GetParam().code);
    EXPECT_FALSE(clipboard::setClipboard(cb, U"new"));
    EXPECT_EQ(cb.calls(Call::Open), 1);
    EXPECT_EQ(cb.calls(Call::SetData), GetParam().call == Call::Empty || GetParam().call == Call::Open ? 0 : 1);
    expectClosed(cb);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFailures,
                         ::testing::Values(WriteFailure{"Open", Call::Open, 5},
                                           WriteFailure{"Empty", Call::Empty, 1418},
                                           WriteFailure{"SetData", Call::SetData, 8},
                                           WriteFailure{"Close", Call::Close, 1418}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextBytes, Utf16LittleEndianWithoutZero) {
    EXPECT_EQ(clipboard::toUnicodeTextBytes(U"A汉𠀀"), std::string("A\0\x49\x6c\x40\xd8\x00\xdc", 8));
    // A zero inside the bytes is text: X11 owners may offer one, and Windows' terminator is cut by its backend.
    EXPECT_EQ(clipboard::fromUnicodeTextBytes(std::string("A\0\x49\x6c\0\0B\0", 8)), std::u32string(U"A汉\0B", 4));
    EXPECT_EQ(clipboard::fromUnicodeTextBytes(std::string("A\0B", 3)), U"A");
}

TEST(MemoryBackend, BehavesLikeWindows) {
    MemoryClipboard cb;
    cb.putText(U"x");
    EXPECT_FALSE(cb.getData(clipboard::CF_UNICODETEXT));
    EXPECT_EQ(cb.lastError(), 1418u);
    EXPECT_FALSE(cb.close());
    EXPECT_EQ(cb.lastError(), 1418u);
    ASSERT_TRUE(cb.open());
    EXPECT_FALSE(cb.getData(kBitmap));
    EXPECT_EQ(cb.lastError(), 0u);
    EXPECT_EQ(cb.enumFormats(0), clipboard::CF_UNICODETEXT);
    EXPECT_EQ(cb.enumFormats(clipboard::CF_UNICODETEXT), 0u);
    EXPECT_EQ(cb.lastError(), 0u);
    EXPECT_TRUE(cb.close());
    EXPECT_TRUE(cb.waitForChange(std::chrono::milliseconds(0)));
    EXPECT_FALSE(cb.waitForChange(std::chrono::milliseconds(0)));
    EXPECT_EQ(cb.registerFormat("HTML Format"), htmlId());
}
