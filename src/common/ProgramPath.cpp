#include "common/ProgramPath.h"

#include "common/constant.h"

#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>
#endif

// The installed share folder, relative to the executable's folder (set by the build from the
// install directories).
#ifndef QUARRION_SHARE_RELATIVE
#define QUARRION_SHARE_RELATIVE "../share/quarrion"
#endif

namespace constant {
namespace {

std::mutex pathMutex;
std::filesystem::path overridePath;
std::filesystem::path cachedPath;
std::filesystem::path dataOverride;
std::filesystem::path shareOverride;

constexpr std::string_view kDataFolderName = "Quarrion";
constexpr std::string_view kPortableMarker = "portable";

std::filesystem::path u8path(std::string_view name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::filesystem::path executableFolder() {
    std::error_code ec;
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    std::filesystem::path exe = std::filesystem::canonical(std::filesystem::path(buffer), ec);
    if (ec) exe = std::filesystem::path(buffer);
#else
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    std::filesystem::path resolved = std::filesystem::canonical(exe, ec);
    if (!ec) exe = resolved;
#endif
    return exe.parent_path();
}

#ifndef _WIN32
/// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

/// The base folder of per-user data files.
std::filesystem::path userDataHome() {
    // Only an absolute $XDG_DATA_HOME counts; a relative one is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
    const std::filesystem::path home = homeFolder();
    return home.empty() ? home : home / ".local" / "share";
}
#endif

std::filesystem::path overrideOf(const std::filesystem::path& which) {
    std::lock_guard lock(pathMutex);
    return which;
}

} // namespace

std::filesystem::path STR_SELF_PATH() {
    std::lock_guard lock(pathMutex);
    if (!overridePath.empty()) return overridePath;
    if (cachedPath.empty()) {
        cachedPath = executableFolder();
        if (cachedPath.empty()) {
            std::error_code ec;
            cachedPath = std::filesystem::current_path(ec);
        }
    }
    return cachedPath;
}

void setSelfPath(const std::filesystem::path& folder) {
    std::lock_guard lock(pathMutex);
    overridePath = folder;
}

std::filesystem::path programFile(std::string_view name) {
    return STR_SELF_PATH() / u8path(name);
}

bool isPortable() {
#ifdef _WIN32
    return true;
#else
    const std::filesystem::path self = STR_SELF_PATH();
    std::error_code ec;
    return std::filesystem::is_regular_file(self / u8path(STR_SETUP_DB), ec) ||
           std::filesystem::exists(self / u8path(kPortableMarker), ec);
#endif
}

std::filesystem::path dataFolder() {
    std::filesystem::path folder = overrideOf(dataOverride);
    if (folder.empty()) {
#ifndef _WIN32
        if (!isPortable()) {
            const std::filesystem::path base = userDataHome();
            if (!base.empty()) folder = base / u8path(kDataFolderName);
        }
#endif
        // Portable, or no home folder to put the data in: beside the executable.
        if (folder.empty()) folder = STR_SELF_PATH();
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::filesystem::path dataFile(std::string_view name) {
    return dataFolder() / u8path(name);
}

std::filesystem::path shareFolder() {
    if (std::filesystem::path folder = overrideOf(shareOverride); !folder.empty()) return folder;
    const std::filesystem::path self = STR_SELF_PATH();
#ifndef _WIN32
    std::error_code ec;
    if (!isPortable() && !std::filesystem::is_directory(self / u8path(STR_IMAGES_DIR), ec)) {
        const std::filesystem::path installed = (self / QUARRION_SHARE_RELATIVE).lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
#endif
    return self;
}

std::filesystem::path shareFile(std::string_view name) {
    return shareFolder() / u8path(name);
}

void setDataFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(pathMutex);
    dataOverride = folder;
}

void setPortableFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(pathMutex);
    overridePath = dataOverride = shareOverride = folder;
}

} // namespace constant
