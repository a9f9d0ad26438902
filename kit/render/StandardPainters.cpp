#include "kit/render/StandardPainters.h"

#include "kit/render/ImageViewPainter.h"
#include "kit/render/LabelPainter.h"

namespace kit {

void StandardPainters::registerAll(PainterRegistry& registry) {
    registry.add<Label>(&LabelPainter::paint);
    registry.add<ImageView>(&ImageViewPainter::paint);
}

}  // namespace kit
