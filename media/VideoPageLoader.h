#pragma once
// VideoPageLoader: the paging of the video grids. Each load asks for one page of a list (a
// category or a search) and remembers what it asked. The reply of page 1 replaces the records
// when it answers the newest first-page load; a later page is appended only when it follows the
// pages held and was asked after that load; a reply for another list than the one now shown is
// dropped. When a load ends, answered, dropped or failed, its completion runs, so the caller's
// spinner always stops, and loadedPage() is the last page the records hold.

#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class VideoPageLoader : public std::enable_shared_from_this<VideoPageLoader> {
public:
    const kit::Value& records() const { return _records; }
    long long loadedPage() const { return _loadedPage; }

    // Which list is shown: replies asked for another one are dropped.
    void setListKey(std::string key) { _listKey = std::move(key); }
    const std::string& listKey() const { return _listKey; }

    // Sends the parameters with `page` set; ended runs when the load ends, however it ends.
    void load(kit::Value parameters, long long page, bool cache, std::function<void()> ended);

private:
    bool take(long long serial, long long page, const std::string& key, const kit::Value& list);

    kit::Value _records = kit::Value::array();
    std::string _listKey;
    long long _loadedPage = 0;
    long long _serial = 0;         // the newest load
    long long _refreshSerial = 0;  // the newest first-page load
};

}  // namespace kelvora
