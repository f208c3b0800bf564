#pragma once
// The program's clipboard operations on top of the platform layer.

#include "clipboard/ClipboardBackend.h"

#include <string>
#include <string_view>

namespace clipboard {

/// One read of the capture text.
struct ClipboardRead {
    std::u32string text; ///< the text, empty on failure and for a secret
    bool ok = false;     ///< false when opening, reading or closing failed, or secrecy could not be told;
                         ///< true for a clipboard without text
    bool secret = false; ///< the content is marked secret by a password manager: never capture it
};

/// getClipboard: the plain Unicode text; every failure gives the empty text.
ClipboardRead getClipboard(ClipboardBackend& backend);
/// getHtmlCliboard: the HTML fragment when the clipboard offers "HTML Format", else getClipboard.
ClipboardRead getHtmlCliboard(ClipboardBackend& backend);
/// getClipboardText: getHtmlCliboard when formatted text is preferred, else getClipboard.
ClipboardRead getClipboardText(ClipboardBackend& backend, bool formatText);
/// setClipboard: open, empty, put CF_UNICODETEXT, close. False on failure; never leaves it open.
bool setClipboard(ClipboardBackend& backend, std::u32string_view text);

} // namespace clipboard
