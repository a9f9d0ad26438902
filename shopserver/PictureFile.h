#pragma once
// A picture file held open to be sent: its length and validator come from the open file, and its
// bytes are read in pieces as the reply goes out, so serving it allocates nothing its size (a
// file replaced meanwhile does not change what this one sends).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace shop {

class PictureFile {
public:
    // nullptr when the file cannot be opened.
    static std::shared_ptr<PictureFile> open(const std::string& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    std::size_t size() const { return _size; }
    // Quoted, from the length and the modification time: serving never hashes the bytes.
    const std::string& etag() const { return _etag; }
    std::optional<std::string> readAll() const;
    // Hands the bytes from offset on, length of them, to `write` a piece at a time; false when a
    // read or `write` fails.
    bool read(std::size_t offset, std::size_t length, const std::function<bool(const char*, std::size_t)>& write) const;

private:
    PictureFile(int descriptor, std::size_t size, std::string etag);

    int _descriptor;
    std::size_t _size;
    std::string _etag;
};

}  // namespace shop
