/*
 * Registers painter functions for the standard view types in one call. Each is keyed by its view
 * type, and some also by a phase.
 */
#include "kit/render/StandardPainters.h"

#include "kit/render/ActivityIndicatorPainter.h"
#include "kit/render/BarPainter.h"
#include "kit/render/DatePickerPainter.h"
#include "kit/render/ImageViewPainter.h"
#include "kit/render/LabelPainter.h"
#include "kit/render/TableViewCellPainter.h"
#include "kit/render/TextInputPainter.h"
#include "kit/render/WebPagePainter.h"

namespace kit {

void StandardPainters::registerAll(PainterRegistry& registry) {
    using Phase = PainterRegistry::Phase;
    registry.add<Label>(&LabelPainter::paint);
    registry.add<ImageView>(&ImageViewPainter::paint);
    // TextField has two painters, its border in the default phase and its caret in the overlay
    // phase; TextView registers only a caret.
    registry.add<TextField>(&TextInputPainter::paintFieldBorder);
    registry.add<TextField>(&TextInputPainter::paintFieldCaret, Phase::Overlay);
    registry.add<TextView>(&TextInputPainter::paintViewCaret, Phase::Overlay);
    registry.add<ActivityIndicator>(&ActivityIndicatorPainter::paint);
    registry.add<DatePicker>(&DatePickerPainter::paint);
    registry.add<NavigationBar>(&BarPainter::paintNavigationBar);
    registry.add<TabBar>(&BarPainter::paintTabBar);
    // Table view cells are painted only in the overlay phase.
    registry.add<TableViewCell>(&TableViewCellPainter::paint, Phase::Overlay);
    registry.add<WebPageView>(&WebPagePainter::paint);
}

}  // namespace kit
