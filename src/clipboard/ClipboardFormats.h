#pragma once
// Helpers every backend shares: the CF_UNICODETEXT byte form and the process-wide table of
// registered format names (the Windows backend uses RegisterClipboardFormat instead).

#include <optional>
#include <string>
#include <string_view>

namespace clipboard {

/// UTF-32 text as CF_UNICODETEXT bytes: UTF-16LE without the final zero.
std::string toUnicodeTextBytes(std::u32string_view text);
/// CF_UNICODETEXT bytes to UTF-32, zero units kept (a backend whose format has a terminator cuts
/// there itself); a trailing odd byte is dropped.
std::u32string fromUnicodeTextBytes(std::string_view bytes);

/// The id of a registered format name: the same for the same name in every thread, from 0xC000 on
/// as on Windows. Names compare exactly.
unsigned registeredFormatId(std::string_view name);
/// The name registered under an id, if any.
std::optional<std::string> registeredFormatName(unsigned id);

} // namespace clipboard
