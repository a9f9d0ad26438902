/*
 * Builds a six-row amounts table inside a table cell. didCreate stacks a name label and a
 * right-aligned value label for each entry of kRows. configWithGoodsAmountShowCouponCell later
 * fills each value with the row's prefix followed by the string stored under the row's key in the
 * amounts record. The value labels and kRows share one index, so didCreate must run before
 * configuration and both must stay in the same order. cellHeight reproduces the same vertical
 * layout without needing an instance.
 */
#include "ordering/GoodsAmountShowCouponCell.h"

#include <limits>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

struct AmountRow {
    const char* name;
    const char* format;  // the value's prefix
    const char* key;
};

constexpr AmountRow kRows[] = {
    {"商品总额", "¥ ", "totalPrice"}, {"活动优惠", "- ¥ ", "discount"}, {"使用优惠券", "- ¥ ", "coupon_amount"},
    {"订单关税", "¥ ", "totalTax"},   {"运费", "¥ ", "freight"},        {"总计", "¥ ", "total"},
};

double textHeight(const std::string& text) {
    return Utility::getTextString(&text, Palette::font(14), std::numeric_limits<float>::max()).height;
}

}  // namespace

// Mirrors didCreate: six text lines and seven 30r gaps, one above each row and one under the last.
double GoodsAmountShowCouponCell::cellHeight() { return 6 * textHeight("ZhanWeiFu") + 7 * 30 * ratio(); }

void GoodsAmountShowCouponCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const double r = ratio();
    const double h = textHeight("商品总额");
    double top = 30 * r;
    for (const AmountRow& row : kRows) {
        auto name = Palette::label(14, Palette::grey04());
        name->setText(row.name);
        name->setFrame({30 * r, top, 130, h});
        auto value = Palette::label(14, Palette::grey04());
        value->setTextAlignment(kit::TextAlignment::Right);
        value->setFrame({kit::Screen::main().width() - 130 - 30 * r, top, 130, h});
        contentView()->addSubview(name);
        contentView()->addSubview(value);
        _names.push_back(name);
        _values.push_back(value);
        top = name->frame().maxY() + 30 * r;
    }
    // The last entry of kRows is the total, so only its value is bold and in the accent colour.
    _values.back()->setFont(kit::Font::boldSystemFont(14));
    _values.back()->setTextColor(Palette::accent());
}

void GoodsAmountShowCouponCell::configWithGoodsAmountShowCouponCell(const kit::Value& amounts) {
    for (std::size_t i = 0; i < _values.size(); ++i) {
        _values[i]->setText(kRows[i].format + amounts[kRows[i].key].stringValue());
    }
}

}  // namespace kelvora
