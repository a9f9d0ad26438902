#pragma once
// DataFolder: the owner-only folder where the server keeps its files (the SMS outbox, uploaded
// pictures). Given no path it makes a private temporary folder and removes it when it goes.

#include <string>

namespace shop {

class DataFolder {
public:
    explicit DataFolder(const std::string& path);  // throws std::runtime_error when it cannot be made
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& path() const { return _path; }
    // The path of a file below the folder, its own folders made owner-only.
    std::string file(const std::string& relativePath) const;
    // A folder below this one, made owner-only when missing.
    std::string subfolder(const std::string& relativePath) const;

private:
    std::string _path;
    bool _temporary = false;
};

}  // namespace shop
