/*
 * Turns one tracking-step record into a model, copying its context text into title and its time
 * into time.
 */
#include "ordering/LogisticsTrackModel.h"

namespace kelvora {

std::shared_ptr<LogisticsTrackModel> LogisticsTrackModel::statusWithDictionary(const kit::Value& step) {
    auto model = std::make_shared<LogisticsTrackModel>();
    model->initWithDict(step);
    return model;
}

void LogisticsTrackModel::initWithDict(const kit::Value& step) {
    title = step["context"].stringValue();
    time = step["time"].stringValue();
}

}  // namespace kelvora
