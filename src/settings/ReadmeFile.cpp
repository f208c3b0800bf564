#include "settings/ReadmeFile.h"

#include "common/ProgramPath.h"
#include "common/constant.h"

#include <system_error>

namespace readmeText {

std::filesystem::path readmePath() {
    return constant::programFile(constant::STR_README_FILENAME);
}

bool readmeExists() {
    std::error_code ec;
    return std::filesystem::is_regular_file(readmePath(), ec);
}

bool retireReadme(std::string* error) {
    std::error_code ec;
    std::filesystem::rename(readmePath(), constant::programFile(constant::STR_EMREAD_FILENAME), ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

} // namespace readmeText
