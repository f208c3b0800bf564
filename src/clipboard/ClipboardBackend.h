#pragma once
// The clipboard platform layer: the calls of the Windows clipboard API that the program uses,
// behind one interface. Backends: Win32 (Windows), X11 (Linux, xcb), Memory (tests).
// A backend object may be used from one thread at a time; create one per reading thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace clipboard {

/// Standard format id of plain Unicode text, as on Windows.
inline constexpr unsigned CF_UNICODETEXT = 13;

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;

    /// OpenClipboard(NULL): false when another program holds the clipboard (lastError() says why).
    virtual bool open() = 0;
    /// CloseClipboard.
    virtual bool close() = 0;
    /// EmptyClipboard; the clipboard must be open.
    virtual bool empty() = 0;
    /// GetClipboardData: the bytes of a format. CF_UNICODETEXT is UTF-16LE without the final
    /// zero; registered formats are the bytes as the owner gave them. Nothing on failure.
    virtual std::optional<std::string> getData(unsigned format) = 0;
    /// SetClipboardData with bytes in the same form as getData gives them.
    virtual bool setData(unsigned format, std::string_view bytes) = 0;
    /// EnumClipboardFormats: the format after `previous` (0 starts); 0 at the end or on failure
    /// (lastError() is 0 at the end).
    virtual unsigned enumFormats(unsigned previous) = 0;
    /// RegisterClipboardFormat: the same id for the same name, in every caller.
    virtual unsigned registerFormat(std::string_view name) = 0;
    /// GetLastError of the last failed call: 5 access denied, 1418 clipboard not open, 0 none.
    virtual unsigned long lastError() const = 0;

    /// A counter that moves whenever the clipboard's content may have changed
    /// (GetClipboardSequenceNumber on Windows, owner changes on X11).
    virtual std::uint64_t changeCount() = 0;
    /// Waits until changeCount() may have moved from what it last returned, the time has passed or
    /// wake() was called; true when a change was seen. A change between that call and this one
    /// counts: the caller has not seen it yet.
    virtual bool waitForChange(std::chrono::milliseconds timeout) = 0;
    /// True when waitForChange() learns of every change by itself, so a caller may wait long
    /// without missing one; false where only polling finds changes.
    virtual bool notifiesChanges() const { return false; }
    /// Callable from any thread: ends a waitForChange() in progress (or the next one) at once, and
    /// makes a read in progress, and every read until that waitForChange(), fail instead of
    /// waiting for the clipboard's owner.
    virtual void wake() {}
    /// True when the content on offer is marked as a secret by a password manager; nothing when
    /// that cannot be told now (another program holds the clipboard), so the caller asks again later.
    virtual std::optional<bool> isSecret() = 0;
};

/// The backend of this platform: X11 on Linux, Win32 on Windows. Nothing when no display is reachable.
std::unique_ptr<ClipboardBackend> createPlatformBackend();
/// Why createPlatformBackend gives nothing, in words for the user (UTF-8); empty when it can
/// make a backend.
std::string platformBackendError();

} // namespace clipboard
