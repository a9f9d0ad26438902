#pragma once
// The response cache: the last successful reply of each cacheable shop request, one archive file
// per cache key in the caches folder, so the request layer can answer from it while offline.

#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class ZTDataCache {
public:
    ZTDataCache();  // creates the cache folder when it is missing

    const std::string& cachePath() const { return _cachePath; }

    // Stores the reply under the key, replacing an earlier one. The folder is made again when the
    // caches have been emptied meanwhile, so the cache keeps working after "clear cache".
    void setData(const kit::Value& reply, const std::string& key);
    // The reply stored under the key, or nil.
    kit::Value getDataForURL(const std::string& key) const;
    // Removes the folder with everything in it.
    void removeCache();

    // The file of a key: its stable hash, ".", and the key's last "/"-separated piece.
    std::string fileNameForKey(const std::string& key) const;
    static unsigned long long stableHash(const std::string& text);

private:
    std::string _cachePath;
};

}  // namespace kelvora
