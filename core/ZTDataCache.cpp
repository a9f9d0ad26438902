/*
 * Stores replies as archive files in a folder under the caches path. fileNameForKey turns a key
 * into a file name from its stable hash and its last piece; setData writes the reply wrapped under
 * kRootKey, and getDataForURL reads it back through the same key. removeCache deletes the folder,
 * and the next setData recreates it.
 */
#include "core/ZTDataCache.h"

#include <filesystem>
#include <system_error>

#include "kit/foundation/Archive.h"
#include "kit/foundation/Paths.h"

namespace kelvora {

namespace {
const char* const kFolderName = "spm.datacache.tg";
const char* const kRootKey = "Some Key Value";
// A file name stays well under the file system's limit whatever the caller's last parameter holds.
constexpr std::size_t kMaxPieceBytes = 120;

std::string lastPiece(const std::string& key) {
    std::size_t slash = key.rfind('/');
    // For example, "shop/goods/list" gives "list", and a key without "/" is used whole.
    std::string piece = slash == std::string::npos ? key : key.substr(slash + 1);
    if (piece.size() <= kMaxPieceBytes) return piece;
    std::size_t cut = kMaxPieceBytes;
    while (cut > 0 && (static_cast<unsigned char>(piece[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    return piece.substr(0, cut);
}
}  // namespace

ZTDataCache::ZTDataCache() : _cachePath(kit::Paths::caches() + "/" + kFolderName) {
    std::error_code ignored;
    // The error code keeps an existing folder, or a failure, from throwing.
    std::filesystem::create_directory(_cachePath, ignored);
}

unsigned long long ZTDataCache::stableHash(const std::string& text) {
    unsigned long long hash = 14695981039346656037ULL;  // FNV-1a: the same in every run
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string ZTDataCache::fileNameForKey(const std::string& key) const {
    // The hash tells apart keys that share a last piece; for example, "a/list" and "b/list" differ
    // only in their hash prefix.
    return _cachePath + "/" + std::to_string(stableHash(key)) + "." + lastPiece(key);
}

void ZTDataCache::setData(const kit::Value& reply, const std::string& key) {
    if (!kit::Paths::makeFolder(_cachePath)) return;
    // The reply is wrapped under kRootKey, which is the key getDataForURL reads back.
    kit::Archive::writeFile(fileNameForKey(key), kit::Value::dictionary({{kRootKey, reply}}));
}

kit::Value ZTDataCache::getDataForURL(const std::string& key) const {
    std::string path = fileNameForKey(key);
    std::error_code ec;
    // A missing file, or a failed check, gives nil without reading anything.
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    return kit::Archive::readFile(path)[kRootKey];
}

void ZTDataCache::removeCache() {
    std::error_code ignored;
    std::filesystem::remove_all(_cachePath, ignored);
}

}  // namespace kelvora
