// The Win32 clipboard backend against the real Windows clipboard API (run under Wine on Linux):
// round trips, the sequence number, the formats that mark content as secret, and a clipboard that
// another thread holds.
#include "../CfHtmlFixture.h"
#include "clipboard/Clipboard.h"
#include "clipboard/HTMLClipboard.h"
#include "clipboard/win32/Win32Clipboard.h"
#include "common/Utf.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using clipboard::Win32Clipboard;
using namespace std::chrono_literals;

namespace {

/// A message-only window of the calling thread. Other programs open the clipboard with a window of
/// their own; Wine (unlike Windows) lets two opens without a window share the clipboard.
struct OwnWindow {
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ~OwnWindow() { DestroyWindow(hwnd); }
};

/// True when another program (a thread with its own window) can open the clipboard: nothing of
/// ours holds it.
bool freeForOthers() {
    bool opened = false;
    std::thread([&] {
        OwnWindow window;
        opened = OpenClipboard(window.hwnd) != 0;
        if (opened) CloseClipboard();
    }).join();
    return opened;
}

/// Another thread that opens the clipboard and keeps it until released, as a busy program does.
class Holder {
public:
    Holder() {
        thread_ = std::thread([this] {
            OwnWindow window;
            const bool opened = OpenClipboard(window.hwnd) != 0;
            {
                std::lock_guard lock(mutex_);
                opened_ = opened;
                holding_ = true;
            }
            changed_.notify_all();
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return released_; });
            if (opened) CloseClipboard();
        });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return holding_; });
    }
    ~Holder() {
        release();
        thread_.join();
    }
    bool opened() {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false, opened_ = false, released_ = false;
    std::thread thread_;
};

/// Puts formats on the clipboard the way another program would: the raw API, bytes as given.
void putRaw(const std::vector<std::pair<UINT, std::string>>& formats) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [format, bytes] : formats) {
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(handle), bytes.data(), bytes.size());
        GlobalUnlock(handle);
        EXPECT_TRUE(SetClipboardData(format, handle)) << format;
    }
    CloseClipboard();
}

std::string unicodeText(std::u16string_view text) {
    std::string bytes((text.size() + 1) * 2, '\0');
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

std::string dword(DWORD value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

UINT registered(const char* name) {
    return RegisterClipboardFormatA(name);
}

} // namespace

TEST(Win32Clipboard, TextRoundTripsAndIsNeverLeftOpen) {
    Win32Clipboard backend;
    const std::u32string large(2'000'000, U'文');
    for (const std::u32string& text :
         {std::u32string(U"链接：https://pan.example.cn/s/1 提取码：ab12\r\n𠀀 astral"), std::u32string(U""), large}) {
        ASSERT_TRUE(clipboard::setClipboard(backend, text)) << text.size();
        EXPECT_TRUE(freeForOthers());
        const clipboard::ClipboardRead read = clipboard::getClipboard(backend);
        EXPECT_TRUE(read.ok);
        EXPECT_FALSE(read.secret);
        EXPECT_EQ(read.text.size(), text.size());
        EXPECT_TRUE(read.text == text) << text.size();
        EXPECT_TRUE(freeForOthers());
    }
    // Another program's text, read through the raw API, ends at its zero unit.
    putRaw({{CF_UNICODETEXT, unicodeText(u"外来的文字") + std::string(6, 'x')}});
    EXPECT_EQ(clipboard::getClipboard(backend).text, U"外来的文字");
}

TEST(Win32Clipboard, HtmlFormatRoundTripsThroughTheReader) {
    Win32Clipboard backend;
    const cfhtml::Data data = cfhtml::make({}, "<b>中文</b> 片段 <a href=\"https://x.cn/\">链接</a>");
    // Producers often hand over more bytes than the text: the data ends at its zero byte.
    putRaw({{CF_UNICODETEXT, unicodeText(u"plain")},
            {registered("HTML Format"), data.bytes + std::string(1, '\0') + "garbage"}});
    EXPECT_EQ(backend.registerFormat("HTML Format"), registered("HTML Format"));
    EXPECT_TRUE(clipboard::HasHtml(backend));
    const std::optional<std::u32string> fragment = clipboard::GetHtml(backend);
    ASSERT_TRUE(fragment);
    EXPECT_EQ(*fragment, utf::toU32(data.fragment));
    EXPECT_EQ(clipboard::getClipboardText(backend, true).text, utf::toU32(data.fragment));
    EXPECT_EQ(clipboard::getClipboardText(backend, false).text, U"plain");
    EXPECT_TRUE(freeForOthers());

    // Our own writer of a registered text format adds the terminator, and the reader takes it back.
    ASSERT_TRUE(backend.open());
    ASSERT_TRUE(backend.empty());
    ASSERT_TRUE(backend.setData(backend.registerFormat("HTML Format"), data.bytes));
    ASSERT_TRUE(backend.close());
    EXPECT_EQ(clipboard::GetHtml(backend), utf::toU32(data.fragment));
    EXPECT_EQ(clipboard::getClipboard(backend).text, U"") << "no text on offer";
}

TEST(Win32Clipboard, SequenceNumberMovesWithEveryWrite) {
    Win32Clipboard backend;
    ASSERT_TRUE(clipboard::setClipboard(backend, U"one"));
    const std::uint64_t before = backend.changeCount();
    EXPECT_EQ(backend.changeCount(), before) << "reading changes nothing";
    clipboard::getClipboard(backend);
    EXPECT_EQ(backend.changeCount(), before);
    EXPECT_FALSE(backend.waitForChange(30ms));

    std::thread writer([] {
        std::this_thread::sleep_for(20ms);
        Win32Clipboard other;
        clipboard::setClipboard(other, U"two");
    });
    EXPECT_TRUE(backend.waitForChange(5s));
    writer.join();
    EXPECT_NE(backend.changeCount(), before);
    EXPECT_EQ(clipboard::getClipboard(backend).text, U"two");

    // A write after the caller last looked at the count, but before it waits, is not waited past.
    Win32Clipboard other;
    ASSERT_TRUE(clipboard::setClipboard(other, U"three"));
    EXPECT_TRUE(backend.waitForChange(0ms)) << "the write before the wait was missed";
}

TEST(Win32Clipboard, ExclusionFormatsMarkTheContentSecret) {
    Win32Clipboard backend;
    const std::string text = unicodeText(u"hunter2");
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, std::string>> extra;
        bool secret;
    };
    const std::vector<Case> cases = {
        {"no marker", {}, false},
        {"excluded from monitors", {{registered("ExcludeClipboardContentFromMonitorProcessing"), dword(0)}}, true},
        {"viewer ignore", {{registered("Clipboard Viewer Ignore"), dword(0)}}, true},
        {"kept out of the history", {{registered("CanIncludeInClipboardHistory"), dword(0)}}, true},
        {"allowed in the history", {{registered("CanIncludeInClipboardHistory"), dword(1)}}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<UINT, std::string>> formats = {{CF_UNICODETEXT, text}};
        formats.insert(formats.end(), c.extra.begin(), c.extra.end());
        putRaw(formats);
        EXPECT_EQ(backend.isSecret(), std::optional<bool>(c.secret)) << c.name;
        const clipboard::ClipboardRead read = clipboard::getClipboard(backend);
        EXPECT_TRUE(read.ok) << c.name;
        EXPECT_EQ(read.secret, c.secret) << c.name;
        EXPECT_EQ(read.text, c.secret ? U"" : U"hunter2") << c.name;
        EXPECT_TRUE(freeForOthers()) << c.name;
    }
}

TEST(Win32Clipboard, ABusyClipboardGivesAccessDeniedAndNeverASecret) {
    Win32Clipboard backend;
    putRaw({{CF_UNICODETEXT, unicodeText(u"normal copy")}, {registered("CanIncludeInClipboardHistory"), dword(1)}});
    {
        Holder holder;
        ASSERT_TRUE(holder.opened());
        EXPECT_FALSE(backend.open());
        EXPECT_EQ(backend.lastError(), 5u) << "access denied";
        const clipboard::ClipboardRead read = clipboard::getClipboard(backend);
        EXPECT_FALSE(read.ok) << "the plain read fails at once";
        EXPECT_TRUE(read.text.empty());
        // Whether the copy is a secret cannot be told while the clipboard is held: undecided, so
        // the poller reads it again instead of dropping a normal copy.
        EXPECT_EQ(backend.isSecret(), std::nullopt);
    }
    EXPECT_EQ(backend.isSecret(), std::optional<bool>(false));
    EXPECT_EQ(clipboard::getClipboard(backend).text, U"normal copy");
    EXPECT_TRUE(freeForOthers());
}

TEST(Win32Clipboard, HtmlReadRetriesWhileAnotherThreadHoldsTheClipboard) {
    Win32Clipboard backend;
    const cfhtml::Data data = cfhtml::make({}, "<i>稍后</i>");
    putRaw({{registered("HTML Format"), data.bytes}});

    std::vector<double> pauses;
    auto holder = std::make_unique<Holder>();
    ASSERT_TRUE(holder->opened());
    clipboard::RetryPolicy policy = clipboard::RetryPolicy::standard();
    policy.maxAttempts = 1000;
    policy.budget = 10s;
    // Each pause after "access denied" is a random time below 20 ms; the holder lets go after a few.
    policy.pause = [&](std::chrono::duration<double> d) {
        pauses.push_back(d.count());
        if (pauses.size() == 5) holder->release();
        std::this_thread::sleep_for(d);
    };
    clipboard::HtmlClipboard reader(backend, policy);
    ASSERT_TRUE(reader.GetFromClipboard());
    EXPECT_EQ(reader.fragment, utf::toU32(data.fragment));
    ASSERT_GE(pauses.size(), 5u);
    for (double p : pauses) {
        EXPECT_GE(p, 0.0);
        EXPECT_LT(p, 0.02);
    }
    holder.reset();
    EXPECT_TRUE(freeForOthers());

    // Held for good: the read gives up at its bound and leaves nothing open.
    Holder forever;
    pauses.clear();
    policy.maxAttempts = 4;
    policy.pause = [&](std::chrono::duration<double> d) { pauses.push_back(d.count()); };
    clipboard::HtmlClipboard giveUp(backend, policy);
    EXPECT_FALSE(giveUp.GetFromClipboard());
    EXPECT_FALSE(giveUp.fragment);
    EXPECT_EQ(pauses.size(), 4u);
}
