#pragma once
// DataFolder: the owner-only folder where the server keeps its files (the SMS outbox, uploaded
// pictures, its own secrets). Given no path it makes a private temporary folder and removes it
// when it goes. Files and folders found in it are made owner-only when it opens, so a folder
// written by an older server is closed to others too.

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
    // A secret of this folder (64 hex digits of random bytes), made the first time it is asked
    // for and kept owner-only under "keys/<name>". Throws std::runtime_error when it cannot be kept.
    std::string secret(const std::string& name) const;
    // An RSA private key of this folder (base64 of its PKCS#8 form; 2048 bits), made the first time it is
    // asked for and kept owner-only under "keys/<name>". Throws std::runtime_error when it cannot.
    std::string privateKey(const std::string& name) const;

private:
    std::string _path;
    bool _temporary = false;
};

}  // namespace shop
