#pragma once
// The read-me file and its retirement. Once the user asks not to see it again, the start no
// longer shows it: in a portable program folder readme.txt becomes meread.txt; where the shipped
// files cannot be changed (an installed copy), a copy named meread.txt in the data folder records
// the choice.

#include <filesystem>
#include <string>

namespace readmeText {

/// readme.txt in the share folder.
std::filesystem::path readmePath();
/// True when readme.txt is a file in the share folder and the user has not retired it.
bool readmeExists();
/// Retires the read-me, replacing a meread.txt left by an earlier run (the user's choice is the
/// newer one). False, with the reason, when that fails.
bool retireReadme(std::string* error = nullptr);

} // namespace readmeText
