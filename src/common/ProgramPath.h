#pragma once
// The program's folder: every file the program reads or writes beside itself is looked up there.

#include <filesystem>
#include <string_view>

namespace constant {

/// The folder of the running executable with links resolved, or the working directory when that
/// comes out empty. Computed once; setSelfPath() replaces it (tests point it at a scratch folder).
std::filesystem::path STR_SELF_PATH();

/// Makes STR_SELF_PATH() return `folder` from now on; an empty path restores the real folder.
void setSelfPath(const std::filesystem::path& folder);

/// STR_SELF_PATH() / name, for a UTF-8 file name such as constant::STR_SETUP_DB.
std::filesystem::path programFile(std::string_view name);

} // namespace constant
