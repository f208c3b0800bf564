// Drives the X11 clipboard backend for the end-to-end test, against a real X server and xclip.
//   read-text            prints the plain text
//   read-html            prints the text with formatted text preferred (the HTML fragment if offered)
//   write FILE [SECS]    puts the file's text on the clipboard, prints "ready", serves it until another
//                        program takes the clipboard (exit 0) or SECS pass (exit 3)
//   watch SECS           prints "ready", exits 0 when the clipboard changes within SECS, else 3
//   selftest             in-process checks: open exclusivity, secrets, reading back our own write
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardFormats.h"
#include "clipboard/x11/X11Clipboard.h"
#include "common/Utf.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

using namespace clipboard;
using namespace std::chrono_literals;

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

int selftest() {
    auto a = X11Clipboard::create();
    auto b = X11Clipboard::create();
    if (!a || !b) return fail("no display");

    // One holder at a time in the process, as on Windows.
    if (!a->open()) return fail("open a");
    if (b->open() || b->lastError() != 5) return fail("second open must fail with 5");
    if (!a->close() || a->close() || a->lastError() != 1418) return fail("close pairing");
    if (b->getData(CF_UNICODETEXT) || b->lastError() != 1418) return fail("read without open must fail with 1418");

    // Our write is readable by another connection, from another thread, and moves its counter.
    const std::uint64_t before = b->changeCount();
    const std::u32string text = U"汉字 𠀀 tab\there";
    if (!setClipboard(*a, text)) return fail("write");
    if (!a->ownsClipboard()) return fail("owner");
    ClipboardRead r;
    std::thread([&] { r = getClipboard(*b); }).join();
    if (!r.ok || r.text != text || r.secret) return fail("read back");
    if (!b->waitForChange(2000ms) && b->changeCount() == before) return fail("change not seen");
    const std::uint64_t settled = b->changeCount();
    std::this_thread::sleep_for(200ms);
    if (b->changeCount() != settled) return fail("counter moved while nothing changed");
    if (b->waitForChange(100ms)) return fail("waitForChange saw a change that did not happen");

    // A password manager's hint marks the content secret; its text is not handed out.
    if (!a->open() || !a->empty() || !a->setData(CF_UNICODETEXT, toUnicodeTextBytes(U"hunter2")) ||
        !a->setData(a->registerFormat("x-kde-passwordManagerHint"), "secret") || !a->close())
        return fail("secret write");
    r = getClipboardText(*b, true);
    if (!r.ok || !r.secret || !r.text.empty()) return fail("secret read");

    // Formats on offer map back to Windows ids.
    if (!b->open()) return fail("open b");
    if (b->enumFormats(0) != CF_UNICODETEXT || b->enumFormats(CF_UNICODETEXT) != 0 || b->lastError() != 0)
        return fail("enumFormats");
    b->close();
    std::puts("selftest ok");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("usage");
    const std::string cmd = argv[1];
    if (cmd == "selftest") return selftest();
    auto cb = X11Clipboard::create();
    if (!cb) return fail("no display");
    if (cmd == "read-text" || cmd == "read-html") {
        const ClipboardRead r = getClipboardText(*cb, cmd == "read-html");
        if (!r.ok) return fail("read");
        std::fwrite(utf::toU8(r.text).data(), 1, utf::toU8(r.text).size(), stdout);
        return 0;
    }
    if (cmd == "write" && argc >= 3) {
        std::ifstream in(argv[2], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!setClipboard(*cb, utf::toU32(bytes))) return fail("write");
        std::puts("ready");
        std::fflush(stdout);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(argc >= 4 ? std::atoi(argv[3]) : 30);
        while (cb->ownsClipboard())
            if (std::chrono::steady_clock::now() > until)
                return 3;
            else
                std::this_thread::sleep_for(20ms);
        return 0;
    }
    if (cmd == "watch" && argc >= 3) {
        const std::uint64_t start = cb->changeCount();
        std::puts("ready");
        std::fflush(stdout);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
        while (std::chrono::steady_clock::now() < until) {
            cb->waitForChange(200ms);
            if (cb->changeCount() != start) return 0;
        }
        return 3;
    }
    return fail("usage");
}
