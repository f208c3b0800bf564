#include "clipboard/Clipboard.h"

#include "clipboard/ClipboardFormats.h"
#include "clipboard/HTMLClipboard.h"

namespace clipboard {
namespace {

// A secret is reported but its text is dropped at once, so it never travels further. A read whose
// secrecy could not be told is a failed read: the caller tries again, and nothing counts as seen.
ClipboardRead result(std::u32string text, std::optional<bool> secret) {
    ClipboardRead r;
    if (!secret) return r;
    r.ok = true;
    r.secret = *secret;
    if (!*secret) r.text = std::move(text);
    return r;
}

} // namespace

ClipboardRead getClipboard(ClipboardBackend& backend) {
    if (!backend.open()) return {};
    const std::optional<std::string> data = backend.getData(CF_UNICODETEXT);
    // No error code means the clipboard simply offers no text (an image, say): an empty read, not a failure.
    const bool readFine = data || backend.lastError() == 0;
    const std::optional<bool> secret = backend.isSecret();
    const bool closed = backend.close();
    if (!readFine || !closed) return {};
    return result(data ? fromUnicodeTextBytes(*data) : std::u32string(), secret);
}

ClipboardRead getHtmlCliboard(ClipboardBackend& backend) {
    if (HasHtml(backend)) {
        if (std::optional<std::u32string> fragment = GetHtml(backend))
            return result(std::move(*fragment), backend.isSecret());
    }
    return getClipboard(backend);
}

ClipboardRead getClipboardText(ClipboardBackend& backend, bool formatText) {
    return formatText ? getHtmlCliboard(backend) : getClipboard(backend);
}

bool setClipboard(ClipboardBackend& backend, std::u32string_view text) {
    if (!backend.open()) return false;
    if (!backend.empty() || !backend.setData(CF_UNICODETEXT, toUnicodeTextBytes(text))) {
        backend.close();
        return false;
    }
    return backend.close();
}

} // namespace clipboard
