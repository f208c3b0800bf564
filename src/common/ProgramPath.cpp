#include "common/ProgramPath.h"

#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace constant {
namespace {

std::mutex pathMutex;
std::filesystem::path overridePath;
std::filesystem::path cachedPath;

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
    return STR_SELF_PATH() / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

} // namespace constant
