#include "common/AtomicFile.h"

#include "common/Utf.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace publicMethods {
namespace {

using Status = WriteResult::Status;

std::filesystem::path temporaryBeside(const std::filesystem::path& target, unsigned attempt,
                                      AtomicFile::Naming naming) {
    // One counter for every writer of the process, so two writers never pick the same name.
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned long pid = static_cast<unsigned long>(_getpid());
#else
    const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    // Hidden, so that a file manager does not show it while it is written.
    std::filesystem::path name = ".";
    if (naming == AtomicFile::Naming::Ascii)
        name += "quarrion";
    else
        name += target.filename();
    name += "." + std::to_string(pid) + "-" + std::to_string(counter++) + "-" + std::to_string(attempt) + ".tmp";
    return target.parent_path() / name;
}

/// Creates `path` for writing, failing when it exists already; with `like`, the mode of that file.
std::FILE* createExclusive(const std::filesystem::path& path, const std::filesystem::path* like) {
#ifdef _WIN32
    (void)like;
    return _wfopen(path.c_str(), L"wbx");
#else
    struct stat previous {};
    const bool replacing = like && ::stat(like->c_str(), &previous) == 0;
    // Owner-only until it has the replaced file's mode; a new file gets the usual mode (umask).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0) return nullptr;
    if (replacing) (void)::fchmod(fd, previous.st_mode & 07777);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) ::close(fd);
    return file;
#endif
}

// The temporary files of the writers alive, for a signal handler to remove: it may only call what
// is safe there, so the paths wait ready as bytes in slots claimed without a lock.
constexpr size_t kSlots = 8, kPathBytes = 4096;
std::atomic<bool> slotClaimed[kSlots];
volatile std::sig_atomic_t slotReady[kSlots];
[[maybe_unused]] char slotPath[kSlots][kPathBytes]; // filled on POSIX only

int watchTemporary([[maybe_unused]] const std::filesystem::path& temporary) {
#ifndef _WIN32
    const std::string& native = temporary.native();
    if (native.size() >= kPathBytes) return -1;
    for (size_t i = 0; i < kSlots; ++i) {
        if (slotClaimed[i].exchange(true)) continue;
        std::memcpy(slotPath[i], native.c_str(), native.size() + 1);
        slotReady[i] = 1;
        return static_cast<int>(i);
    }
#endif
    return -1;
}

void forgetTemporary(int slot) {
    if (slot < 0) return;
    slotReady[slot] = 0;
    slotClaimed[slot].store(false);
}

#ifndef _WIN32
extern "C" void removeTemporariesAndDie(int signal) {
    for (size_t i = 0; i < kSlots; ++i)
        if (slotReady[i]) ::unlink(slotPath[i]);
    // Die of the signal as if it had not been caught, so the parent sees how the process ended.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

/// Flushes a closed file's data to the disk, so a rename that follows cannot outlive its content
/// after a crash.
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

/// The rename itself on the disk too: without it a crash may bring back the old name.
void flushFolder([[maybe_unused]] const std::filesystem::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
#endif
}

} // namespace

AtomicFile::AtomicFile(const std::filesystem::path& requested, Naming naming) : path_(requested) {
    std::error_code ec;
    // Replace what a link points at, not the link itself.
    if (std::filesystem::is_symlink(path_, ec)) {
        auto resolved = std::filesystem::weakly_canonical(path_, ec);
        if (!ec) path_ = resolved;
    }
    const std::filesystem::file_status status = std::filesystem::status(path_, ec);
    const bool exists = !ec && std::filesystem::exists(status);
    if (exists && !std::filesystem::is_regular_file(status)) {
        good_ = false;
        error_ = utf::pathToU8(path_) + " is not a regular file";
        return;
    }
    for (unsigned attempt = 0; attempt < 16 && !file_; ++attempt) {
        temporary_ = temporaryBeside(path_, attempt, naming);
        file_ = createExclusive(temporary_, exists ? &path_ : nullptr);
        if (!file_ && !std::filesystem::exists(temporary_, ec)) break; // not a name clash: no point retrying
    }
    created_ = file_ != nullptr;
    if (created_) slot_ = watchTemporary(temporary_);
    if (!file_) {
        good_ = false;
        error_ = "cannot create a file beside " + utf::pathToU8(path_);
    }
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (created_) {
        std::error_code ec;
        std::filesystem::remove(temporary_, ec);
    }
    forgetTemporary(std::exchange(slot_, -1));
    created_ = handedOver_ = false;
}

bool AtomicFile::write(std::string_view bytes) {
    if (!good_ || !file_) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        good_ = false;
        error_ = "cannot write " + utf::pathToU8(temporary_) + " (" + std::strerror(errno) + ")";
    }
    return good_;
}

void AtomicFile::handOver() {
    if (!file_) return;
    if (std::fclose(file_) != 0) {
        good_ = false;
        error_ = "cannot write " + utf::pathToU8(temporary_);
    }
    file_ = nullptr;
    handedOver_ = true;
}

WriteResult AtomicFile::commit() {
    if (!ok()) {
        const std::string error = error_.empty() ? "cannot write " + utf::pathToU8(temporary_) : error_;
        discard();
        return {Status::Failed, error};
    }
    bool good = true;
    if (file_) {
        good = std::fflush(file_) == 0;
#ifdef _WIN32
        good = good && _commit(_fileno(file_)) == 0;
#else
        good = good && ::fsync(fileno(file_)) == 0;
#endif
        good = std::fclose(file_) == 0 && good;
        file_ = nullptr;
    } else {
        good = flushToDisk(temporary_);
    }
    if (!good) {
        const std::string error = "cannot write " + utf::pathToU8(temporary_);
        discard();
        return {Status::Failed, error};
    }
    // Once renamed the name is the target's: no signal may remove it any more.
    forgetTemporary(std::exchange(slot_, -1));
    std::error_code ec;
    std::filesystem::rename(temporary_, path_, ec);
    if (ec) {
        const std::string error = "cannot replace " + utf::pathToU8(path_) + ": " + ec.message();
        discard();
        return {Status::Failed, error};
    }
    created_ = handedOver_ = false;
    flushFolder(path_.parent_path());
    return {};
}

void removeTemporariesOnInterrupt() {
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndDie;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &action, nullptr);
#endif
}

WriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFile file(path);
    if (!file.ok()) return {Status::Failed, file.error()};
    file.write(bytes);
    return file.commit();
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

// ".NAME.<pid>-<n>-<attempt>.tmp", ".quarrion-<12 hex>.xlsx.tmp" or, from older versions,
// "NAME.<pid>-<n>-<attempt>.tmp", "NAME.<pid>-a<n>-<attempt>.tmp" and ".NAME.<12 hex>.tmp"; NAME
// not empty.
bool isOurTemporary(std::string_view name) {
    constexpr std::string_view tmp = ".tmp";
    if (name.size() <= tmp.size() || name.substr(name.size() - tmp.size()) != tmp) return false;
    constexpr std::string_view workbook = ".quarrion-", workbookEnd = ".xlsx.tmp";
    if (name.size() == workbook.size() + 12 + workbookEnd.size() && name.starts_with(workbook) &&
        name.ends_with(workbookEnd) && allOf(name.substr(workbook.size(), 12), isLowerHex))
        return true;
    const std::string_view stem = name.substr(0, name.size() - tmp.size());
    const size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view tail = stem.substr(dot + 1);
    if (stem.front() == '.' && dot > 1 && tail.size() == 12 && allOf(tail, isLowerHex)) return true;
    const size_t first = tail.find('-');
    const size_t second = first == std::string_view::npos ? first : tail.find('-', first + 1);
    if (second == std::string_view::npos) return false;
    std::string_view counter = tail.substr(first + 1, second - first - 1);
    if (counter.starts_with('a')) counter.remove_prefix(1);
    return allOf(tail.substr(0, first), isDigit) && allOf(counter, isDigit) && allOf(tail.substr(second + 1), isDigit);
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

} // namespace publicMethods
