#pragma once
// Where the program finds its files. The program's folder is the folder of the executable. The
// files the program writes (system.db, record.txt, record.xlsx, the read-me opt-out) go to the
// data folder; the files it only reads (images/, Template.html, readme.txt) come from the share
// folder.
//
// A portable program folder keeps everything beside the executable: on Windows always, elsewhere
// when the program's folder holds a system.db (a folder used that way before) or a file named
// "portable". Otherwise the data folder is $XDG_DATA_HOME/Quarrion, or ~/.local/share/Quarrion
// when that variable is unset or not an absolute path, and the share folder is the program's
// folder when it holds images/ (a build tree), else the installed share folder beside it
// (bin/../share/quarrion).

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

/// True when the program's folder keeps the program's data beside the executable.
bool isPortable();

/// Where the files the program writes go. Created, with its parents, on each call when missing;
/// a folder that cannot be created is still returned, and the open or write that follows fails
/// and is reported as usual.
std::filesystem::path dataFolder();

/// dataFolder() / name, for a UTF-8 file name such as constant::STR_SETUP_DB.
std::filesystem::path dataFile(std::string_view name);

/// Where the files shipped with the program (images/, readme.txt) are read from. Never created.
std::filesystem::path shareFolder();

/// shareFolder() / name, for a UTF-8 relative name such as "images/Template.html".
std::filesystem::path shareFile(std::string_view name);

/// Makes dataFolder() return `folder` from now on (tests); an empty path restores the rule above.
void setDataFolder(const std::filesystem::path& folder);

/// All three at once: the program runs as if from the portable program folder `folder`;
/// an empty path restores the real folders.
void setPortableFolder(const std::filesystem::path& folder);

} // namespace constant
