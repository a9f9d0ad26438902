/*
 * Lays out a store's totals cell: five title and value rows, then a checkout button, a
 * selected-count label and a customs notice. didCreate builds everything in a fixed order, rows
 * first, because the button is placed under the last value label.
 * configWithGoodsAmountTableViewCell stores the store record, fills the values, and decides which
 * lower parts show and whether the button is enabled. cellHeight computes the matching height from
 * the same record. A button tap reaches the delegate, with the record's store_id, only for a
 * logged-in user.
 */
#include "ordering/GoodsAmountTableViewCell.h"

#include <limits>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/foundation/Log.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Utf16.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

namespace {

constexpr double kMargin = 30;
constexpr double kLabelWidth = 130;
constexpr double kButtonWidth = 156;
constexpr double kButtonHeight = 58;
constexpr double kNoticeHeight = 100;
constexpr double kExcessExtra = 130;
const char* const kTitles[5] = {"商品总额", "活动优惠", "订单关税", "运费", "总计"};

// A missing flag counts as false rather than being converted.
bool isTrue(const kit::Value& flag) { return !flag.isAbsent() && flag.boolValue(); }

}  // namespace

// Height of one 14-point line of the sample, measured with no width limit; every row uses it as
// its height.
double GoodsAmountTableViewCell::lineHeight(const std::string& sample) {
    return Utility::getTextString(&sample, Palette::font(14), std::numeric_limits<float>::max()).height;
}

void GoodsAmountTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    double h = lineHeight("商品总额");
    makeRows(h);
    makeButtonAndNotice(h);
}

void GoodsAmountTableViewCell::makeRows(double h) {
    const double r = ratio();
    const double w = kit::Screen::main().width();
    for (std::size_t i = 0; i < _titleLabels.size(); ++i) {
        // Row i starts at 30r plus i times (line height plus 30r); with r = 1 and h = 20, rows
        // start at 30, 80, 130, 180 and 230.
        double y = kMargin * r + static_cast<double>(i) * (h + kMargin * r);  // 30r between lines
        _titleLabels[i] = Palette::label(14, Palette::grey04());
        _titleLabels[i]->setFrame({kMargin * r, y, kLabelWidth, h});
        _titleLabels[i]->setText(kTitles[i]);
        _valueLabels[i] = Palette::label(14, Palette::grey04());
        _valueLabels[i]->setTextAlignment(kit::TextAlignment::Right);
        _valueLabels[i]->setFrame({w - kLabelWidth - kMargin * r, y, kLabelWidth, h});
        addSubview(_titleLabels[i]);
        addSubview(_valueLabels[i]);
    }
    // Index 4 is the total ("总计"), shown bold in the accent colour.
    _valueLabels[4]->setFont(kit::Font::boldSystemFont(14));
    _valueLabels[4]->setTextColor(Palette::accent());
}

void GoodsAmountTableViewCell::makeButtonAndNotice(double h) {
    const double r = ratio();
    const double w = kit::Screen::main().width();
    auto self = std::static_pointer_cast<GoodsAmountTableViewCell>(shared_from_this());
    // Placed 30r below the total's value label and right-aligned with the same 30r margin, which
    // requires makeRows to have run first.
    _buyButton = kit::make<kit::Button>(kit::Rect{w - kButtonWidth * r - kMargin * r,
                                                  _valueLabels[4]->frame().maxY() + kMargin * r, kButtonWidth * r,
                                                  kButtonHeight * r});
    _buyButton->setTitle("结算");
    _buyButton->titleLabel()->setFont(Palette::font(14));
    _buyButton->setCornerRadius(4);
    _buyButton->setBorderWidth(0.5);
    // Sets the enabled look before any configuration, so a fresh cell starts out tappable.
    enableBuyButton(true);
    _buyButton->addAction(kit::weakAction(self, &GoodsAmountTableViewCell::buyClick), kit::ControlEvent::TouchUpInside);
    _countLabel = Palette::label(12, Palette::grey04());
    // Centred vertically on the button, at the left margin.
    _countLabel->setFrame({kMargin * r, _buyButton->frame().midY() - h / 2, kLabelWidth, h});
    _noticeLabel = Palette::label(13, Palette::accent());
    _noticeLabel->setNumberOfLines(0);
    _noticeLabel->setTextAlignment(kit::TextAlignment::Center);
    _noticeLabel->setBackgroundColor(kit::Color::fromRGB(255, 249, 205));
    _noticeLabel->setCornerRadius(4);
    _noticeLabel->setFrame({kMargin * r, _buyButton->frame().maxY() + kMargin * r, w - 2 * kMargin * r, kNoticeHeight * r});
    // The notice begins with spaces, so splitting after the first two bytes puts the prompt icon
    // inside that indent, with the rest of the text after it.
    std::string notice = customsNotice;
    kit::AttributedString text(notice.substr(0, 2), Palette::font(13));
    text.appendAttachment(kit::Image::named("icon_prompt"), {11, 15});
    text.append(kit::AttributedString(notice.substr(2), Palette::font(13)));
    _noticeLabel->setAttributedText(text);
    addSubview(_buyButton);
    addSubview(_countLabel);
    addSubview(_noticeLabel);
}

void GoodsAmountTableViewCell::configWithGoodsAmountTableViewCell(kit::Value store, bool operation) {
    _sourceDic = std::move(store);
    const char* formats[5][2] = {{"¥ ", "totalPrice"}, {"- ¥ ", "discount"}, {"¥ ", "totalTax"},
                                 {"¥ ", "freight"},    {"¥ ", "total"}};
    for (std::size_t i = 0; i < _valueLabels.size(); ++i) {
        _valueLabels[i]->setText(formats[i][0] + _sourceDic[formats[i][1]].stringValue());
    }
    // With operation false, the count, notice and button all stay hidden and nothing else is
    // checked; the record then only supplies the five values.
    _countLabel->setHidden(!operation);
    _noticeLabel->setHidden(!operation);
    _buyButton->setHidden(!operation);
    if (!operation) return;
    showSelectedCount();
    bool excess = isTrue(_sourceDic["isexcess"]);
    _noticeLabel->setHidden(!excess);
    kit::Log::print("isexcess = ", excess ? 1 : 0);
    // The button stays disabled when the customs limit is passed or when storelist is 2.
    enableBuyButton(!excess && _sourceDic["storelist"].intValue() != 2);
}

void GoodsAmountTableViewCell::showSelectedCount() {
    std::string count = _sourceDic["goods_num"].stringValue();
    std::string text = "已选商品" + count + "件";
    kit::AttributedString shown(text, kit::TextAttributes{Palette::font(12), Palette::grey04()});
    // The prefix holds only multi-byte characters, so a count made of digits is found right after
    // it. The byte offset is then turned into a UTF-16 range for the colour: for "3" the offset is
    // 12, giving the range {4, 1}. An empty count is not searched, since find would report it at
    // 0.
    std::size_t found = count.empty() ? std::string::npos : text.find(count);
    if (found != std::string::npos) {
        shown.addColor(Palette::accent(), {kit::utf16::position(text, found), kit::utf16::length(count)});
    }
    _countLabel->setAttributedText(shown);
}

// Disabled means a grey title and border and no touch handling; the button itself stays visible.
void GoodsAmountTableViewCell::enableBuyButton(bool enabled) {
    kit::Color colour = enabled ? Palette::accent() : Palette::grey06();
    _buyButton->setTitleColor(colour);
    _buyButton->setBorderColor(colour);
    _buyButton->setUserInteractionEnabled(enabled);
}

// Must agree with the layout above. Without operation: five lines and six 30r gaps. With
// operation: one more gap and the 58r button below the total. When isexcess is true, another 130r
// is added for the notice's 30r gap and 100r height.
double GoodsAmountTableViewCell::cellHeight(const kit::Value& store, bool operation) {
    const double r = ratio();
    double h = lineHeight("ZhanWeiFu");
    if (!operation) return 5 * h + 6 * kMargin * r;
    double height = 5 * h + 7 * kMargin * r + kButtonHeight * r;
    return isTrue(store["isexcess"]) ? height + kExcessExtra * r : height;
}

void GoodsAmountTableViewCell::buyClick() {
    // When the user is not logged in, the login screen is shown instead and the delegate is not
    // told.
    if (!Utility::isLoggedIn()) {
        Utility::showLogin();
        return;
    }
    if (auto delegate = _delegate.lock()) delegate->buyID(*this, _sourceDic["store_id"].stringValue());
}

}  // namespace kelvora
