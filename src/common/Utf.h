#pragma once
// Conversions between the encodings the program meets at its edges. Core text is UTF-32.

#include <filesystem>
#include <string>
#include <string_view>

namespace utf {

/// UTF-8 to UTF-32; each invalid byte sequence becomes U+FFFD.
std::u32string toU32(std::string_view utf8);
/// UTF-8 to UTF-32 keeping only the well-formed sequences: each invalid byte is dropped.
std::u32string toU32Dropping(std::string_view utf8);
/// UTF-32 to UTF-8; code points that are not valid scalar values become U+FFFD.
std::string toU8(std::u32string_view text);
/// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool isValidUtf8(std::string_view bytes);
/// UTF-16 (native order) to UTF-32; unpaired surrogates become U+FFFD.
std::u32string fromU16(std::u16string_view text);
/// UTF-32 to UTF-16 (native order).
std::u16string toU16(std::u32string_view text);
/// A path as UTF-8, for messages and for libraries that take UTF-8 file names. Never use
/// path::string() for that: on Windows it is the ANSI code page, which garbles or throws on a
/// Chinese name.
std::string pathToU8(const std::filesystem::path& path);

} // namespace utf
