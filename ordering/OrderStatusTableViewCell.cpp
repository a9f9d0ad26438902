/*
 * Builds a cell of three stacked labels. Its height comes from the measured height of one line of
 * 14-point text. cellHeight and didCreate use the same 24*r spacing, so the reported height
 * matches the layout.
 */
#include "ordering/OrderStatusTableViewCell.h"

#include <limits>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

double OrderStatusTableViewCell::lineHeight() {
    static const std::string sample = "测试";
    // The line is measured from a sample string in the label's font, with no width limit, so the
    // result is one line tall.
    return Utility::getTextString(&sample, Palette::font(14), std::numeric_limits<float>::max()).height;
}

// Four 24*r gaps (above, two between, below) plus three lines. For example, ratio 0.5 and a
// 17-point line give 48 + 51 = 99.
double OrderStatusTableViewCell::cellHeight() { return 4 * 24 * ratio() + 3 * lineHeight(); }

void OrderStatusTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const double r = ratio();
    const double width = kit::Screen::main().width() - 60 * r;
    double top = 24 * r;
    for (auto* label : {&_orderStatusLB, &_orderNoLB, &_orderTimeLB}) {
        *label = Palette::label(14, Palette::grey04());
        (*label)->setFrame({30 * r, top, width, lineHeight()});
        contentView()->addSubview(*label);
        // Each label starts 24*r below the bottom of the previous one.
        top = (*label)->frame().maxY() + 24 * r;
    }
}

void OrderStatusTableViewCell::setTexts(const std::string& status, const std::string& number, const std::string& time) {
    _orderStatusLB->setText(status);
    _orderNoLB->setText(number);
    _orderTimeLB->setText(time);
}

}  // namespace kelvora
