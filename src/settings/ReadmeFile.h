#pragma once
// The read-me file in the program's folder and its retirement: once the user asks not to see it
// again, readme.txt becomes meread.txt and the start no longer shows it.

#include <filesystem>
#include <string>

namespace readmeText {

/// readme.txt in the program's folder.
std::filesystem::path readmePath();
/// True when readme.txt is a file in the program's folder.
bool readmeExists();
/// Renames readme.txt to meread.txt, replacing a meread.txt left by an earlier run (the user's
/// choice is the newer one). False, with the reason, when the rename fails.
bool retireReadme(std::string* error = nullptr);

} // namespace readmeText
