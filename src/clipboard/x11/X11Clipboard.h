#pragma once
// The X11 clipboard backend (xcb + xfixes). Each object has its own connection and hidden window,
// so reads work from any thread without touching the toolkit. Writes take the CLIPBOARD selection
// and an X11SelectionOwner of the object serves other programs until one of them takes it over.
//
// Mapping onto the Windows calls: CF_UNICODETEXT <-> UTF8_STRING (text/plain;charset=utf-8,
// STRING); "HTML Format" <- text/html, given the CF_HTML header Windows would add. X11 has no
// clipboard lock; a write (empty, setData) takes a process-wide one like the Windows clipboard's
// until close(), and open() fails while another object holds it. A read never takes it, so a
// clipboard owner that does not answer cannot keep the program from writing. What a write sets
// goes on offer at close(), all at once: no other program can read a Windows clipboard that is
// still open, and here a reader told of the new owner must not find it empty or half written.

#include "clipboard/ClipboardBackend.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace clipboard {

class X11SelectionOwner;

class X11Clipboard final : public ClipboardBackend {
public:
    /// Error codes beyond the Windows ones this backend reports.
    static constexpr unsigned long ERROR_TIMEOUT = 1460;         ///< the owner did not answer in time
    static constexpr unsigned long ERROR_CONNECTION_LOST = 1236; ///< the X connection broke
    static constexpr unsigned long ERROR_CANCELLED = 1223;       ///< wake() ended the wait for the owner

    /// Connects to `display` (nullptr: $DISPLAY). Nothing when no server or no XFixes is there.
    static std::unique_ptr<X11Clipboard> create(const char* display = nullptr);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    bool open() override;
    bool close() override;
    bool empty() override;
    std::optional<std::string> getData(unsigned format) override;
    bool setData(unsigned format, std::string_view bytes) override;
    unsigned enumFormats(unsigned previous) override;
    unsigned registerFormat(std::string_view name) override;
    unsigned long lastError() const override { return lastError_; }
    /// Counts XFixes owner changes of CLIPBOARD; no data moves.
    std::uint64_t changeCount() override;
    /// Blocks on the connection until an owner change arrives or the time is up. Compare
    /// changeCount() values to learn whether anything changed since an earlier look.
    bool waitForChange(std::chrono::milliseconds timeout) override;
    /// XFixes tells of every owner change.
    bool notifiesChanges() const override { return true; }
    void wake() override;
    std::optional<bool> isSecret() override;

    /// How long a read waits for the owner's answer (each step of a large transfer restarts it).
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    /// True while this object's data is the clipboard's content.
    bool ownsClipboard() const;

private:
    struct Atoms;
    X11Clipboard() = default;

    bool holdsOpen() const { return open_; }
    /// Takes the process-wide lock for a write; false (access denied) while another object writes.
    bool lockForWrite();
    /// Polls the connection and the wake-up pipe; false when woken (the pipe stays readable).
    bool pollConnection(int timeoutMs);
    void consumeWake();
    // Events are xcb_generic_event_t, which cannot be declared ahead.
    void handleEvent(const void* ev);
    void drainEvents();
    /// Waits for an event `match` accepts, handling the others; nullptr on timeout or a broken connection.
    void* waitFor(bool (*match)(const void*, const void*), const void* arg,
                  std::chrono::steady_clock::time_point deadline);
    /// Asks the owner for `target`; the bytes and their type, or nothing (lastError_ says why).
    std::optional<std::string> convert(std::uint32_t target, std::uint32_t* type = nullptr);
    std::optional<std::string> readProperty(std::uint32_t* type);
    const std::vector<std::uint32_t>& targets();
    bool offers(std::uint32_t atom);
    std::optional<std::string> readText();
    std::optional<std::string> readHtml();
    std::optional<std::uint32_t> serverTime();
    bool takeOwnership();
    /// Puts the write made since open() on offer; false (lastError_ says why) when it cannot.
    bool publish();
    std::uint32_t atomFor(std::string_view name);

    xcb_connection_t* conn_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint8_t xfixesEvent_ = 0;
    std::unique_ptr<Atoms> atoms_;
    std::unique_ptr<X11SelectionOwner> owner_; // made on the first write
    struct Staged;
    std::unique_ptr<Staged> staged_; // the write in progress, until close()
    std::string display_;
    std::optional<std::vector<std::uint32_t>> targets_; // cached between open() and close()
    std::optional<std::vector<unsigned>> formats_;      // the same, as format ids
    std::vector<std::uint32_t> scratch_;                // the offer read while not open
    std::uint64_t changes_ = 0;
    bool open_ = false;
    int wakeRead_ = -1, wakeWrite_ = -1; // a pipe: readable once wake() was called
    unsigned long lastError_ = 0;
    std::chrono::milliseconds timeout_{1000};
};

} // namespace clipboard
