/*
 * Builds the price row and the attribute groups into a content view inside a scroll view, and
 * keeps the user's choice in _selectDic. The constructor only keeps the initial choice. didCreate
 * applies it through configSelectDic and creates the scroll view, so setSourceArr must come after
 * didCreate. setSourceArr rebuilds all content on each call. A value tap edits _selectArr, and a
 * price field stores its text when editing ends. Both paths go through reportChoice, which writes
 * pmin, pmax and zhid into _selectDic and hands it to the block.
 */
#include "catalogue/ScreenOtherView.h"

#include <algorithm>
#include <limits>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/TextField.h"

namespace kelvora {

namespace {

// One unscaled width serves every value button in all three columns.
constexpr double kValueWidth = 80;

// An absent key reads as an empty string.
std::string nonEmptyText(const kit::Value& value) { return value.isAbsent() ? std::string() : value.stringValue(); }

}  // namespace

ScreenOtherView::ScreenOtherView(kit::Rect frame, const kit::Value& selectDic) : kit::View(frame), _initialChoice(selectDic) {}

void ScreenOtherView::didCreate() {
    kit::View::didCreate();
    configSelectDic(_initialChoice);
    setBackgroundColor(kit::Color::clearColor());
    _scrollview = kit::make<kit::ScrollView>(bounds());
    _scrollview->setAutoresizingMask(kit::Autoresizing::FlexibleSize);  // the area shrinks over a keyboard
    auto tap = std::make_shared<kit::TapGestureRecognizer>(kit::weakly(std::static_pointer_cast<ScreenOtherView>(shared_from_this()),
                                                                       &ScreenOtherView::handleSingleTap));
    _scrollview->addGestureRecognizer(tap);
    addSubview(_scrollview);
}

void ScreenOtherView::configSelectDic(const kit::Value& choice) {
    // A choice that is not a dictionary starts from an empty dictionary.
    _selectDic = choice.isDictionary() ? choice.copy() : kit::Value::dictionary();
    // zhid is taken only when it is an array. reportChoice writes _selectArr back under the same
    // key.
    _selectArr = _selectDic["zhid"].isArray() ? _selectDic["zhid"] : kit::Value::array();
    _maxPrice = nonEmptyText(_selectDic["pmax"]);
    _minPrice = nonEmptyText(_selectDic["pmin"]);
}

void ScreenOtherView::setSourceArr(const kit::Value& groups) {
    _sourceArr = groups.isArray() ? groups : kit::Value::array();
    // The old content view is removed and the button list emptied, so repeated calls do not stack
    // views or keep stale buttons.
    if (_content) _content->removeFromSuperview();
    _content = kit::make<kit::View>(_scrollview->bounds());
    _scrollview->addSubview(_content);
    _valueButtons.clear();
    buildPriceRow();
    std::string priceWord = "价格";
    // The height of one line of 14-point text is measured once. It sizes every group title and
    // value button.
    double lineHeight = Utility::getTextString(&priceWord, kit::Font::systemFont(14), std::numeric_limits<float>::max()).height;
    // Groups start below the 48-point price row plus a 40-point gap, both scaled.
    double y = 48 * ratio() + 40 * ratio();
    for (std::size_t index = 0; index < _sourceArr.count(); ++index) y = buildGroup(index, y, lineHeight);
    // A group's successor starts before its last row of values ends: the content reaches past the
    // lowest of them, so that the last row can be scrolled whole into view.
    for (const auto& view : _content->subviews()) y = std::max(y, view->frame().maxY());
    // The content ends 40 scaled points below its lowest view. The scroll view's content size
    // copies that frame.
    _content->setFrame(kit::Rect(0, 0, bounds().width(), y + 40 * ratio()));
    _scrollview->setContentSize(_content->frame().size);
}

void ScreenOtherView::buildPriceRow() {
    double r = ratio();
    auto label = Palette::label(14, Palette::grey02());
    label->setFrame(kit::Rect(60 * r, 0, 116 * r, 48 * r));
    label->setText("价格");
    _content->addSubview(label);
    _minTF = priceField(kit::Rect(165 * r, 0, 116 * r, 48 * r), _minPrice);
    // At scale 1 the minimum field spans x 165 to 281, and the maximum field starts 46 points
    // later at 327.
    _maxTF = priceField(kit::Rect(_minTF->frame().maxX() + 46 * r, 0, 116 * r, 48 * r), _maxPrice);
}

std::shared_ptr<kit::TextField> ScreenOtherView::priceField(kit::Rect frame, const std::string& text) {
    auto field = kit::make<kit::TextField>(frame);
    field->setTextColor(Palette::accent());
    field->setFont(Palette::font(12));
    field->setTextAlignment(kit::TextAlignment::Center);
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    field->setBorderWidth(0.5);
    field->setBorderColor(Palette::grey06());
    field->setCornerRadius(4);
    // Both fields report to this view. textFieldDidEndEditing tells them apart by pointer.
    field->setDelegate(std::static_pointer_cast<ScreenOtherView>(shared_from_this()));
    field->setText(text);
    _content->addSubview(field);
    return field;
}

double ScreenOtherView::buildGroup(std::size_t index, double y, double lineHeight) {
    double r = ratio(), W = bounds().width();
    const kit::Value group = _sourceArr[index];
    // Each group opens with a hairline across the full width at y.
    _content->addSubview(Palette::hairlineView(kit::Rect(0, y, W, 0.5)));
    auto title = Palette::label(14, Palette::grey02());
    title->setFrame(kit::Rect(55 * r, y + 0.5 + 40 * r, 80, lineHeight + 40 * r));
    title->setText(group["sname"].stringValue());
    _content->addSubview(title);
    // A group with no values hands the next group y + 20 scaled points.
    double next = y + 20 * r;
    const kit::Value values = group["svalue"];
    // Three columns: left margin, centred, right margin. k % 3 picks the column and its alignment,
    // and k / 3 picks the row. At k = 4 the button sits in the middle of the second row, at title
    // bottom + 20r + (20r + 15).
    const double columnX[] = {55 * r, (W - kValueWidth) / 2, W - 55 * r - kValueWidth};
    const kit::ContentHorizontalAlignment alignment[] = {kit::ContentHorizontalAlignment::Left, kit::ContentHorizontalAlignment::Center,
                                                         kit::ContentHorizontalAlignment::Right};
    for (std::size_t k = 0; k < values.count(); ++k) {
        double valueY = title->frame().maxY() + 20 * r + static_cast<double>(k / 3) * (20 * r + 15);
        auto button = kit::make<kit::Button>(kit::Rect(columnX[k % 3], valueY, kValueWidth, lineHeight + 40 * r));
        std::string name = values[k]["zname"].stringValue();
        button->setTitle(name);
        button->titleLabel()->setFont(Palette::font(14));
        button->setTitleColor(Palette::grey04());
        button->setTitleColor(Palette::accent(), kit::ControlState::Selected);
        button->setContentHorizontalAlignment(alignment[k % 3]);
        // The tag holds the group's index, which buttonClick uses to find the group.
        button->setTag(static_cast<int>(index));
        // Matching is by zname alone, across every chosen entry. A value in any group whose name
        // equals a chosen one shows as selected.
        button->setSelected(isChosen(name));
        button->addAction(kit::weakly(std::static_pointer_cast<ScreenOtherView>(shared_from_this()), &ScreenOtherView::buttonClick),
                          kit::ControlEvent::TouchUpInside);
        _content->addSubview(button);
        _valueButtons.push_back(button);
        // next follows the last row's top, not its bottom. setSourceArr's pass over the subviews
        // makes up the difference.
        next = valueY + 20 * r;
    }
    return next;
}

bool ScreenOtherView::isChosen(const std::string& name) const {
    for (const kit::Value& chosen : _selectArr.items()) {
        if (chosen["zname"].stringValue() == name) return true;
    }
    return false;
}

void ScreenOtherView::buttonClick(kit::Control& sender) {
    auto* tapped = dynamic_cast<kit::Button*>(&sender);
    // Only a button whose tag names one of the current groups goes on.
    if (!tapped || sender.tag() < 0 || static_cast<std::size_t>(sender.tag()) >= _sourceArr.count()) return;
    const kit::Value group = _sourceArr[static_cast<std::size_t>(sender.tag())];
    std::string sid = group["sid"].stringValue();
    // A group with no earlier entry starts a new one carrying only its sid.
    kit::Value chosen = kit::Value::dictionary({{"sid", group["sid"]}});
    // An earlier entry for the same sid is copied, so any extra keys it carries are kept. Every
    // button titled with its old zname is then deselected and the entry removed; the break means
    // at most one entry per sid is removed.
    for (std::size_t i = 0; i < _selectArr.count(); ++i) {
        if (_selectArr[i]["sid"].stringValue() != sid) continue;
        chosen = _selectArr[i].copy();
        for (const auto& button : _valueButtons) {
            if (button->currentTitle() == chosen["zname"].stringValue()) button->setSelected(false);
        }
        _selectArr.removeAt(i);
        break;
    }
    // zid and zname come from the first value whose zname matches the tapped button's title.
    for (const kit::Value& value : group["svalue"].items()) {
        if (value["zname"].stringValue() != tapped->currentTitle()) continue;
        chosen.set("zid", value["zid"]);
        chosen.set("zname", value["zname"]);
        break;
    }
    // The entry is appended, so changing a group's value moves it to the end. Tapping the chosen
    // value again removes it and adds it back, and it stays selected.
    _selectArr.append(chosen);
    tapped->setSelected(true);
    reportChoice();
}

void ScreenOtherView::textFieldDidEndEditing(kit::TextField& textField) {
    (&textField == _minTF.get() ? _minPrice : _maxPrice) = textField.text();
    reportChoice();
}

void ScreenOtherView::reportChoice() {
    // Prices are stored as typed strings and may be empty.
    _selectDic.set("pmax", _maxPrice);
    _selectDic.set("pmin", _minPrice);
    _selectDic.set("zhid", _selectArr);
    if (_tapActionSelectBlock) _tapActionSelectBlock(_selectDic);
}

void ScreenOtherView::handleSingleTap() {
    // A tap on the scroll view ends editing in both price fields.
    if (_minTF) _minTF->resignFirstResponder();
    if (_maxTF) _maxTF->resignFirstResponder();
}

}  // namespace kelvora
