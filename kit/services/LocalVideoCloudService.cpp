#include "kit/services/LocalVideoCloudService.h"

#include "kit/foundation/RunLoop.h"
#include "kit/net/QueryString.h"
#include "kit/services/ServiceLog.h"

namespace kit {

LocalVideoCloudService::LocalVideoCloudService() : _state(std::make_shared<State>()) {}

void LocalVideoCloudService::start() {
    ServiceLog::shared().record("video", "start");
    _state->started = true;
}

void LocalVideoCloudService::resolve(const std::string& accountId, const std::string& videoId, Resolved resolved) {
    std::weak_ptr<State> weakState = _state;
    RunLoop::main().after(FetchDelay, [weakState, accountId, videoId, resolved = std::move(resolved)] {
        auto state = weakState.lock();
        if (!state || !resolved) return;
        if (!state->started || accountId.empty() || videoId.empty()) {
            resolved(std::nullopt);
            return;
        }
        auto length = state->durations.find(videoId);
        double duration = length == state->durations.end() ? state->defaultDuration : length->second;
        std::string url =
            "http://vod.local/" + QueryString::escape(accountId) + "/" + QueryString::escape(videoId) + ".mp4";
        resolved(CloudVideo{url, duration});
    });
}

}  // namespace kit
