#include "batch/Io.h"

#include "common/AtomicFile.h"
#include "common/Utf.h"
#include "store/FileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#else
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#endif

namespace batch {

bool isTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

namespace {
thread_local HeldComplaints* held = nullptr;
}

HeldComplaints::HeldComplaints() : outer_(held) {
    held = this;
}

HeldComplaints::~HeldComplaints() {
    held = outer_;
}

void complain(const std::string& message) {
    if (held) {
        held->kept_.push_back(message);
        return;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "quarrion-batch: %s\n", message.c_str());
}

std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool flushStandardOutput() {
    // errno stays as the failed write left it when the flush has nothing more to say.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    const int error = errno;
    complain("cannot write to standard output" + (error ? " (" + std::string(std::strerror(error)) + ")" : ""));
    return false;
}

namespace {

bool isOutput(const std::filesystem::path& file, const std::optional<std::filesystem::path>& output) {
    std::error_code ec;
    return output && std::filesystem::equivalent(file, *output, ec);
}

/// The regular files under `top`, every readable folder of it included: a folder that cannot be
/// read is reported and skipped, and the walk goes on with the rest. Directory links are not
/// followed, so a link back up the tree cannot loop.
std::vector<Input> walk(const std::filesystem::path& top, const std::optional<std::filesystem::path>& output,
                        bool& failed) {
    std::vector<Input> found;
    std::vector<std::filesystem::path> folders{top};
    while (!folders.empty()) {
        const std::filesystem::path folder = std::move(folders.back());
        folders.pop_back();
        std::error_code ec;
        std::filesystem::directory_iterator it(folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (it->is_directory(typeError) && !it->is_symlink(typeError))
                folders.push_back(it->path());
            else if (it->is_regular_file(typeError) && !isOutput(it->path(), output))
                found.push_back({it->path(), utf::pathToU8(it->path()), false});
        }
        if (ec) {
            complain(utf::pathToU8(folder) + ": cannot read the folder (" + ec.message() + ")");
            failed = true;
        }
    }
    std::sort(found.begin(), found.end(), [](const Input& a, const Input& b) { return a.path < b.path; });
    return found;
}

} // namespace

std::vector<Input> gatherInputs(const std::vector<std::string>& arguments, bool recursive, bool& failed,
                                const std::optional<std::string>& output) {
    std::optional<std::filesystem::path> outputPath;
    if (output && *output != "-") outputPath = pathOf(*output);
    std::vector<Input> inputs;
    if (arguments.empty()) inputs.push_back({{}, "-", true});
    for (const std::string& argument : arguments) {
        if (argument == "-") {
            inputs.push_back({{}, "-", true});
            continue;
        }
        const std::filesystem::path path = pathOf(argument);
        std::error_code ec;
        if (!std::filesystem::is_directory(path, ec)) {
            // Missing and unreadable files are reported when they are read, in their turn.
            inputs.push_back({path, argument, false});
            continue;
        }
        if (!recursive) {
            complain(argument + ": is a directory (use -r to read the files in it)");
            failed = true;
            continue;
        }
        std::vector<Input> found = walk(path, outputPath, failed);
        inputs.insert(inputs.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return inputs;
}

const Input* inputThatIs(const std::vector<Input>& inputs, const std::optional<std::string>& output) {
    if (!output || *output == "-") return nullptr;
    const std::optional<std::filesystem::path> target = pathOf(*output);
    for (const Input& input : inputs)
        if (!input.isStdin && isOutput(input.path, target)) return &input;
    return nullptr;
}

TargetKind targetKind(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return TargetKind::Replaced;
    if (std::filesystem::is_fifo(status) || std::filesystem::is_character_file(status)) return TargetKind::InPlace;
    return TargetKind::Refused;
}

namespace {

bool readStdin(std::string& bytes) {
    char buffer[1 << 16];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        bytes.append(buffer, n);
        if (n < sizeof buffer) return !std::ferror(stdin);
    }
}

/// Windows writes UTF-16 little-endian, and a text without its byte-order mark is most likely one
/// of its files; the decoder alone would take big-endian.
std::string decodingOf(const std::string& encoding, std::string_view bytes) {
    if (encoding != "UTF-16") return encoding;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return encoding;
    return "UTF-16LE";
}

} // namespace

std::optional<std::u32string> readInput(const Input& input, const std::string& encoding) {
    std::string bytes;
    if (input.isStdin) {
        if (!readStdin(bytes)) {
            complain("-: cannot read standard input");
            return std::nullopt;
        }
    } else {
        // Whether the file is there is asked only when it cannot be read: one look-up fewer per file.
        std::string error;
        if (!publicMethods::readFileBytes(input.path, bytes, &error)) {
            std::error_code ec;
            if (!std::filesystem::exists(input.path, ec))
                complain(input.shown + ": no such file");
            else
                complain(input.shown + ": cannot read it" + (error.empty() ? "" : " (" + error + ")"));
            return std::nullopt;
        }
    }
    publicMethods::DecodedText decoded = publicMethods::decodeText(bytes, encoding.empty() ? encoding : decodingOf(encoding, bytes));
    if (!decoded.fits)
        complain(input.shown + (encoding.empty() ? ": fits no known encoding" : ": is not valid " + encoding) +
                 "; read as UTF-8 without the bytes that are not");
    return std::move(decoded.text);
}

std::unique_ptr<Output> Output::open(const std::optional<std::string>& path, std::string encoding, bool crlf) {
    std::unique_ptr<Output> out(new Output(std::move(encoding), crlf));
    if (!path || *path == "-") return out;
    out->path_ = *path;
    const std::filesystem::path target = pathOf(*path);
    switch (targetKind(target)) {
    case TargetKind::Refused:
        complain(*path + ": cannot write it (not a regular file)");
        return nullptr;
    case TargetKind::InPlace:
#ifdef _WIN32
        out->inPlace_ = _wfopen(target.c_str(), L"wb");
#else
        out->inPlace_ = std::fopen(target.c_str(), "wb");
#endif
        if (!out->inPlace_) {
            complain(*path + ": cannot write it (" + std::strerror(errno) + ")");
            return nullptr;
        }
        return out;
    case TargetKind::Replaced:
        break;
    }
    out->file_ = std::make_unique<publicMethods::AtomicFile>(target);
    if (!out->file_->ok()) {
        complain(*path + ": cannot write it (" + out->file_->error() + ")");
        return nullptr;
    }
    return out;
}

Output::~Output() {
    if (inPlace_) std::fclose(inPlace_);
}

void Output::bytes(std::string_view bytes) {
    if (failed_ || bytes.empty()) return;
    errno = 0;
    if (file_)
        failed_ = !file_->write(bytes);
    else
        failed_ = std::fwrite(bytes.data(), 1, bytes.size(), inPlace_ ? inPlace_ : stdout) != bytes.size();
    if (failed_) error_ = errno;
}

namespace {

std::u32string withCrLf(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size() + text.size() / 16);
    for (char32_t c : text) {
        if (c == U'\n') out.push_back(U'\r');
        out.push_back(c);
    }
    return out;
}

} // namespace

std::string Output::utf8Bytes(std::u32string_view part) const {
    return utf::toU8(crlf_ ? std::u32string_view(withCrLf(part)) : part);
}

void Output::utf8(std::u32string_view text) {
    // A piece at a time, so that a large text is never held a second time in bytes.
    constexpr size_t kPiece = 1 << 16;
    for (size_t at = 0; at < text.size(); at += kPiece)
        bytes(utf8Bytes(text.substr(at, kPiece)));
}

bool Output::text(std::initializer_list<std::u32string_view> parts) {
    if (encoding_ == "UTF-8") { // decoded text holds only valid code points: no converter needed
        for (std::u32string_view part : parts)
            utf8(part);
        return true;
    }
    std::vector<std::string> encoded;
    for (std::u32string_view part : parts) {
        if (part.empty()) continue;
        publicMethods::EncodeResult e =
            publicMethods::encodeText(crlf_ ? withCrLf(part) : std::u32string(part), encoding_);
        if (e.status != publicMethods::WriteResult::Status::Written) return false;
        encoded.push_back(std::move(e.bytes));
    }
    for (const std::string& e : encoded) {
        std::string_view out = e;
        // The encoder marks every UTF-16 text it makes; the output is one text, marked once.
        if (encoding_ == "UTF-16") {
            if (started_ && out.starts_with("\xFF\xFE")) out.remove_prefix(2);
            started_ = true;
        }
        bytes(out);
    }
    return true;
}

bool Output::commit() {
    if (inPlace_) {
        errno = 0;
        const bool written = !failed_ && std::fflush(inPlace_) == 0 && !std::ferror(inPlace_);
        const int error = failed_ ? error_ : errno;
        const bool closed = std::fclose(inPlace_) == 0;
        inPlace_ = nullptr;
        if (written && closed) return true;
        complain(path_ + ": cannot write it" + (error ? " (" + std::string(std::strerror(error)) + ")" : ""));
        return false;
    }
    if (!file_) {
        if (!failed_) return flushStandardOutput();
        complain("cannot write to standard output" + (error_ ? " (" + std::string(std::strerror(error_)) + ")" : ""));
        return false;
    }
    const publicMethods::WriteResult result = file_->commit();
    if (!result) {
        complain(path_ + ": cannot write it (" + result.error + ")");
        return false;
    }
    return true;
}

ProgressLine::ProgressLine(bool enabled, size_t total)
    : enabled_(enabled), terminal_(isTerminal(stderr)), total_(total) {}

ProgressLine::~ProgressLine() {
    if (enabled_ && terminal_ && last_ >= 0) std::fprintf(stderr, "\r\033[K");
}

void ProgressLine::step(size_t done) {
    if (!enabled_) return;
    using clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
    // A few updates a second on a terminal, one every few seconds in a log; always the last one.
    const double every = terminal_ ? 0.1 : 2.0;
    if (done != total_ && last_ >= 0 && now - last_ < every) return;
    last_ = now;
    if (terminal_)
        std::fprintf(stderr, "\rquarrion-batch: %zu/%zu files", done, total_);
    else
        std::fprintf(stderr, "quarrion-batch: %zu/%zu files\n", done, total_);
    std::fflush(stderr);
}

} // namespace batch
