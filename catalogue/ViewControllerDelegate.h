#pragma once
// ViewControllerDelegate: how a page hands a value to the screen that opens things for it. The
// home pages send route dictionaries {type, value} to their container, which opens the page the
// route names; the checkout and the address list receive an address record the same way.
// The one operation is optional: the default does nothing.

#include "kit/foundation/Value.h"

namespace kit {
class ViewController;
}

namespace kelvora {

class ViewControllerDelegate {
public:
    virtual ~ViewControllerDelegate() = default;
    virtual void gotoValue(kit::ViewController& sender, const kit::Value& value) {
        (void)sender;
        (void)value;
    }
};

}  // namespace kelvora
