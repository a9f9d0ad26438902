/*
 * Wraps ListPaging for the video grids. load forwards the page and parameters, and take merges
 * each accepted reply into _records. Both callbacks hold the loader weakly, so replies that arrive
 * after it is freed are ignored.
 */
#include "media/VideoPageLoader.h"

namespace kelvora {

void VideoPageLoader::setListKey(std::string key) {
    // Setting the same key again keeps the paging; a new key restarts it.
    if (key == _listKey) return;
    _listKey = std::move(key);
    _paging->restart();
}

void VideoPageLoader::load(kit::Value parameters, long long page, bool cache, std::function<void()> ended) {
    parameters.set("page", page);
    std::weak_ptr<VideoPageLoader> weakSelf = weak_from_this();
    _paging->setCacheEnabled(cache);
    _paging->load(
        page, parameters,
        [weakSelf](long long page, const kit::Value& list) {
            if (auto self = weakSelf.lock()) self->take(page, list);
        },
        [weakSelf, ended](long long) {
            if (weakSelf.lock() && ended) ended();
        });
}

void VideoPageLoader::take(long long page, const kit::Value& list) {
    // Page 1 (or lower) replaces the list; a later page appends, so 20 records plus a page 2 of 20
    // make 40.
    if (page <= 1) _records = kit::Value::array();
    for (const kit::Value& record : list.items()) _records.append(record);
}

}  // namespace kelvora
