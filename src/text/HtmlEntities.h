#pragma once
// Character references of HTML: the complete table of named references (generated at build time
// from the standard list) and the decoding rules browsers apply to text and attribute values.

#include <span>
#include <string>
#include <string_view>

namespace html {

struct NamedReference {
    std::string_view name; ///< with its ";" where the name needs one ("amp;"); legacy names also appear without
    char32_t first;        ///< the first code point
    char32_t second;       ///< a second code point, or 0
};

/// Every named reference, sorted by name.
std::span<const NamedReference> namedReferences();

/// The reference of exactly this name ("amp;", "amp"), or nothing.
const NamedReference* findNamedReference(std::string_view name);

/// Decodes the character references of a text: named ones (the longest name that matches, legacy
/// names also without ";"), decimal and hexadecimal ones. In attribute values a legacy name
/// without ";" followed by a letter, a digit or "=" stays as written. Anything that is not a
/// reference stays as written.
std::u32string decodeCharacterReferences(std::u32string_view text, bool inAttribute = false);
/// The same, appending to `out`.
void appendDecoded(std::u32string& out, std::u32string_view text, bool inAttribute = false);

/// Decodes one reference whose "&" stands at `amp`; appends the result to `out` and returns the
/// number of characters consumed (the "&" included), or 0 when no reference starts there.
size_t decodeCharacterReferenceAt(std::u32string_view text, size_t amp, std::u32string& out, bool inAttribute);

} // namespace html
