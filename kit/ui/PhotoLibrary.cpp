/*
 * Holds one process-wide library. pictures() copies the added images and reads the home's Pictures
 * folder again on every call, so files there come and go without a reset; reset drops only the
 * added images and the camera view.
 */
#include "kit/ui/PhotoLibrary.h"

#include <algorithm>
#include <filesystem>

#include "kit/foundation/Paths.h"

namespace kit {

PhotoLibrary& PhotoLibrary::shared() {
    static PhotoLibrary library;
    return library;
}

void PhotoLibrary::add(const Image& image) {
    if (!image.isNull()) _added.push_back(image);
}

std::vector<Image> PhotoLibrary::pictures() const {
    std::vector<Image> all = _added;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error_code overload, a missing folder leaves the loop empty instead of throwing.
    // The extension test is case-sensitive.
    for (const auto& entry : std::filesystem::directory_iterator(Paths::home() + "/Pictures", error)) {
        std::string extension = entry.path().extension().string();
        if (extension == ".jpg" || extension == ".jpeg" || extension == ".png") files.push_back(entry.path());
    }
    // Sorting the paths gives the name order; files that do not load are left out below.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        Image image = Image::fromFile(file.string());
        if (!image.isNull()) all.push_back(image);
    }
    return all;
}

void PhotoLibrary::reset() {
    _added.clear();
    _cameraView = Image();
}

}  // namespace kit
