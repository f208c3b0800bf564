#pragma once
// Replacing a file whole: every file the program and quarrion-batch write goes through here, so a
// failure or a crash leaves the previous file or the new one, never a mix, and never a file more
// readable than the one it replaced.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace publicMethods {

/// The outcome of a write. Converts to true exactly when the file was written.
struct WriteResult {
    enum class Status { Written, Unmappable, Failed };
    Status status = Status::Written;
    std::string error; // why, when not written

    explicit operator bool() const { return status == Status::Written; }
};

/// A file written in pieces that appears under its name only when committed: the pieces go to a
/// hidden temporary file in the target's folder (so the rename stays on one file system), which
/// commit() flushes to the disk and renames over the target. The temporary has the replaced file's
/// mode from the start (a new file gets the usual mode), so its content is never more readable
/// than before. A writer destroyed before commit() removes its temporary, as does a failed
/// commit(). A link is followed: the file it points at is replaced. A target that exists and is
/// not a regular file (a folder, a device, a FIFO) is refused.
class AtomicFile final {
public:
    enum class Naming {
        Target, ///< ".NAME.<pid>-<n>-<attempt>.tmp", NAME the target's
        Ascii,  ///< ".quarrion.<pid>-<n>-<attempt>.tmp", for a library that opens files by narrow name
    };

    /// Creates the temporary file; check ok() (and error()) before writing.
    explicit AtomicFile(const std::filesystem::path& path, Naming naming = Naming::Target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    bool ok() const { return good_ && (file_ != nullptr || handedOver_); }
    const std::string& error() const { return error_; }
    /// The temporary file's path (hidden, beside the target).
    const std::filesystem::path& temporary() const { return temporary_; }

    /// Appends bytes; false once any write has failed.
    bool write(std::string_view bytes);
    /// Closes the temporary file for a library that writes it by its name; the name stays reserved
    /// and commit() takes what the library left there.
    void handOver();
    /// Flushes the data to the disk and renames the temporary file over the target.
    WriteResult commit();

private:
    void discard();

    std::filesystem::path path_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    bool created_ = false; ///< the temporary file is ours to remove
    int slot_ = -1;        ///< where a signal handler finds it (see removeTemporariesOnInterrupt)
    bool handedOver_ = false;
    bool good_ = true;
    std::string error_;
};

/// From now on SIGINT, SIGTERM and SIGHUP remove the temporary files of the writers still open
/// before the process dies of the signal, as it would have without this (POSIX; elsewhere nothing).
/// For a command-line program, whose user interrupts it.
void removeTemporariesOnInterrupt();

/// Writes the bytes through an AtomicFile.
WriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Removes what an atomic write of ours left in `folder` when the program died before its rename:
/// AtomicFile's names (and, from older versions, "NAME.<pid>-<n>-<attempt>.tmp" and
/// "NAME.<pid>-a<n>-<attempt>.tmp" without the dot, ".quarrion-<12 hex digits>.xlsx.tmp" and
/// ".NAME.<12 hex digits>.tmp"). Nothing else is touched; the number of files removed.
int removeLeftoverTemporaries(const std::filesystem::path& folder);

} // namespace publicMethods
