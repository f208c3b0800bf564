#pragma once
// Writing text files in the encoding the user chose, through the atomic writer every file of the
// program goes through, and reading text files of unknown encoding. Paths are
// std::filesystem::path; texts are UTF-32. Errors are values.

#include "common/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace publicMethods {

/// The encoded bytes of a text, or why it cannot be encoded.
struct EncodeResult {
    WriteResult::Status status = WriteResult::Status::Written; // Unmappable, or Failed for an unknown encoding
    std::string bytes;
    std::string error;
};

/// The text in `encoding` (names as ICU knows them: "UTF-8", "GB2312", "GB18030", "GBK", "BIG5",
/// "UTF-16" …), stopping at the first character the encoding cannot represent. "UTF-16" is
/// little-endian with the mark FF FE; no other encoding gets a mark. Line feeds are not touched.
EncodeResult encodeText(std::u32string_view text, std::string_view encoding);

/// Takes the next piece of a file's bytes; false when it could not be written.
using ByteSink = std::function<bool(std::string_view)>;
/// writeFileAtomically() with the bytes handed over piece by piece: `produce` feeds them to the
/// sink and returns Written, or the reason to give up (the previous file then stays).
WriteResult writeFileAtomically(const std::filesystem::path& path,
                                const std::function<WriteResult(const ByteSink&)>& produce);

/// saveTextFile: the text in `encoding`, every line feed written as CR LF, atomically. Unmappable
/// when a character cannot be represented; Failed when the file cannot be written or the encoding
/// is unknown. In both cases the previous file is untouched. The text is encoded piece by piece
/// straight into the file, so a large text is never copied whole. With `lineFeedAfter` one more
/// line feed follows the text.
WriteResult saveTextFile(const std::filesystem::path& path, std::u32string_view text,
                         std::string_view encoding = "UTF-8", bool lineFeedAfter = false);
/// saveTextFile() of UTF-16 text, as widgets hold it (an unpaired surrogate is written as U+FFFD).
WriteResult saveTextFile(const std::filesystem::path& path, std::u16string_view text,
                         std::string_view encoding = "UTF-8", bool lineFeedAfter = false);

/// "utf-8" for bytes that are valid UTF-8 (with or without a byte-order mark, no NUL byte);
/// otherwise the legacy encoding the detector guesses, "utf-8" when it gives no answer.
std::string detectCode(std::string_view bytes);
/// detectFileCode: detectCode() of the file's bytes ("utf-8" also when the file cannot be read).
std::string detectFileCode(const std::filesystem::path& path);

/// The bytes decoded in `encoding` with every CR LF, lone CR and lone LF turned into a line feed
/// (a leading byte-order mark dropped); when they do not decode in it (or it is unknown), the
/// valid UTF-8 sequences of the bytes with line breaks as they are.
std::u32string decodeTextBytes(std::string_view bytes, std::string_view encoding);

/// Bytes decoded by decodeText().
struct DecodedText {
    std::u32string text;
    std::string encoding; ///< the encoding given, or the one detectCode() chose
    bool fits = true;     ///< false when the bytes do not decode in it: `text` is then their valid UTF-8
};

/// decodeTextBytes() in `encoding`, or in detectCode()'s encoding when it is empty, saying
/// whether the bytes fit it.
DecodedText decodeText(std::string_view bytes, std::string_view encoding = {});

/// A text file read back, or why it could not be read.
struct ReadResult {
    bool ok = true;
    std::string error;
    std::u32string text;
};

/// getTextfileContent: reads the file and decodes it in its detected encoding (decodeTextBytes).
ReadResult getTextfileContent(const std::filesystem::path& path);

/// Reads a whole file as bytes; false (with the reason) when it cannot be read.
bool readFileBytes(const std::filesystem::path& path, std::string& bytes, std::string* error = nullptr);

} // namespace publicMethods
