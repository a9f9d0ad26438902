#pragma once
// RowButtons: the buttons the media pages' goods rows and bars share: "立即购买" on the accent
// colour with round ends, and the heart (grey when not a favourite, accent when it is). Class
// operations only.

#include <memory>

#include "kit/ui/Geometry.h"

namespace kit {
class Button;
}  // namespace kit

namespace kelvora {

class RowButtons {
public:
    static std::shared_ptr<kit::Button> buy();
    static std::shared_ptr<kit::Button> heart(kit::Rect frame = {});
};

}  // namespace kelvora
