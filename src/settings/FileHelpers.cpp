#include "settings/FileHelpers.h"

#include "common/Utf.h"

#include <uchardet/uchardet.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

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

/// "UTF-16" in any spelling: written little-endian with a mark, whatever the machine.
bool isPlainUtf16(std::string_view encoding) {
    std::string folded;
    for (char c : encoding) {
        if (c == '-' || c == '_' || c == ' ') continue;
        folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return folded == "UTF16";
}

/// The valid UTF-8 sequences of the bytes; every other byte is dropped.
std::u32string decodeUtf8Dropping(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t len = 0;
        char32_t cp = 0, min = 0;
        if (b >= 0xC2 && b <= 0xDF)
            len = 2, cp = b & 0x1F, min = 0x80;
        else if (b >= 0xE0 && b <= 0xEF)
            len = 3, cp = b & 0x0F, min = 0x800;
        else if (b >= 0xF0 && b <= 0xF4)
            len = 4, cp = b & 0x07, min = 0x10000;
        bool good = len != 0 && i + len <= n;
        for (size_t k = 1; good && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                good = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (good && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) good = false;
        if (!good) {
            ++i; // drop this byte; a following lead byte starts afresh
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::u32string normaliseLineBreaks(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r') {
            out.push_back(U'\n');
            if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

/// Strict decoding: nothing when a byte sequence is invalid or the encoding unknown.
std::optional<std::u32string> decodeStrict(std::string_view bytes, const std::string& encoding) {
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

std::filesystem::path temporaryBeside(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned long pid = static_cast<unsigned long>(_getpid());
#else
    const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    std::filesystem::path name = target.filename();
    name += "." + std::to_string(pid) + "-" + std::to_string(counter++) + "-" + std::to_string(attempt) + ".tmp";
    return target.parent_path() / name;
}

std::FILE* openExclusive(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

} // namespace

EncodeResult encodeText(std::u32string_view text, std::string_view encoding) {
    EncodeResult result;
    const bool utf16 = isPlainUtf16(encoding);
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter = openConverter(utf16 ? std::string("UTF-16LE") : std::string(encoding), status);
    if (!converter) {
        result.status = Status::Failed;
        result.error = "unknown encoding " + std::string(encoding);
        return result;
    }
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const std::u16string units = utf::toU16(text);
    const UChar* source = reinterpret_cast<const UChar*>(units.data());
    const UChar* sourceEnd = source + units.size();
    std::string bytes(units.size() * 4 + 16, '\0');
    size_t produced = 0;
    for (;;) {
        char* target = bytes.data() + produced;
        status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter.get(), &target, bytes.data() + bytes.size(), &source, sourceEnd, nullptr, true,
                         &status);
        produced = target - bytes.data();
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            bytes.resize(bytes.size() * 2);
            continue;
        }
        break;
    }
    if (U_FAILURE(status)) {
        result.status = Status::Unmappable;
        result.error =
            std::string("a character cannot be written in ") + std::string(encoding) + " (" + u_errorName(status) + ")";
        return result;
    }
    bytes.resize(produced);
    result.bytes = utf16 ? std::string("\xFF\xFE", 2) + bytes : std::move(bytes);
    return result;
}

WriteResult writeFileAtomically(const std::filesystem::path& requested, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::path path = requested;
    // Replace what a link points at, not the link itself.
    if (std::filesystem::is_symlink(path, ec)) {
        auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) path = resolved;
    }
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    for (unsigned attempt = 0; attempt < 16 && !file; ++attempt) {
        temporary = temporaryBeside(path, attempt);
        file = openExclusive(temporary);
        if (!file && !std::filesystem::exists(temporary, ec)) break; // not a name clash: no point retrying
    }
    if (!file) return {Status::Failed, "cannot create a file beside " + path.string()};

    bool good = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    good = std::fflush(file) == 0 && good;
#ifndef _WIN32
    good = good && fsync(fileno(file)) == 0;
#endif
    good = std::fclose(file) == 0 && good;
    if (!good) {
        std::filesystem::remove(temporary, ec);
        return {Status::Failed, "cannot write " + temporary.string()};
    }
    // Keep the permissions of the file being replaced.
    auto previous = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::is_regular_file(previous))
        std::filesystem::permissions(temporary, previous.permissions(), ec);
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return {Status::Failed, "cannot replace " + path.string() + ": " + ec.message()};
    }
    return {};
}

bool flushToDisk(const std::filesystem::path& path) {
#ifdef _WIN32
    const int fd = _wopen(path.c_str(), _O_RDWR | _O_BINARY);
    if (fd < 0) return false;
    const bool flushed = _commit(fd) == 0;
    return _close(fd) == 0 && flushed;
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    return ::close(fd) == 0 && flushed;
#endif
}

namespace {

bool allOf(std::string_view text, bool (*accept)(char)) {
    if (text.empty()) return false;
    for (char c : text)
        if (!accept(c)) return false;
    return true;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLowerHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f');
}

// "NAME.<pid>-<n>-<attempt>.tmp" or ".NAME.<12 hex>.tmp", NAME not empty.
bool isOurTemporary(std::string_view name) {
    constexpr std::string_view tmp = ".tmp";
    if (name.size() <= tmp.size() || name.substr(name.size() - tmp.size()) != tmp) return false;
    const std::string_view stem = name.substr(0, name.size() - tmp.size());
    const size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view tail = stem.substr(dot + 1);
    if (stem.front() == '.' && dot > 1 && tail.size() == 12 && allOf(tail, isLowerHex)) return true;
    const size_t first = tail.find('-');
    const size_t second = first == std::string_view::npos ? first : tail.find('-', first + 1);
    if (second == std::string_view::npos) return false;
    return allOf(tail.substr(0, first), isDigit) && allOf(tail.substr(first + 1, second - first - 1), isDigit) &&
           allOf(tail.substr(second + 1), isDigit);
}

} // namespace

int removeLeftoverTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::u8string u8 = it->path().filename().u8string();
        if (!isOurTemporary(std::string_view(reinterpret_cast<const char*>(u8.data()), u8.size()))) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        std::error_code gone;
        if (std::filesystem::remove(it->path(), gone)) ++removed;
    }
    return removed;
}

WriteResult saveTextFile(const std::filesystem::path& path, std::u32string_view text, std::string_view encoding) {
    std::u32string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (char32_t c : text) {
        if (c == U'\n') crlf.push_back(U'\r');
        crlf.push_back(c);
    }
    EncodeResult encoded = encodeText(crlf, encoding);
    if (encoded.status != Status::Written) return {encoded.status, encoded.error};
    return writeFileAtomically(path, encoded.bytes);
}

std::string detectCode(std::string_view bytes) {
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

std::u32string decodeTextBytes(std::string_view bytes, std::string_view encoding) {
    if (auto text = decodeStrict(bytes, std::string(encoding))) {
        if (!text->empty() && text->front() == U'\uFEFF') text->erase(0, 1);
        return normaliseLineBreaks(*text);
    }
    std::u32string text = decodeUtf8Dropping(bytes);
    if (!text.empty() && text.front() == U'\uFEFF') text.erase(0, 1);
    return text;
}

ReadResult getTextfileContent(const std::filesystem::path& path) {
    ReadResult result;
    std::string bytes;
    if (!readFileBytes(path, bytes, &result.error)) {
        result.ok = false;
        return result;
    }
    result.text = decodeTextBytes(bytes, detectCode(bytes));
    return result;
}

bool readFileBytes(const std::filesystem::path& path, std::string& bytes, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = path.string() + " is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return false;
    }
    return true;
}

} // namespace publicMethods
