/*
 * Opens a file once and keeps its descriptor until the last shared owner lets go, taking size and
 * validator from fstat at that moment. Reads go through pread at explicit offsets, so several
 * replies can read the same open file without sharing a file position.
 */
#include "shopserver/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

namespace shop {

namespace {

// Each pread asks for at most this many bytes, 64 KiB.
constexpr std::size_t kPiece = 64 * 1024;

}  // namespace

std::shared_ptr<PictureFile> PictureFile::open(const std::string& path) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    // Directories and other non-regular files are refused, and their descriptor is closed before
    // returning.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    char etag[64];
    // Size and seconds are printed in hex and nanoseconds as nine zero-padded hex digits: size
    // 255, second 16 and nanosecond 1 give "ff-10000000001" in quotes.
    std::snprintf(etag, sizeof etag, "\"%llx-%llx%09lx\"", static_cast<unsigned long long>(status.st_size),
                  static_cast<unsigned long long>(status.st_mtim.tv_sec), static_cast<long>(status.st_mtim.tv_nsec));
    return std::shared_ptr<PictureFile>(new PictureFile(descriptor, static_cast<std::size_t>(status.st_size), etag));
}

PictureFile::PictureFile(int descriptor, std::size_t size, std::string etag)
    : _descriptor(descriptor), _size(size), _etag(std::move(etag)) {}

PictureFile::~PictureFile() { ::close(_descriptor); }

std::optional<std::string> PictureFile::readAll() const {
    std::string bytes;
    bytes.reserve(_size);
    // If the file is cut short after opening, the read stops early and readAll returns nothing.
    bool whole = read(0, _size, [&](const char* data, std::size_t count) {
        bytes.append(data, count);
        return true;
    });
    if (!whole) return std::nullopt;
    return bytes;
}

bool PictureFile::read(std::size_t offset, std::size_t length,
                       const std::function<bool(const char*, std::size_t)>& write) const {
    // Each thread has one buffer, reused across calls, so `write` must use the bytes before it
    // returns.
    thread_local std::array<char, kPiece> piece;
    while (length > 0) {
        ssize_t got = pread(_descriptor, piece.data(), std::min(length, piece.size()), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // A read of zero means the file ended before `length` bytes arrived, which counts as a
        // failure.
        if (got <= 0 || !write(piece.data(), static_cast<std::size_t>(got))) return false;
        offset += static_cast<std::size_t>(got);
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace shop
