#pragma once
// The in-process video cloud: records its calls in the ServiceLog under "video" and resolves a
// video after a short fetch delay on the run loop's clock. The playing address is the video file
// route of the shop server ("/vod/video.mp4?vid=ID" beside its endpoint), or of the setting
// video.cloud.endpoint when there is one. It cannot resolve before start(), nor without an
// account or a video identifier (the answer is then nothing). The length of a video is learnt by
// the player from the file itself.

#include <memory>

#include "kit/services/VideoCloudService.h"

namespace kit {

class LocalVideoCloudService : public VideoCloudService {
public:
    static constexpr double FetchDelay = 0.5;  // seconds until the playing address arrives

    LocalVideoCloudService();

    void start() override;
    bool isStarted() const override { return _state->started; }
    void resolve(const std::string& accountId, const std::string& videoId, Resolved resolved) override;

    // The address a video plays from.
    static std::string playAddress(const std::string& videoId);

private:
    struct State {
        bool started = false;
    };
    std::shared_ptr<State> _state;
};

}  // namespace kit
