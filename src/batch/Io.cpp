#include "batch/Io.h"

#include "common/Utf.h"
#include "settings/AtomicFile.h"
#include "settings/FileHelpers.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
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

void complain(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "quarrion-batch: %s\n", message.c_str());
}

std::vector<Input> gatherInputs(const std::vector<std::string>& arguments, bool recursive, bool& failed) {
    std::vector<Input> inputs;
    if (arguments.empty()) inputs.push_back({{}, "-", true});
    for (const std::string& argument : arguments) {
        if (argument == "-") {
            inputs.push_back({{}, "-", true});
            continue;
        }
        const std::filesystem::path path(argument);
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
        std::vector<Input> found;
        // Directory links are not followed, so a link back up the tree cannot loop.
        std::filesystem::recursive_directory_iterator walk(path, ec), end;
        if (ec) {
            complain(argument + ": " + ec.message());
            failed = true;
            continue;
        }
        for (; walk != end; walk.increment(ec)) {
            if (ec) {
                complain(utf::pathToU8(walk->path()) + ": " + ec.message());
                failed = true;
                break;
            }
            std::error_code typeError;
            if (walk->is_regular_file(typeError)) found.push_back({walk->path(), utf::pathToU8(walk->path()), false});
        }
        std::sort(found.begin(), found.end(), [](const Input& a, const Input& b) { return a.path < b.path; });
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    return inputs;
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

} // namespace

std::optional<std::u32string> readInput(const Input& input, const std::string& encoding) {
    std::string bytes;
    if (input.isStdin) {
        if (!readStdin(bytes)) {
            complain("-: cannot read standard input");
            return std::nullopt;
        }
    } else {
        std::error_code ec;
        if (!std::filesystem::exists(input.path, ec)) {
            complain(input.shown + ": no such file");
            return std::nullopt;
        }
        std::string error;
        if (!publicMethods::readFileBytes(input.path, bytes, &error)) {
            complain(input.shown + ": cannot read it" + (error.empty() ? "" : " (" + error + ")"));
            return std::nullopt;
        }
    }
    publicMethods::DecodedText decoded = publicMethods::decodeText(bytes, encoding);
    if (!decoded.fits)
        complain(input.shown + (encoding.empty() ? ": fits no known encoding" : ": is not valid " + encoding) +
                 "; read as UTF-8 without the bytes that are not");
    return std::move(decoded.text);
}

std::unique_ptr<Output> Output::open(const std::optional<std::string>& path, std::string encoding, bool crlf) {
    std::unique_ptr<Output> out(new Output(std::move(encoding), crlf));
    if (path && *path != "-") {
        out->path_ = *path;
        out->file_ = std::make_unique<publicMethods::AtomicFile>(std::filesystem::path(*path));
        if (!out->file_->ok()) {
            complain(*path + ": cannot write it (" + out->file_->error() + ")");
            return nullptr;
        }
    }
    return out;
}

bool Output::bytes(std::string_view bytes) {
    if (file_) {
        if (!file_->write(bytes)) failed_ = true;
        return !failed_;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

bool Output::text(std::u32string_view text) {
    if (text.empty()) return true;
    std::u32string withBreaks;
    if (crlf_) {
        withBreaks.reserve(text.size() + text.size() / 16);
        for (char32_t c : text) {
            if (c == U'\n') withBreaks.push_back(U'\r');
            withBreaks.push_back(c);
        }
        text = withBreaks;
    }
    if (encoding_ == "UTF-8") { // decoded text holds only valid code points: no converter needed
        bytes(utf::toU8(text));
        return true;
    }
    publicMethods::EncodeResult encoded = publicMethods::encodeText(text, encoding_);
    if (encoded.status != publicMethods::WriteResult::Status::Written) return false;
    std::string_view out = encoded.bytes;
    // The encoder marks every UTF-16 text it makes; the output is one text, marked once.
    if (encoding_ == "UTF-16") {
        if (started_ && out.starts_with("\xFF\xFE")) out.remove_prefix(2);
        started_ = true;
    }
    bytes(out);
    return true;
}

bool Output::commit() {
    if (!file_) {
        if (std::fflush(stdout) != 0) {
            complain("cannot write to standard output");
            return false;
        }
        return true;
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
