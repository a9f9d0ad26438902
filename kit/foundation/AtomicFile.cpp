/*
 * Reads whole regular files and replaces files through a temporary sibling and a rename. write
 * creates the temporary with mkstemp, sets the mode, writes all bytes, syncs, closes and renames,
 * then syncs the folder. Failure at any step removes the temporary. removeLeftovers clears
 * temporaries that an interrupted write left behind, matching the name pattern write uses.
 */
#include "kit/foundation/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {
namespace {

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        // A signal before any byte moved is retried rather than treated as failure.
        if (written < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure so the loop cannot spin forever.
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> readAll(int descriptor) {
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

// Makes the rename itself durable; a failure here does not undo a completed rename.
void syncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent, so the current folder is synced instead.
    int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

std::string AtomicFile::temporaryPrefix(const std::string& path) { return path + ".tmp-"; }

bool AtomicFile::write(const std::string& path, std::string_view bytes, mode_t mode) {
    std::string temporary = temporaryPrefix(path) + "XXXXXX";
    // mkstemp replaces the six Xs in place, creating a unique name in the same folder so the
    // rename stays within one file system.
    int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return false;
    // fchmod sets the exact mode regardless of the umask. The data is synced before the rename, so
    // the new name never points at unsynced bytes.
    bool ok = ::fchmod(descriptor, mode) == 0 && writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    // Close always runs, and its failure also fails the write.
    ok = (::close(descriptor) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) {
        syncFolder(path);
        return true;
    }
    ::unlink(temporary.c_str());
    // The temporary has been unlinked by this point, and the target was never renamed over.
    return false;
}

std::optional<std::string> AtomicFile::read(const std::string& path) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> content;
    // Only regular files are read. A directory or device gives nullopt even though it opened.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) content = readAll(descriptor);
    ::close(descriptor);
    return content;
}

void AtomicFile::removeLeftovers(const std::string& path) {
    std::filesystem::path target(path);
    std::string prefix = target.filename().string() + ".tmp-";
    std::error_code error;
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // Only names of exactly prefix plus six characters match, the length of mkstemp's suffix,
        // so other files that share the prefix are kept.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace kit
