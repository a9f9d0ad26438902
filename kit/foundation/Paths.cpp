/*
 * Chooses the application's home folder and the folders below it, creating them with owner-only
 * permissions on demand. Home is, in order, the setHome override, KELVORA_HOME, XDG_DATA_HOME plus
 * "/kelvora", or the user's home plus "/.local/share/kelvora". The choice is made afresh and the
 * folder ensured on every call. Resources come from KELVORA_RESOURCES or the source tree's
 * resources folder, and resource() answers only for an existing regular file.
 */
#include "kit/foundation/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {
namespace {

std::mutex homeMutex;
std::string homeOverride;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// HOME first, then the password entry of the current user, and "/tmp" when neither gives a folder.
std::string userHome() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/tmp";
}

std::string chosenHome() {
    {
        std::lock_guard<std::mutex> lock(homeMutex);
        if (!homeOverride.empty()) return homeOverride;
    }
    std::string home = environment("KELVORA_HOME");
    if (!home.empty()) return home;
    std::string data = environment("XDG_DATA_HOME");
    if (data.empty()) data = userHome() + "/.local/share";
    return data + "/kelvora";
}

std::string folderBelowHome(std::string_view relative) {
    std::string path = Paths::home() + "/" + std::string(relative);
    Paths::makeFolder(path);
    return path;
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

void Paths::setHome(std::string path) {
    std::lock_guard<std::mutex> lock(homeMutex);
    homeOverride = std::move(path);
}

std::string Paths::home() {
    std::string home = chosenHome();
    makeFolder(home);
    return home;
}

std::string Paths::documents() { return folderBelowHome("Documents"); }
std::string Paths::caches() { return folderBelowHome("Library/Caches"); }
std::string Paths::preferences() { return folderBelowHome("Library/Preferences"); }

std::string Paths::resources() {
    std::string root = environment("KELVORA_RESOURCES");
    return root.empty() ? sourceTree() + "/resources" : root;
}

std::string Paths::sourceTree() { return KELVORA_SOURCE_DIR; }

std::string Paths::resource(std::string_view name, std::string_view ext) {
    if (name.empty()) return "";
    // resource("icon", "png") gives resources() + "/icon.png" when that regular file exists, and
    // "" otherwise.
    std::string path = resources() + "/" + std::string(name);
    if (!ext.empty()) path += "." + std::string(ext);
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? path : "";
}

bool Paths::makeFolder(const std::string& path) {
    // An empty path is refused and an existing folder counts as success.
    if (path.empty() || isFolder(path)) return !path.empty();
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // Parents are created first; comparing with the path itself ends the recursion at "/", whose
    // parent is "/" again.
    if (!parent.empty() && parent != path && !makeFolder(parent.string())) return false;
    // A creator racing this call gets EEXIST, which still counts as success when the path is now a
    // folder; an existing plain file fails.
    return ::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && isFolder(path));
}

}  // namespace kit
