#include "clipboard/win32/Win32Clipboard.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstring>

namespace clipboard {
namespace {

constexpr const char* kExcludeFromMonitors = "ExcludeClipboardContentFromMonitorProcessing";
constexpr const char* kViewerIgnore = "Clipboard Viewer Ignore";
constexpr const char* kHistoryAllowed = "CanIncludeInClipboardHistory";

} // namespace

bool Win32Clipboard::failed() {
    lastError_ = GetLastError();
    return false;
}

bool Win32Clipboard::isTextFormat(unsigned format) {
    if (htmlFormat_ == 0) htmlFormat_ = RegisterClipboardFormatA("HTML Format");
    return format == CF_UNICODETEXT || format == htmlFormat_;
}

bool Win32Clipboard::open() {
    if (!OpenClipboard(nullptr)) return failed();
    open_ = true;
    return true;
}

bool Win32Clipboard::close() {
    open_ = false;
    if (!CloseClipboard()) return failed();
    return true;
}

bool Win32Clipboard::empty() {
    return EmptyClipboard() ? true : failed();
}

std::optional<std::string> Win32Clipboard::getData(unsigned format) {
    // GetClipboardData leaves the error untouched when the format is simply not there.
    SetLastError(0);
    HANDLE handle = GetClipboardData(format);
    if (!handle) return failed(), std::nullopt;
    const void* locked = GlobalLock(handle);
    if (!locked) return failed(), std::nullopt;
    const SIZE_T size = GlobalSize(handle);
    std::string bytes(static_cast<const char*>(locked), size);
    GlobalUnlock(handle);
    if (format == CF_UNICODETEXT) {
        size_t units = 0;
        while (units * 2 + 1 < bytes.size() && (bytes[units * 2] != '\0' || bytes[units * 2 + 1] != '\0'))
            ++units;
        bytes.resize(units * 2);
    } else if (isTextFormat(format)) {
        // The allocation may be larger than the text; the text ends at its zero byte.
        if (const size_t end = bytes.find('\0'); end != std::string::npos) bytes.resize(end);
    }
    lastError_ = 0;
    return bytes;
}

bool Win32Clipboard::setData(unsigned format, std::string_view bytes) {
    const size_t terminator = format == CF_UNICODETEXT ? 2 : isTextFormat(format) ? 1 : 0;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + terminator);
    if (!handle) return failed();
    void* locked = GlobalLock(handle);
    if (!locked) {
        failed();
        GlobalFree(handle);
        return false;
    }
    std::memcpy(locked, bytes.data(), bytes.size());
    std::memset(static_cast<char*>(locked) + bytes.size(), 0, terminator);
    GlobalUnlock(handle);
    if (!SetClipboardData(format, handle)) {
        failed();
        GlobalFree(handle); // still ours: the system took nothing
        return false;
    }
    return true;
}

unsigned Win32Clipboard::enumFormats(unsigned previous) {
    const UINT next = EnumClipboardFormats(previous);
    if (next == 0) lastError_ = GetLastError(); // ERROR_SUCCESS at the end of the list
    return next;
}

unsigned Win32Clipboard::registerFormat(std::string_view name) {
    const UINT id = RegisterClipboardFormatA(std::string(name).c_str());
    if (id == 0) failed();
    return id;
}

std::uint64_t Win32Clipboard::changeCount() {
    seen_ = GetClipboardSequenceNumber();
    return seen_;
}

bool Win32Clipboard::waitForChange(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (GetClipboardSequenceNumber() == seen_) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return false;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        Sleep(static_cast<DWORD>(std::clamp<long long>(ms, 1, 20)));
    }
    return true;
}

std::optional<bool> Win32Clipboard::isSecret() {
    if (IsClipboardFormatAvailable(RegisterClipboardFormatA(kExcludeFromMonitors)) ||
        IsClipboardFormatAvailable(RegisterClipboardFormatA(kViewerIgnore)))
        return true;
    const UINT history = RegisterClipboardFormatA(kHistoryAllowed);
    if (!IsClipboardFormatAvailable(history)) return false;
    // The format holds a DWORD; 0 keeps the content out of the history. A clipboard that another
    // program holds cannot be read now: undecided, so the caller asks again rather than guess.
    const bool openedHere = !open_ && OpenClipboard(nullptr);
    if (!open_ && !openedHere) {
        failed();
        return std::nullopt;
    }
    // Data that is there but cannot be read errs on the side of not capturing.
    bool secret = true;
    if (HANDLE handle = GetClipboardData(history)) {
        if (const void* locked = GlobalLock(handle)) {
            DWORD value = 1;
            if (GlobalSize(handle) >= sizeof value) std::memcpy(&value, locked, sizeof value);
            secret = value == 0;
            GlobalUnlock(handle);
        }
    }
    if (openedHere) CloseClipboard();
    return secret;
}

std::unique_ptr<ClipboardBackend> createPlatformBackend() {
    return std::make_unique<Win32Clipboard>();
}

std::string platformBackendError() {
    return {};
}

} // namespace clipboard
