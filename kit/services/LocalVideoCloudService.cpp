/*
 * Resolves a video id to a play address on the shop server after a FetchDelay timer on the main
 * run loop. start() records the call and sets the shared started flag, which resolve checks when
 * its timer fires. The state sits behind a shared_ptr, so a pending timer does nothing once the
 * service is destroyed.
 */
#include "kit/services/LocalVideoCloudService.h"

#include "kit/foundation/Config.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/QueryString.h"
#include "kit/services/ServiceLog.h"

namespace kit {

namespace {

// The shop endpoint's folder: "http://host:port/index.php" -> "http://host:port/".
std::string serverFolder() {
    std::string endpoint = Config::shared().get("video.cloud.endpoint");
    if (endpoint.empty()) {
        endpoint = Config::shared().get("shop.endpoint");
        std::size_t slash = endpoint.rfind('/');
        if (slash != std::string::npos && slash > endpoint.find("://") + 2) endpoint.erase(slash);
    }
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
    return endpoint + "/";
}

}  // namespace

LocalVideoCloudService::LocalVideoCloudService() : _state(std::make_shared<State>()) {}

void LocalVideoCloudService::start() {
    ServiceLog::shared().record("video", "start");
    _state->started = true;
}

std::string LocalVideoCloudService::playAddress(const std::string& videoId) {
    // The id is escaped, so a character such as '&' in it cannot break the query.
    return serverFolder() + "vod/video.mp4?vid=" + QueryString::escape(videoId);
}

void LocalVideoCloudService::resolve(const std::string& accountId, const std::string& videoId, Resolved resolved) {
    std::weak_ptr<State> weakState = _state;
    RunLoop::main().after(FetchDelay, [weakState, accountId, videoId, resolved = std::move(resolved)] {
        auto state = weakState.lock();
        if (!state || !resolved) return;
        // Checked when the timer fires, so start() called during the delay still lets the video
        // resolve. A null callback gets nothing, and the second field of the result is left 0.
        if (!state->started || accountId.empty() || videoId.empty()) {
            resolved(std::nullopt);
            return;
        }
        resolved(CloudVideo{playAddress(videoId), 0});
    });
}

}  // namespace kit
