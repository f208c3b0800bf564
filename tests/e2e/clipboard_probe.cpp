// Drives the X11 clipboard backend for the end-to-end test, against a real X server and xclip.
//   read-text            prints the plain text
//   read-html            prints the text with formatted text preferred (the HTML fragment if offered)
//   write FILE [SECS]    puts the file's text on the clipboard, prints "ready", serves it until another
//                        program takes the clipboard (exit 0) or SECS pass (exit 3)
//   watch SECS           prints "ready", exits 0 when the clipboard changes within SECS, else 3
//   selftest             in-process checks: open exclusivity, secrets, reading back our own write
//   hung-owner           with an owner that never answers: a write works while a read waits for
//                        it, and wake() ends that read
//   flood RATE SECS FMT  puts RATE distinct texts a second on the clipboard for SECS (FMT holds one
//                        %d, the running number from 1), prints how many were written
//   hover X Y AX AY SECS every second moves the pointer to (AX, AY), then onto (X, Y), and prints
//                        the milliseconds until a new window maps there (a tooltip); -1 after 5 s
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardFormats.h"
#include "clipboard/x11/X11Clipboard.h"
#include "common/Utf.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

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

    // One writer at a time in the process, as on Windows; readers take no lock.
    if (!a->open() || !b->open()) return fail("two readers open at once");
    if (!b->close()) return fail("close b");
    if (!a->empty()) return fail("empty a");
    if (b->open() || b->lastError() != 5) return fail("open while another writes must fail with 5");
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

    // A reader told of the new owner reads the whole write, however long the writer takes over it.
    ClipboardRead told;
    std::thread reader([&] {
        if (b->waitForChange(3000ms)) told = getClipboard(*b);
    });
    const bool begun = a->open() && a->empty();
    std::this_thread::sleep_for(100ms);
    const bool written = begun && a->setData(CF_UNICODETEXT, toUnicodeTextBytes(U"written slowly")) && a->close();
    reader.join();
    if (!written) return fail("slow write");
    if (!told.ok || told.text != U"written slowly") return fail("a reader told of the new owner found the write unfinished");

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

int hungOwner() {
    // An owner that takes the clipboard and then never answers a request for it.
    xcb_connection_t* hung = xcb_connect(nullptr, nullptr);
    if (!hung || xcb_connection_has_error(hung)) return fail("no display");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(hung)).data;
    const xcb_window_t window = xcb_generate_id(hung);
    xcb_create_window(hung, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(hung, xcb_intern_atom(hung, 0, 9, "CLIPBOARD"), nullptr);
    if (!atom) return fail("atom");
    xcb_set_selection_owner(hung, window, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    // A round trip: the owner change is on the server before the reads start.
    std::free(xcb_get_input_focus_reply(hung, xcb_get_input_focus(hung), nullptr));

    auto reader = X11Clipboard::create();
    auto writer = X11Clipboard::create();
    if (!reader || !writer) return fail("no display");
    reader->setTimeout(30s);
    ClipboardRead r;
    std::atomic<bool> done{false};
    std::thread read([&] {
        r = getClipboard(*reader);
        done = true;
    });
    // The request reaches the owner, which never answers it: the read is still waiting then.
    bool asked = false;
    for (const auto until = std::chrono::steady_clock::now() + 10s; !asked && std::chrono::steady_clock::now() < until;) {
        xcb_generic_event_t* ev = xcb_poll_for_event(hung);
        if (!ev) {
            std::this_thread::sleep_for(5ms);
            continue;
        }
        asked = (ev->response_type & ~0x80) == XCB_SELECTION_REQUEST;
        std::free(ev);
    }
    if (!asked) return fail("the read never asked the hung owner");
    std::this_thread::sleep_for(100ms);
    if (done) return fail("the hung owner answered");
    if (!setClipboard(*writer, U"written meanwhile")) return fail("write while a read waits for a hung owner");
    reader->wake();
    read.join();
    if (r.ok || reader->lastError() != X11Clipboard::ERROR_CANCELLED) return fail("wake did not end the read");
    // The wake-up is used up by the next wait; then reads reach the (new) owner again.
    reader->waitForChange(0ms);
    r = getClipboard(*reader);
    if (!r.ok || r.text != U"written meanwhile") return fail("read after the wake-up");
    xcb_disconnect(hung);
    std::puts("hung owner ok");
    return 0;
}

int flood(int rate, int seconds, const char* format) {
    auto cb = X11Clipboard::create();
    if (!cb || rate <= 0) return fail("no display");
    const auto period = std::chrono::nanoseconds(1'000'000'000 / rate);
    const auto start = std::chrono::steady_clock::now();
    const int total = rate * seconds;
    int written = 0;
    char text[512];
    // When a write comes late, the ones after it catch up, so some texts stay on offer for less
    // than the period: no reader can see a text that lives shorter than its read.
    std::vector<std::chrono::steady_clock::time_point> at;
    at.reserve(static_cast<size_t>(total));
    for (int i = 1; i <= total; ++i) {
        std::this_thread::sleep_until(start + period * (i - 1));
        std::snprintf(text, sizeof text, format, i);
        if (setClipboard(*cb, utf::toU32(text))) ++written;
        at.push_back(std::chrono::steady_clock::now());
    }
    int brief = 0;
    for (size_t i = 1; i < at.size(); ++i)
        if (at[i] - at[i - 1] < 2ms) ++brief;
    std::fprintf(stderr, "texts on offer for less than 2 ms: %d\n", brief);
    std::printf("%d\n", written);
    std::fflush(stdout);
    // The last text stays on offer until another program takes the clipboard.
    while (cb->ownsClipboard())
        std::this_thread::sleep_for(20ms);
    return 0;
}

// The pointer's way onto a control and the map of the window that answers it, as a user sees it.
int hover(int x, int y, int awayX, int awayY, int seconds) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) return fail("no display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, static_cast<std::int16_t>(awayX),
                         static_cast<std::int16_t>(awayY));
        xcb_flush(c);
        std::this_thread::sleep_for(300ms);
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c))
            std::free(ev);
        const auto start = std::chrono::steady_clock::now();
        xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        xcb_flush(c);
        double ms = -1;
        while (std::chrono::steady_clock::now() - start < 5s) {
            xcb_generic_event_t* ev = xcb_poll_for_event(c);
            if (!ev) {
                if (xcb_connection_has_error(c)) return fail("connection lost");
                std::this_thread::sleep_for(200us);
                continue;
            }
            const bool mapped = (ev->response_type & ~0x80) == XCB_MAP_NOTIFY;
            std::free(ev);
            if (mapped) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        std::printf("%.1f\n", ms);
        std::fflush(stdout);
        std::this_thread::sleep_until(start + 1s);
    }
    xcb_disconnect(c);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("usage");
    const std::string cmd = argv[1];
    if (cmd == "selftest") return selftest();
    if (cmd == "hung-owner") return hungOwner();
    if (cmd == "flood" && argc >= 5) return flood(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    if (cmd == "hover" && argc >= 7)
        return hover(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                     std::atoi(argv[6]));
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
