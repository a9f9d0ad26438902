#pragma once
// HeaderDetailModel: what the detail header of the article page and of the earlier video page
// shows: the cover, whether a play button sits on it, the title, the text and a prompt line.

#include <string>

namespace kelvora {

struct HeaderDetailModel {
    std::string coverUrl;
    bool videoSwitch = false;  // the play button is shown
    std::string title;
    std::string content;
    std::string prompt;
};

}  // namespace kelvora
