/*
 * Builds a ThemeActivitiesModel from an activity record: image feeds cover, special_title feeds
 * title and special_desc feeds content. statusWithDictionary returns the result in a shared
 * pointer.
 */
#include "catalogue/ThemeActivitiesModel.h"

namespace kelvora {

ThemeActivitiesModel::ThemeActivitiesModel(const kit::Value& record)
    : time(record["time"].stringValue()),
      cover(record["image"].stringValue()),
      title(record["special_title"].stringValue()),
      content(record["special_desc"].stringValue()),
      special_id(record["special_id"].stringValue()) {}

std::shared_ptr<ThemeActivitiesModel> ThemeActivitiesModel::statusWithDictionary(const kit::Value& record) {
    return std::make_shared<ThemeActivitiesModel>(record);
}

}  // namespace kelvora
