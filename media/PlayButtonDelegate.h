#pragma once

namespace kit {
class Button;
}

namespace kelvora {

// Told when the play button of a detail header is tapped.
class PlayButtonDelegate {
public:
    virtual ~PlayButtonDelegate() = default;
    virtual void playClick(kit::Button& button) { (void)button; }
};

}  // namespace kelvora
