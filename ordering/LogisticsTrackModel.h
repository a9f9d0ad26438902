#pragma once
// LogisticsTrackModel: one step of a parcel's journey: what happened and when.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class LogisticsTrackModel {
public:
    static std::shared_ptr<LogisticsTrackModel> statusWithDictionary(const kit::Value& step);
    void initWithDict(const kit::Value& step);

    std::string title;
    std::string time;
};

}  // namespace kelvora
