#pragma once
// The in-process video cloud: records its calls in the ServiceLog under "video" and resolves a
// video after a short fetch delay on the run loop's clock. It cannot resolve before start(), nor
// without an account or a video identifier (the answer is then nothing). Every video lasts
// defaultDuration seconds unless a test gave it another length.

#include <map>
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

    void setDefaultDuration(double seconds) { _state->defaultDuration = seconds; }
    void setDuration(const std::string& videoId, double seconds) { _state->durations[videoId] = seconds; }

private:
    struct State {
        bool started = false;
        double defaultDuration = 60;
        std::map<std::string, double> durations;
    };
    std::shared_ptr<State> _state;
};

}  // namespace kit
