#pragma once
// kit::StandardPainters: the painters of the kit's own views, added to a renderer's registry.

#include "kit/render/PainterRegistry.h"

namespace kit {

class StandardPainters {
public:
    static void registerAll(PainterRegistry& registry);
};

}  // namespace kit
