#pragma once
// NewHeaderDetailModel: what the video page's header row shows, filled by the page from the video
// detail record.

#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

struct NewHeaderDetailModel {
    std::string coverUrl;
    bool videoSwitch = false;  // the play button is shown
    std::string title;
    std::string content;
    std::string prompt;  // heading of the goods pictures
    kit::Value smallPs = kit::Value::array();  // picture addresses
    kit::Value bigPs = kit::Value::array();    // the same pictures, full size
    std::string brand;
    std::string brandContent;
    std::string goodsCommnet;  // comments heading; empty without comments
};

}  // namespace kelvora
