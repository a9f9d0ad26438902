/*
 * Makes a unique directory under the temporary directory its application home, then clears that
 * home and deletes the directory on destruction.
 */
#include "tests/support/TempHome.h"

#include <cstdlib>
#include <filesystem>

#include "kit/foundation/Paths.h"

TempHome::TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    // If mkdtemp fails, the unexpanded pattern becomes the path.
    _path = made ? made : pattern;
    kit::Paths::setHome(_path);
}

TempHome::~TempHome() {
    kit::Paths::setHome("");
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}
