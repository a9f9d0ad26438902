#pragma once
// VideoPageLoader: the paging of the video grids (a category or a search), on ListPaging: the
// reply of page 1 replaces the records when it answers the newest first-page load; a later page
// is appended only when it follows the pages held and was asked after that load; a load for
// another list than the one now shown is dropped, as is one a newer first-page load overtook.
// The completion of a load runs when it ends (answered, dropped as a repeat, or failed) unless it
// was overtaken: then the newer load's end stands for it. loadedPage() is the last page held.

#include <functional>
#include <memory>
#include <string>

#include "core/ListPaging.h"
#include "kit/foundation/Value.h"

namespace kelvora {

class VideoPageLoader : public std::enable_shared_from_this<VideoPageLoader> {
public:
    const kit::Value& records() const { return _records; }
    long long loadedPage() const { return _paging->loadedPage(); }

    // Which list is shown: the loads of another one are dropped.
    void setListKey(std::string key);
    const std::string& listKey() const { return _listKey; }

    // Sends the parameters with `page` set; ended runs when the load ends, unless overtaken.
    void load(kit::Value parameters, long long page, bool cache, std::function<void()> ended);

private:
    void take(long long page, const kit::Value& list);

    kit::Value _records = kit::Value::array();
    std::string _listKey;
    std::shared_ptr<ListPaging> _paging = std::make_shared<ListPaging>();
};

}  // namespace kelvora
