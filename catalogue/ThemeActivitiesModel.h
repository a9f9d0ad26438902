#pragma once
// ThemeActivitiesModel: one activity of the theme activity list, from an activity record
// {time, image, special_title, special_desc, special_id}.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class ThemeActivitiesModel {
public:
    ThemeActivitiesModel() = default;
    explicit ThemeActivitiesModel(const kit::Value& record);  // initWithDict
    static std::shared_ptr<ThemeActivitiesModel> statusWithDictionary(const kit::Value& record);

    std::string time;
    std::string cover;
    std::string title;
    std::string content;
    std::string special_id;
};

}  // namespace kelvora
