#include "settings/ReadmeFile.h"

#include "common/ProgramPath.h"
#include "common/constant.h"

#include <system_error>

namespace readmeText {
namespace {

/// True when the read-me lives in the folder the program writes to, so it can be renamed.
bool sharedWithData() {
    std::error_code ec;
    return std::filesystem::equivalent(constant::shareFolder(), constant::dataFolder(), ec);
}

} // namespace

std::filesystem::path readmePath() {
    return constant::shareFile(constant::STR_README_FILENAME);
}

bool readmeExists() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(readmePath(), ec)) return false;
    return sharedWithData() || !std::filesystem::exists(constant::dataFile(constant::STR_EMREAD_FILENAME), ec);
}

bool retireReadme(std::string* error) {
    std::error_code ec;
    const std::filesystem::path retired = constant::dataFile(constant::STR_EMREAD_FILENAME);
    if (sharedWithData()) {
        std::filesystem::rename(readmePath(), retired, ec);
    } else {
        // Copy, then rename into place, so a failure never leaves a half-written opt-out.
        std::filesystem::path part = retired;
        part += ".part";
        std::filesystem::copy_file(readmePath(), part, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec) std::filesystem::rename(part, retired, ec);
        if (ec) {
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
        }
    }
    if (ec && error) *error = ec.message();
    return !ec;
}

} // namespace readmeText
