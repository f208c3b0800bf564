#include "store/FileHelpers.h"

#include "common/SideBySide.h"
#include "common/Utf.h"

#include <uchardet/uchardet.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

namespace publicMethods {
namespace {

using Status = WriteResult::Status;

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter(const std::string& name, UErrorCode& status) {
    status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) converter.reset();
    return converter;
}

/// An encoding's name in upper case without "-", "_" and blanks, so "utf_8" and "UTF-8" compare equal.
std::string foldedName(std::string_view encoding) {
    std::string folded;
    for (char c : encoding) {
        if (c == '-' || c == '_' || c == ' ') continue;
        folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return folded;
}

/// "UTF-16" in any spelling: written little-endian with a mark, whatever the machine.
bool isPlainUtf16(std::string_view encoding) {
    return foldedName(encoding) == "UTF16";
}

bool isUtf8Name(std::string_view encoding) {
    return foldedName(encoding) == "UTF8";
}

/// The text with every CR LF and lone CR turned into a line feed, in its own storage (a decoded
/// file is the largest thing a run holds, so it is never held twice), then handed back.
std::u32string normaliseLineBreaks(std::u32string& text) {
    if (!common::anyOfSideBySide(text, [](char32_t c) { return c == U'\r'; })) return std::move(text);
    const size_t first = text.find(U'\r');
    size_t out = first;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] == U'\r') {
            text[out++] = U'\n';
            if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        } else {
            text[out++] = text[i];
        }
    }
    text.resize(out);
    return std::move(text);
}

/// Strict decoding: nothing when a byte sequence is invalid or the encoding unknown.
std::optional<std::u32string> decodeStrict(std::string_view bytes, const std::string& encoding) {
    // Well-formed UTF-8 decodes the same without a converter, and in one pass.
    if (isUtf8Name(encoding) && utf::isValidUtf8(bytes)) return utf::toU32(bytes);
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter = openConverter(encoding, status);
    if (!converter) return std::nullopt;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::u16string units(bytes.size() + 16, u'\0');
    const char* source = bytes.data();
    const char* sourceEnd = bytes.data() + bytes.size();
    size_t produced = 0;
    for (;;) {
        UChar* target = reinterpret_cast<UChar*>(units.data()) + produced;
        UChar* targetEnd = reinterpret_cast<UChar*>(units.data()) + units.size();
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, targetEnd, &source, sourceEnd, nullptr, true, &status);
        produced = target - reinterpret_cast<UChar*>(units.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            units.resize(units.size() * 2);
            continue;
        }
        break;
    }
    if (U_FAILURE(status)) return std::nullopt;
    units.resize(produced);
    return utf::fromU16(units);
}

/// UTF-16 units of the text, a piece at a time: line feeds as CR LF when asked, code points that
/// are no Unicode scalar values (unpaired surrogates) as U+FFFD.
template <typename Char> class Utf16Pieces {
public:
    Utf16Pieces(std::basic_string_view<Char> text, bool crlf, bool lineFeedAfter)
        : text_(text), crlf_(crlf), lineFeedAfter_(lineFeedAfter) {}

    /// Fills `out` (cleared first) with the next piece of about `units` units; false once done.
    bool next(std::u16string& out, size_t units) {
        out.clear();
        while (at_ < text_.size() && out.size() < units)
            put(out);
        if (at_ == text_.size() && lineFeedAfter_) {
            lineFeed(out);
            lineFeedAfter_ = false;
        }
        return !out.empty();
    }

private:
    void lineFeed(std::u16string& out) const {
        if (crlf_) out.push_back(u'\r');
        out.push_back(u'\n');
    }
    void put(std::u16string& out) {
        const auto c = static_cast<char32_t>(text_[at_++]);
        if (c == U'\n') return lineFeed(out);
        if constexpr (sizeof(Char) == 2) {
            if (c >= 0xD800 && c <= 0xDBFF && at_ < text_.size() && text_[at_] >= 0xDC00 && text_[at_] <= 0xDFFF) {
                out.push_back(static_cast<char16_t>(c));
                out.push_back(static_cast<char16_t>(text_[at_++]));
            } else {
                out.push_back(c >= 0xD800 && c <= 0xDFFF ? u'\uFFFD' : static_cast<char16_t>(c));
            }
        } else if (c < 0x10000) {
            out.push_back(c >= 0xD800 && c <= 0xDFFF ? u'\uFFFD' : static_cast<char16_t>(c));
        } else if (c <= 0x10FFFF) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(u'\uFFFD');
        }
    }

    std::basic_string_view<Char> text_;
    size_t at_ = 0;
    bool crlf_, lineFeedAfter_;
};

/// UTF-8, the default, straight from the text: every scalar value has a form, so this never
/// fails, and it writes what the converter would.
template <typename Char>
WriteResult encodeUtf8InPieces(std::basic_string_view<Char> text, bool crlf, bool lineFeedAfter, const ByteSink& sink) {
    constexpr size_t kBytes = 1 << 16;
    std::string bytes(kBytes, '\0');
    char* const begin = bytes.data();
    char* out = begin;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // Up to 4 bytes per unit (a pair of units is also 4), so this many units always fit.
        const size_t stop = std::min(n, i + (kBytes - static_cast<size_t>(out - begin)) / 4);
        for (; i < stop; ++i) {
            auto c = static_cast<char32_t>(text[i]);
            if (c < 0x80) {
                if (c == U'\n' && crlf) *out++ = '\r';
                *out++ = static_cast<char>(c);
                continue;
            }
            if constexpr (sizeof(Char) == 2) {
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
                    c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
            }
            if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
            if (c < 0x800) {
                *out++ = static_cast<char>(0xC0 | (c >> 6));
            } else if (c < 0x10000) {
                *out++ = static_cast<char>(0xE0 | (c >> 12));
                *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            } else {
                *out++ = static_cast<char>(0xF0 | (c >> 18));
                *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        if (static_cast<size_t>(out - begin) + 4 > kBytes || i == n) {
            if (out != begin && !sink(std::string_view(begin, static_cast<size_t>(out - begin))))
                return {Status::Failed, "cannot write"};
            out = begin;
        }
    }
    if (lineFeedAfter) {
        if (crlf) *out++ = '\r';
        *out++ = '\n';
    }
    if (out != begin && !sink(std::string_view(begin, static_cast<size_t>(out - begin))))
        return {Status::Failed, "cannot write"};
    return {};
}

/// Encodes the text in `encoding` and hands the bytes to the sink in pieces of bounded size, so
/// that neither the text nor its bytes are ever copied whole. Stops at the first character the
/// encoding cannot represent (Unmappable) or at a sink that fails (Failed).
template <typename Char>
WriteResult encodeInPieces(std::basic_string_view<Char> text, std::string_view encoding, bool crlf, bool lineFeedAfter,
                           const ByteSink& sink) {
    if (isUtf8Name(encoding)) return encodeUtf8InPieces(text, crlf, lineFeedAfter, sink);
    const bool utf16 = isPlainUtf16(encoding);
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter = openConverter(utf16 ? std::string("UTF-16LE") : std::string(encoding), status);
    if (!converter) return {Status::Failed, "unknown encoding " + std::string(encoding)};
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (utf16 && !sink(std::string_view("\xFF\xFE", 2))) return {Status::Failed, "cannot write"};

    constexpr size_t kUnits = 1 << 15;
    Utf16Pieces<Char> pieces(text, crlf, lineFeedAfter);
    std::u16string units;
    units.reserve(kUnits + 4);
    std::string bytes(kUnits * 4, '\0');
    bool more = true;
    while (more) {
        more = pieces.next(units, kUnits);
        const UChar* source = reinterpret_cast<const UChar*>(units.data());
        const UChar* sourceEnd = source + units.size();
        // The last call flushes what the converter still holds.
        for (;;) {
            char* target = bytes.data();
            status = U_ZERO_ERROR;
            ucnv_fromUnicode(converter.get(), &target, bytes.data() + bytes.size(), &source, sourceEnd, nullptr, !more,
                             &status);
            const size_t produced = static_cast<size_t>(target - bytes.data());
            if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
                return {Status::Unmappable,
                        "a character cannot be written in " + std::string(encoding) + " (" + u_errorName(status) + ")"};
            if (produced != 0 && !sink(std::string_view(bytes.data(), produced)))
                return {Status::Failed, "cannot write"};
            if (status != U_BUFFER_OVERFLOW_ERROR) break;
        }
    }
    return {};
}
} // namespace

EncodeResult encodeText(std::u32string_view text, std::string_view encoding) {
    EncodeResult result;
    const WriteResult encoded = encodeInPieces(text, encoding, false, false, [&](std::string_view bytes) {
        result.bytes.append(bytes);
        return true;
    });
    result.status = encoded.status;
    result.error = encoded.error;
    if (result.status != Status::Written) result.bytes.clear();
    return result;
}

WriteResult writeFileAtomically(const std::filesystem::path& path,
                                const std::function<WriteResult(const ByteSink&)>& produce) {
    AtomicFile file(path);
    if (!file.ok()) return {Status::Failed, file.error()};
    const WriteResult produced = produce([&](std::string_view bytes) { return file.write(bytes); });
    if (produced.status != Status::Written) return produced; // the writer removes its temporary
    return file.commit();
}

WriteResult saveTextFile(const std::filesystem::path& path, std::u32string_view text, std::string_view encoding,
                         bool lineFeedAfter) {
    return writeFileAtomically(
        path, [&](const ByteSink& sink) { return encodeInPieces(text, encoding, true, lineFeedAfter, sink); });
}

WriteResult saveTextFile(const std::filesystem::path& path, std::u16string_view text, std::string_view encoding,
                         bool lineFeedAfter) {
    return writeFileAtomically(
        path, [&](const ByteSink& sink) { return encodeInPieces(text, encoding, true, lineFeedAfter, sink); });
}

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The charset an HTML page declares in a meta element of its first 1024 bytes ("<meta
// charset=…>" or the content of an http-equiv), as a browser's prescan finds it; empty when none.
std::string declaredCharset(std::string_view bytes) {
    std::string head(bytes.substr(0, 1024));
    std::transform(head.begin(), head.end(), head.begin(), lowerAscii);
    for (size_t meta = head.find("<meta"); meta != std::string::npos; meta = head.find("<meta", meta + 5)) {
        const size_t end = head.find('>', meta);
        const std::string_view tag = std::string_view(head).substr(meta, end == std::string::npos ? end : end - meta);
        size_t at = tag.find("charset");
        if (at == std::string_view::npos) continue;
        at += 7;
        while (at < tag.size() && (tag[at] == ' ' || tag[at] == '\t'))
            ++at;
        if (at >= tag.size() || tag[at] != '=') continue;
        ++at;
        while (at < tag.size() && (tag[at] == ' ' || tag[at] == '"' || tag[at] == '\''))
            ++at;
        const size_t from = at;
        while (at < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[at])) || tag[at] == '-' ||
                                   tag[at] == '_' || tag[at] == ':' || tag[at] == '.'))
            ++at;
        if (at > from) return std::string(tag.substr(from, at - from));
    }
    return {};
}

} // namespace

namespace {

// Valid UTF-8 is UTF-8: the detector, shown a few emoji ahead of the text, can take it for a
// single-byte charset and garble every character. It decides only among the legacy encodings.
// NUL bytes are valid UTF-8 but mean UTF-16 or UTF-32 text, which the detector knows.
bool plainUtf8(std::string_view bytes) {
    return bytes.find('\0') == std::string_view::npos && utf::isValidUtf8(bytes);
}

} // namespace

std::string detectCode(std::string_view bytes) {
    if (plainUtf8(bytes)) return "utf-8";
    // A page that names its legacy charset is in it, as a browser reads it.
    if (std::string declared = declaredCharset(bytes); !declared.empty() && !isUtf8Name(declared)) {
        UErrorCode status = U_ZERO_ERROR;
        if (openConverter(declared, status)) return declared;
    }
    uchardet_t detector = uchardet_new();
    if (!detector) return "utf-8";
    std::string name;
    if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
        uchardet_data_end(detector);
        if (const char* charset = uchardet_get_charset(detector)) name = charset;
    }
    uchardet_delete(detector);
    return name.empty() ? std::string("utf-8") : name;
}

std::string detectFileCode(const std::filesystem::path& path) {
    std::string bytes;
    if (!readFileBytes(path, bytes)) return "utf-8";
    return detectCode(bytes);
}

DecodedText decodeText(std::string_view bytes, std::string_view encoding) {
    DecodedText result;
    std::optional<std::u32string> text;
    if (encoding.empty() && plainUtf8(bytes)) { // checked once: a large file is not read twice over
        result.encoding = "utf-8";
        text = utf::toU32(bytes);
    } else {
        result.encoding = encoding.empty() ? detectCode(bytes) : std::string(encoding);
        text = decodeStrict(bytes, result.encoding);
    }
    if (text) {
        if (!text->empty() && text->front() == U'\uFEFF') text->erase(0, 1);
        result.text = normaliseLineBreaks(*text);
        return result;
    }
    result.fits = false;
    result.text = utf::toU32Dropping(bytes);
    if (!result.text.empty() && result.text.front() == U'\uFEFF') result.text.erase(0, 1);
    return result;
}

std::u32string decodeTextBytes(std::string_view bytes, std::string_view encoding) {
    return decodeText(bytes, encoding.empty() ? std::string_view("utf-8") : encoding).text;
}

ReadResult getTextfileContent(const std::filesystem::path& path) {
    ReadResult result;
    std::string bytes;
    if (!readFileBytes(path, bytes, &result.error)) {
        result.ok = false;
        return result;
    }
    result.text = decodeText(bytes).text;
    return result;
}

bool readFileBytes(const std::filesystem::path& path, std::string& bytes, std::string* error) {
    // A folder may open as a stream; its size cannot be had. Asked only then, so a file costs one
    // look-up of its path besides the open, which counts over a folder of small posts.
    const auto folder = [&] {
        std::error_code ec;
        if (!std::filesystem::is_directory(path, ec)) return false;
        if (error) *error = utf::pathToU8(path) + " is a folder";
        return true;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (!folder() && error) *error = "cannot open " + utf::pathToU8(path);
        return false;
    }
    // One read of the whole file when its size is known; a pipe or a special file is read as it comes.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec && folder()) return false;
    if (!ec && size > 0) {
        common::resizeSideBySide(bytes, static_cast<size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        bytes.resize(static_cast<size_t>(in.gcount()));
    } else {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) {
        if (error) *error = "cannot read " + utf::pathToU8(path);
        return false;
    }
    return true;
}

} // namespace publicMethods
