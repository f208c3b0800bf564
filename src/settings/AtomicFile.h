#pragma once
// A file written in pieces that appears under its name only when committed, for results too large
// to hold whole before writeFileAtomically().

#include "settings/FileHelpers.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace publicMethods {

/// A file written in pieces that appears under its name only when committed: the pieces go to a
/// temporary file beside the target, which commit() renames over it. A writer destroyed before
/// commit() removes its temporary file, so the target is never left half-written.
class AtomicFile final {
public:
    /// Creates the temporary file; check ok() (and error()) before writing.
    explicit AtomicFile(const std::filesystem::path& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    bool ok() const { return file_ != nullptr && good_; }
    const std::string& error() const { return error_; }
    /// The temporary file's path (hidden, beside the target), for a caller that removes it when the
    /// process is interrupted.
    const std::filesystem::path& temporary() const { return temporary_; }
    /// Appends bytes; false once any write has failed.
    bool write(std::string_view bytes);
    /// Flushes, syncs and renames the temporary file over the target.
    WriteResult commit();

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    bool good_ = true;
    std::string error_;
};

} // namespace publicMethods
