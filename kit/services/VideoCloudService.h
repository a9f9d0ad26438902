#pragma once
// The video-cloud player service: started once at launch; its on-demand players (VodPlayerView)
// ask it for the playing address of a video, given the account and the video identifier.

#include <functional>
#include <optional>
#include <string>

namespace kit {

struct CloudVideo {
    std::string playUrl;
    double duration = 0;  // seconds; 0 when the player learns it from the file
};

class VideoCloudService {
public:
    using Resolved = std::function<void(std::optional<CloudVideo> video)>;

    virtual ~VideoCloudService() = default;

    virtual void start() = 0;
    virtual bool isStarted() const = 0;
    // Answers on a later turn of the main run loop; nothing when the video cannot be played.
    virtual void resolve(const std::string& accountId, const std::string& videoId, Resolved resolved) = 0;
};

}  // namespace kit
