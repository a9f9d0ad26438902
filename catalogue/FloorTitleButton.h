#pragma once
// FloorTitleButton: the title buttons and the indicator line the floor bar and the floor switcher
// share: a plain button per floor entry (tag = its index, title `gc_name`) and the 1.5-point line
// under the chosen one.

#include <memory>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"

namespace kelvora {

class FloorTitleButton {
public:
    static constexpr double indicatorHeight = 1.5;

    static std::shared_ptr<kit::Button> make(const kit::Value& entry, int tag, const kit::Rect& frame);
    static std::shared_ptr<kit::View> makeIndicator();
    // The line at the button's x and width, its bottom on the button's bottom.
    static void placeIndicator(kit::View& indicator, const kit::Button& button);
    // Moves the indicator under button `index` and stores the index; false (nothing changes)
    // for an index without a button.
    static bool choose(const std::vector<std::shared_ptr<kit::Button>>& buttons, kit::View& indicator, long index,
                       long& chosen);
};

}  // namespace kelvora
