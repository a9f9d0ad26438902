#include "shopserver/DataFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace shop {
namespace {

void makeOwnerOnly(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || ::chmod(folder.c_str(), 0700) != 0) {
        throw std::runtime_error("cannot make the data folder " + folder.string());
    }
}

}  // namespace

DataFolder::DataFolder(const std::string& path) {
    if (path.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-shop-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
        _path = pattern;
        _temporary = true;
        return;
    }
    _path = std::filesystem::absolute(path).string();
    makeOwnerOnly(_path);
}

DataFolder::~DataFolder() {
    std::error_code ignored;
    if (_temporary) std::filesystem::remove_all(_path, ignored);
}

std::string DataFolder::file(const std::string& relativePath) const {
    std::filesystem::path full = std::filesystem::path(_path) / relativePath;
    makeOwnerOnly(full.parent_path());
    return full.string();
}

std::string DataFolder::subfolder(const std::string& relativePath) const {
    std::filesystem::path full = std::filesystem::path(_path) / relativePath;
    makeOwnerOnly(full);
    return full.string();
}

}  // namespace shop
