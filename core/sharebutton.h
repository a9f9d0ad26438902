#pragma once
// sharebutton: a button that stacks its image above its title: the image centred at the top, the
// title sized to its text, centred, with its bottom on the button's bottom.

#include "kit/ui/Button.h"

namespace kelvora {

class sharebutton : public kit::Button {
public:
    using kit::Button::Button;
    std::string typeName() const override { return "sharebutton"; }

    void layoutSubviews() override;
};

}  // namespace kelvora
