/*
 * Prepares the server's data folder and hands out paths, secrets and keys kept inside it. A given
 * path is made owner-only along with everything found below it. With no path, a fresh temporary
 * folder is made and removed on destruction. Secrets and keys are read back when they are still
 * usable and otherwise made anew and written atomically as owner-only files.
 */
#include "shopserver/DataFolder.h"

#include <openssl/rand.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/RsaSha1.h"

namespace shop {
namespace {

constexpr std::size_t kSecretBytes = 32;
// Keys made from now on; a kept key of any size that still reads is used as it is.
constexpr int kNewKeyBits = 2048;

void makeOwnerOnly(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // chmod runs even when the folder already exists, so a folder found with wider permissions is
    // narrowed too.
    if (error || ::chmod(folder.c_str(), 0700) != 0) {
        throw std::runtime_error("cannot make the data folder " + folder.string());
    }
}

// Everything below the folder to owner-only: folders 0700, files 0600.
void closeToOthers(const std::filesystem::path& folder) {
    std::error_code error;
    // The walk stops at the first error, and failed chmod calls are ignored, so this narrows what
    // it can without refusing to open.
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        // Links are skipped so chmod never changes whatever they point at, which may lie outside
        // the folder.
        if (entry->is_symlink(error)) continue;
        ::chmod(entry->path().c_str(), entry->is_directory(error) ? 0700 : 0600);
    }
}

bool looksLikeSecret(const std::string& text) {
    // Only exactly 64 lowercase hex digits pass. Anything else, even an uppercase copy, is treated
    // as no secret and replaced.
    return text.size() == 2 * kSecretBytes && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

DataFolder::DataFolder(const std::string& path) {
    if (path.empty()) {
        // mkdtemp replaces the XXXXXX with unique characters and makes the folder owner-only
        // itself, so no chmod walk is needed here.
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-shop-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
        _path = pattern;
        _temporary = true;
        return;
    }
    // The path is made absolute so later relative paths do not depend on the working directory.
    _path = std::filesystem::absolute(path).string();
    makeOwnerOnly(_path);
    closeToOthers(_path);
}

DataFolder::~DataFolder() {
    std::error_code ignored;
    // Only a temporary folder is removed. A given folder and its files stay for the next start.
    if (_temporary) std::filesystem::remove_all(_path, ignored);
}

std::string DataFolder::file(const std::string& relativePath) const {
    std::filesystem::path full = std::filesystem::path(_path) / relativePath;
    // Only the file's folders are made. The file itself is left for the caller to write.
    makeOwnerOnly(full.parent_path());
    return full.string();
}

std::string DataFolder::subfolder(const std::string& relativePath) const {
    std::filesystem::path full = std::filesystem::path(_path) / relativePath;
    makeOwnerOnly(full);
    return full.string();
}

std::string DataFolder::secret(const std::string& name) const {
    std::string path = file("keys/" + name);
    // A kept file that is missing, unreadable or malformed is overwritten with a new secret, so
    // every earlier holder of the old value loses it.
    if (auto kept = kit::AtomicFile::read(path); kept && looksLikeSecret(*kept)) return *kept;
    kit::Bytes random(kSecretBytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        throw std::runtime_error("no random bytes for the secret " + name);
    }
    std::string made = kit::Digest::hex(random);
    if (!kit::AtomicFile::write(path, made, 0600)) throw std::runtime_error("cannot keep the secret " + path);
    return made;
}

std::string DataFolder::privateKey(const std::string& name) const {
    std::string path = file("keys/" + name);
    // A kept key is reused whenever a public key can be derived from it, whatever its size.
    if (auto kept = kit::AtomicFile::read(path); kept && kit::RsaSha1::publicKeyOf(*kept)) return *kept;
    std::optional<std::string> made = kit::RsaSha1::makePrivateKey(kNewKeyBits);
    if (!made) throw std::runtime_error("cannot make the key " + name);
    if (!kit::AtomicFile::write(path, *made, 0600)) throw std::runtime_error("cannot keep the key " + path);
    return *made;
}

}  // namespace shop
