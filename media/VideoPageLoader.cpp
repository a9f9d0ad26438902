#include "media/VideoPageLoader.h"

#include "core/ZTNetRequest.h"

namespace kelvora {

void VideoPageLoader::load(kit::Value parameters, long long page, bool cache, std::function<void()> ended) {
    long long serial = ++_serial;
    if (page <= 1) _refreshSerial = serial;
    std::string key = _listKey;
    parameters.set("page", page);
    std::weak_ptr<VideoPageLoader> weakSelf = weak_from_this();
    auto finish = [weakSelf, ended] {
        if (weakSelf.lock() && ended) ended();
    };
    ZTNetRequest::request().requestAction(
        "", parameters, "", cache,
        [weakSelf, finish, serial, page, key](kit::Value reply) {
            if (auto self = weakSelf.lock()) self->take(serial, page, key, reply["list"]);
            finish();
        },
        finish);
}

bool VideoPageLoader::take(long long serial, long long page, const std::string& key, const kit::Value& list) {
    if (key != _listKey) return false;
    if (page <= 1) {
        if (serial != _refreshSerial) return false;
        _records = kit::Value::array();
    } else if (serial < _refreshSerial || page != _loadedPage + 1) {
        return false;
    }
    for (const kit::Value& record : list.items()) _records.append(record);
    _loadedPage = page;
    return true;
}

}  // namespace kelvora
