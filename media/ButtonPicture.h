#pragma once
// ButtonPicture: a button's background picture loaded from an address through the image
// downloader, with a placeholder shown until it arrives (and kept when it never does).

#include <memory>
#include <string>

namespace kit {
class Button;
}

namespace kelvora {

class ButtonPicture {
public:
    static void load(const std::shared_ptr<kit::Button>& button, const std::string& url,
                     const std::string& placeholder);
};

}  // namespace kelvora
