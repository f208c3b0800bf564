#include "settings/AtomicFile.h"

#include "common/Utf.h"
#include "settings/FileHelpers.h"

#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace publicMethods {
namespace {

using Status = WriteResult::Status;

} // namespace

AtomicFile::AtomicFile(const std::filesystem::path& requested) : path_(requested) {
    std::error_code ec;
    // Replace what a link points at, not the link itself.
    if (std::filesystem::is_symlink(path_, ec)) {
        auto resolved = std::filesystem::weakly_canonical(path_, ec);
        if (!ec) path_ = resolved;
    }
    for (unsigned attempt = 0; attempt < 16 && !file_; ++attempt) {
        temporary_ = temporaryBeside(path_, attempt);
        file_ = openExclusive(temporary_);
        if (!file_ && !std::filesystem::exists(temporary_, ec)) break; // not a name clash: no point retrying
    }
    if (!file_) error_ = "cannot create a file beside " + utf::pathToU8(path_);
}

AtomicFile::~AtomicFile() {
    if (!file_) return;
    std::fclose(file_);
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
}

bool AtomicFile::write(std::string_view bytes) {
    if (!ok()) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        good_ = false;
        error_ = "cannot write " + utf::pathToU8(temporary_);
    }
    return good_;
}

WriteResult AtomicFile::commit() {
    if (!file_) return {Status::Failed, error_};
    bool good = good_ && std::fflush(file_) == 0;
#ifndef _WIN32
    good = good && fsync(fileno(file_)) == 0;
#endif
    good = std::fclose(file_) == 0 && good;
    file_ = nullptr;
    std::error_code ec;
    if (!good) {
        std::filesystem::remove(temporary_, ec);
        return {Status::Failed, error_.empty() ? "cannot write " + utf::pathToU8(temporary_) : error_};
    }
    // Keep the permissions of the file being replaced.
    auto previous = std::filesystem::status(path_, ec);
    if (!ec && std::filesystem::is_regular_file(previous))
        std::filesystem::permissions(temporary_, previous.permissions(), ec);
    std::filesystem::rename(temporary_, path_, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        return {Status::Failed, "cannot replace " + utf::pathToU8(path_) + ": " + ec.message()};
    }
    return {};
}

} // namespace publicMethods
