#pragma once
// Whole-file reads and crash-safe writes. A write goes to a temporary file in the same folder,
// is flushed to disk and then renamed over the target, so a reader sees either the old file
// whole or the new one whole, never a mix.

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace kit {

class AtomicFile {
public:
    // Writes bytes to path with the given mode; false (and the old file untouched) on failure.
    static bool write(const std::string& path, std::string_view bytes, mode_t mode = 0600);
    // The whole file, or nullopt when it is missing or unreadable.
    static std::optional<std::string> read(const std::string& path);
    // Temporary files of path are named with this prefix (path + ".tmp-").
    static std::string temporaryPrefix(const std::string& path);
    // Removes temporary files an interrupted write left beside path.
    static void removeLeftovers(const std::string& path);
};

}  // namespace kit
