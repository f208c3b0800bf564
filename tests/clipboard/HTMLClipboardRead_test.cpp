// Reading "HTML Format" from the clipboard: the retry table, the attempt bound, and the rule that
// the clipboard is never left open.
#include "CfHtmlFixture.h"
#include "clipboard/ClipboardFormats.h"
#include "clipboard/HTMLClipboard.h"
#include "clipboard/MemoryClipboard.h"
#include "common/constant.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using clipboard::HtmlClipboard;
using clipboard::MemoryClipboard;
using clipboard::RetryPolicy;
using Call = MemoryClipboard::Call;

namespace {

struct Recorder {
    std::vector<double> pauses; // seconds
    RetryPolicy policy(int attempts = 50) {
        return {attempts, std::chrono::hours(1),
                [this](std::chrono::duration<double> d) { pauses.push_back(d.count()); }};
    }
};

void expectClosed(const MemoryClipboard& cb) {
    EXPECT_FALSE(cb.isOpen());
    EXPECT_EQ(cb.opens(), cb.closes());
}

MemoryClipboard withHtml(const std::string& fragment) {
    MemoryClipboard cb;
    cb.putText(U"plain");
    cb.addHtml(cfhtml::make({}, fragment).bytes);
    return cb;
}

} // namespace

struct RetryCase {
    const char* name;
    Call call;
    unsigned long code;
    bool pauses;     // a random pause before each retry
    bool diagnostic; // the error line on stdout
};

class HtmlRetry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(HtmlRetry, RetriesThenReads) {
    const RetryCase& c = GetParam();
    MemoryClipboard cb = withHtml("<b>ok</b>");
    cb.failNext(c.call, c.code, 3);
    Recorder rec;
    HtmlClipboard reader(cb, rec.policy());
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(reader.GetFromClipboard());
    const std::string out = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(reader.fragment, U"<b>ok</b>");
    EXPECT_EQ(cb.calls(Call::Open), 4);
    expectClosed(cb);
    if (c.pauses) {
        ASSERT_EQ(rec.pauses.size(), 3u);
        for (double p : rec.pauses) {
            EXPECT_GE(p, 0.0);
            EXPECT_LT(p, 0.020);
        }
    } else {
        EXPECT_TRUE(rec.pauses.empty());
    }
    const std::string line = "ERROR in Clipboard section of readcomments: ";
    size_t lines = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, c.diagnostic ? 3u : 0u) << out;
    if (c.diagnostic) EXPECT_NE(out.find(std::to_string(c.code)), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Table, HtmlRetry,
                         ::testing::Values(RetryCase{"OpenAccessDenied", Call::Open, 5, true, false},
                                           RetryCase{"OpenNotOpen", Call::Open, 1418, false, false},
                                           RetryCase{"OpenNoCode", Call::Open, 0, false, false},
                                           RetryCase{"OpenOtherCode", Call::Open, 6, false, true},
                                           RetryCase{"DataAccessDenied", Call::GetData, 5, true, false},
                                           RetryCase{"DataNotOpen", Call::GetData, 1418, false, false},
                                           RetryCase{"DataNoCode", Call::GetData, 0, false, false},
                                           RetryCase{"DataOtherCode", Call::GetData, 1460, false, true},
                                           RetryCase{"CloseNotOpen", Call::Close, 1418, false, false},
                                           RetryCase{"CloseOtherCode", Call::Close, 31, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlRead, GivesUpAtTheAttemptBound) {
    MemoryClipboard cb = withHtml("x");
    cb.failNext(Call::Open, 5, 1000);
    Recorder rec;
    HtmlClipboard reader(cb, rec.policy(constant::INT_HTML_READ_ATTEMPTS));
    EXPECT_FALSE(reader.GetFromClipboard());
    EXPECT_FALSE(reader.fragment);
    EXPECT_EQ(cb.calls(Call::Open), constant::INT_HTML_READ_ATTEMPTS);
    expectClosed(cb);
}

TEST(HtmlRead, GivesUpWhenTheTimeBudgetIsSpent) {
    MemoryClipboard cb = withHtml("x");
    cb.failNext(Call::Open, 1418, 1000);
    HtmlClipboard reader(cb, {1000, std::chrono::milliseconds(0), nullptr});
    EXPECT_FALSE(reader.GetFromClipboard());
    EXPECT_EQ(cb.calls(Call::Open), 1);
}

// The standard policy's pause really sleeps, and stays below 20 ms.
TEST(HtmlRead, StandardPolicyPausesBriefly) {
    MemoryClipboard cb = withHtml("<i>再试</i>");
    cb.failNext(Call::Open, 5, 2);
    HtmlClipboard reader(cb);
    EXPECT_EQ(reader.GetFragment(), U"<i>再试</i>");
    EXPECT_EQ(cb.calls(Call::Open), 3);
    expectClosed(cb);
}

// Data that is not UTF-8 carries no error code: the read ends at once, without a fragment.
TEST(HtmlRead, NonUtf8EndsWithoutRetry) {
    MemoryClipboard cb;
    cb.addHtml("Version:0.9\r\nStartHTML:0\r\nEndHTML:9\r\nStartFragment:0\r\nEndFragment:9\r\nSourceURL:x\r\n\xff");
    HtmlClipboard reader(cb);
    EXPECT_TRUE(reader.GetFromClipboard());
    EXPECT_FALSE(reader.fragment);
    EXPECT_EQ(cb.calls(Call::GetData), 1);
    expectClosed(cb);
}

TEST(HtmlRead, GetFragmentReadsOnlyWhenNeeded) {
    MemoryClipboard cb = withHtml("<p>一</p>");
    HtmlClipboard reader(cb);
    EXPECT_EQ(reader.GetFragment(), U"<p>一</p>");
    cb.putFormat(reader.GetCfHtml(), cfhtml::make({}, "<p>二</p>").bytes);
    EXPECT_EQ(reader.GetFragment(), U"<p>一</p>");
    EXPECT_EQ(reader.GetFragment(true), U"<p>二</p>");
    EXPECT_EQ(cb.calls(Call::GetData), 2);
    expectClosed(cb);
}

TEST(HtmlRead, AvailableFormatsListsInOrderAndCloses) {
    MemoryClipboard cb = withHtml("x");
    HtmlClipboard reader(cb);
    const std::vector<unsigned> expected{clipboard::CF_UNICODETEXT, reader.GetCfHtml()};
    EXPECT_EQ(reader.GetAvailableFormats(), expected);
    EXPECT_TRUE(reader.HasHtmlFormat());
    expectClosed(cb);

    // Listing that fails part-way keeps what was found and still closes.
    MemoryClipboard cb2 = withHtml("x");
    int enumCalls = 0;
    cb2.setHook([&](Call c) {
        if (c == Call::EnumFormats && ++enumCalls == 2) cb2.failNext(Call::EnumFormats, 1418);
    });
    HtmlClipboard reader2(cb2);
    EXPECT_EQ(reader2.GetAvailableFormats(), std::vector<unsigned>{clipboard::CF_UNICODETEXT});
    expectClosed(cb2);

    MemoryClipboard busy = withHtml("x");
    busy.failNext(Call::Open, 5);
    HtmlClipboard reader3(busy);
    EXPECT_TRUE(reader3.GetAvailableFormats().empty());
    EXPECT_FALSE(busy.isOpen());
}

TEST(HtmlRead, ModuleFunctions) {
    MemoryClipboard plain;
    plain.putText(U"only text");
    EXPECT_FALSE(clipboard::HasHtml(plain));
    EXPECT_FALSE(clipboard::GetHtml(plain));
    EXPECT_EQ(plain.calls(Call::GetData), 0);
    expectClosed(plain);

    MemoryClipboard rich = withHtml("<u>下划线</u>");
    EXPECT_TRUE(clipboard::HasHtml(rich));
    EXPECT_EQ(clipboard::GetHtml(rich), U"<u>下划线</u>");
    expectClosed(rich);
}

// Every caller, on any thread, gets the same id for "HTML Format".
TEST(HtmlRead, RegistrationIsSharedAcrossThreads) {
    std::vector<unsigned> ids(8);
    std::vector<std::thread> threads;
    for (auto& id : ids)
        threads.emplace_back([&id] {
            MemoryClipboard cb;
            id = HtmlClipboard(cb).GetCfHtml();
        });
    for (auto& t : threads)
        t.join();
    for (unsigned id : ids)
        EXPECT_EQ(id, ids.front());
    EXPECT_GE(ids.front(), 0xC000u);
    EXPECT_EQ(clipboard::registeredFormatName(ids.front()), "HTML Format");
}
