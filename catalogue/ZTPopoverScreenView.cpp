/*
 * Builds the filter pop-over's controls, switches between its two tabs and carries the edited
 * choice to the reset and confirm callbacks. didCreate lays out the tab buttons, the close button
 * and the bottom buttons, starts watching the keyboard and then opens the brand tab. Each tab
 * switch replaces _tempView with a new tab view sized by tabArea. The brand and attribute lists
 * are fetched until a reply carries a list, then cached in _brandArr and _otherArr for later
 * visits. Tab views report into _selectDic through callbacks that hold the pop-over weakly, so
 * pending replies and animations do not keep it alive.
 */
#include "catalogue/ZTPopoverScreenView.h"

#include <algorithm>
#include <limits>

#include "catalogue/ScreenBrandView.h"
#include "catalogue/ScreenOtherView.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace kelvora {

namespace {

double tabWidth() { return 170 * ratio(); }
double tabHeight() { return 123 * ratio(); }

// The list's choice, copied down to the array of chosen values, so edits stay here until a confirm.
kit::Value copiedChoice(const kit::Value& choice) { return choice.isDictionary() ? choice.copy() : kit::Value::dictionary(); }

}  // namespace

// A choice that is not a dictionary is replaced by an empty dictionary, so the pop-over starts
// from a dictionary.
ZTPopoverScreenView::ZTPopoverScreenView(kit::Rect frame, std::string gcid, const kit::Value& selectDic)
    : kit::View(frame), _gcid(std::move(gcid)), _selectDic(copiedChoice(selectDic)) {}

// shared_from_this needs the view to be owned by a shared_ptr already; every weak callback in this
// file is built from it.
std::shared_ptr<ZTPopoverScreenView> ZTPopoverScreenView::self() {
    return std::static_pointer_cast<ZTPopoverScreenView>(shared_from_this());
}

void ZTPopoverScreenView::didCreate() {
    kit::View::didCreate();
    setBackgroundColor(kit::Color::fromRGB(255, 255, 255, 0.95));
    // Both tab buttons must exist before the titleClick call at the end, which sets the selection
    // of each; the second starts where the first ends.
    _brandBT = tabButton("品牌", brandTab, 0);
    _brandBT->setSelected(true);
    _otherBT = tabButton("综合", otherTab, _brandBT->frame().maxX());
    auto close = kit::make<kit::Button>(kit::Rect(bounds().width() - tabWidth(), 20, tabWidth(), tabHeight()));
    close->setImage(kit::Image::named("button_close"));
    // The close button only animates out: no callback runs, so the list keeps its own choice.
    close->addAction(kit::weakly(self(), &ZTPopoverScreenView::dismiss), kit::ControlEvent::TouchUpInside);
    addSubview(close);
    buildBottomButtons();
    observeKeyboard();
    // Opens the brand tab through the same handler a tap uses.
    titleClick(*_brandBT);
}

// The price fields raise a number pad over the bottom of the screen: "重置" and "确认" rise above it
// while it is up, so that they can be tapped without putting it away first.
void ZTPopoverScreenView::observeKeyboard() {
    std::weak_ptr<ZTPopoverScreenView> weakSelf = self();
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(self(), kit::Keyboard::WillShowNotification, [weakSelf](const kit::Notification& note) {
        // The keyboard's end frame gives its top edge in window coordinates, which
        // placeBottomButtons compares with the view's bottom.
        auto frame = kit::Rect::fromValue(note.userInfo[kit::Keyboard::FrameEndUserInfoKey]);
        if (auto strong = weakSelf.lock()) strong->placeBottomButtons(frame.y());
    });
    center.addObserver(self(), kit::Keyboard::WillHideNotification, [weakSelf](const kit::Notification&) {
        // With infinity as the keyboard top, bottom minus it is negative, so the lift falls back
        // to 0 and the buttons return to their resting place.
        if (auto strong = weakSelf.lock()) strong->placeBottomButtons(std::numeric_limits<double>::infinity());
    });
}

// The buttons keep their distance from the bottom edge, or from the keyboard's top (in window
// coordinates) when that is higher. The tab's area rises with them and keeps its gap above them,
// so that they cover nothing of it: what lies lower scrolls into view.
void ZTPopoverScreenView::placeBottomButtons(double keyboardTop) {
    // Without a window there is nothing to convert into, so nothing moves.
    if (!window()) return;
    double bottom = convertRectTo(bounds(), nullptr).maxY();
    // Example: a view bottom at 800 in the window and a keyboard top at 520 give a lift of 280; a
    // keyboard top below the view gives a negative difference and so 0.
    _buttonLift = std::max(0.0, bottom - keyboardTop);
    // The same resting y that buildBottomButtons uses, raised by the lift.
    double y = bounds().height() - 124 * ratio() - _buttonLift;
    auto reset = _resetBT, confirm = _confirmBT;
    auto tab = _tempView;
    // tabArea reads _buttonLift, so it is taken only after the new lift is stored.
    kit::Rect area = tabArea();
    kit::View::animate(kit::Keyboard::AnimationDuration, [reset, confirm, tab, y, area] {
        for (const auto& button : {reset, confirm}) button->setFrame({button->frame().x(), y, button->frame().width(), button->frame().height()});
        if (tab) tab->setFrame(area);
    });
}

std::shared_ptr<kit::Button> ZTPopoverScreenView::tabButton(const std::string& title, int tag, double x) {
    // Both tabs sit in the row at y 20; titles turn to the accent colour in the selected state,
    // which titleClick toggles.
    auto button = kit::make<kit::Button>(kit::Rect(x, 20, tabWidth(), tabHeight()));
    button->setTitle(title);
    button->setTag(tag);
    button->titleLabel()->setFont(Palette::font(16));
    button->setTitleColor(Palette::grey04());
    button->setTitleColor(Palette::accent(), kit::ControlState::Selected);
    button->addAction(kit::weakly(self(), &ZTPopoverScreenView::titleClick), kit::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void ZTPopoverScreenView::buildBottomButtons() {
    // The two 254-wide buttons with a 74 gap span 582 scaled units, centred because reset starts
    // 291 left of the middle.
    double r = ratio(), W = bounds().width(), H = bounds().height();
    _resetBT = kit::make<kit::Button>(kit::Rect(W / 2 - 291 * r, H - 124 * r, 254 * r, 66 * r));
    _resetBT->setTitle("重置");
    _resetBT->titleLabel()->setFont(Palette::font(14));
    _resetBT->setTitleColor(Palette::accent());
    _resetBT->setBorderWidth(0.5);
    _resetBT->setBorderColor(Palette::accent());
    _resetBT->setCornerRadius(4);
    _resetBT->addAction(kit::weakly(self(), &ZTPopoverScreenView::resetClick), kit::ControlEvent::TouchUpInside);
    addSubview(_resetBT);
    _confirmBT = kit::make<kit::Button>(kit::Rect(_resetBT->frame().maxX() + 74 * r, H - 124 * r, 254 * r, 66 * r));
    _confirmBT->setTitle("确认");
    _confirmBT->titleLabel()->setFont(Palette::font(14));
    _confirmBT->setTitleColor(kit::Color::whiteColor());
    _confirmBT->setBackgroundColor(Palette::accent());
    _confirmBT->setCornerRadius(4);
    _confirmBT->addAction(kit::weakly(self(), &ZTPopoverScreenView::confirmClick), kit::ControlEvent::TouchUpInside);
    addSubview(_confirmBT);
}

kit::Rect ZTPopoverScreenView::tabArea() const {
    // The area runs from under the tab row to 170 scaled units above the bottom, less the lift; a
    // short screen or a large lift clamps the height to 0 instead of a negative size.
    double top = 20 + tabHeight();
    return kit::Rect(0, top, bounds().width(), std::max(0.0, bounds().height() - top - 170 * ratio() - _buttonLift));
}

// Showing and hiding -------------------------------------------------------------------------------

void ZTPopoverScreenView::show() {
    // The pop-over is added to the main window only when it has no superview; without a main
    // window it stays unattached but still animates.
    if (!superview()) {
        if (auto window = Utility::mainWindow()) window->addSubview(self());
    }
    animatedIn();
}

void ZTPopoverScreenView::dismiss() { animatedOut(); }

void ZTPopoverScreenView::animatedIn() {
    // Starts at half size and invisible, so the animation grows it and fades it in.
    setTransform(kit::AffineTransform::scale(0.5, 0.5));
    setAlpha(0);
    std::weak_ptr<ZTPopoverScreenView> weakSelf = self();
    kit::View::animate(animationDuration, [weakSelf] {
        if (auto strong = weakSelf.lock()) {
            strong->setTransform(kit::AffineTransform::identity());
            strong->setAlpha(1);
        }
    });
}

void ZTPopoverScreenView::animatedOut() {
    std::weak_ptr<ZTPopoverScreenView> weakSelf = self();
    kit::View::animate(
        animationDuration,
        [weakSelf] {
            if (auto strong = weakSelf.lock()) {
                strong->setTransform(kit::AffineTransform::scale(0.5, 0.5));
                strong->setAlpha(0);
            }
        },
        [weakSelf](bool) {
            if (auto strong = weakSelf.lock()) strong->removeFromSuperview();
        });
}

// Tabs ---------------------------------------------------------------------------------------------

void ZTPopoverScreenView::titleClick(kit::Control& tab) {
    // The old tab view goes on every tap, even a tap on the tab already showing, which rebuilds
    // that tab from _selectDic.
    if (_tempView) _tempView->removeFromSuperview();
    bool other = tab.tag() == otherTab;
    _brandBT->setSelected(!other);
    _otherBT->setSelected(other);
    if (other) {
        showOtherTab();
    } else {
        showBrandTab();
    }
}

void ZTPopoverScreenView::showBrandTab() {
    auto tab = kit::make<ScreenBrandView>(tabArea());
    // Only a non-empty saved brand is passed on, so a tab without one starts with no brand marked.
    std::string brand = _selectDic["brand"].stringValue();
    if (!brand.empty()) tab->setBrandID(brand);
    std::weak_ptr<ZTPopoverScreenView> weakSelf = self();
    tab->setTapActionBrandBlock([weakSelf](const std::string& brandID) {
        // The brand tab writes only the brand key, leaving any price and attribute entries in
        // place.
        if (auto strong = weakSelf.lock()) strong->_selectDic.set("brand", brandID);
    });
    _tempView = tab;
    addSubview(tab);
    // A cached list is handed over at once; otherwise the request fills it in when its reply
    // arrives.
    if (_brandArr.isArray()) {
        tab->setBrandArr(_brandArr);
    } else {
        loadBrands(tab);
    }
}

void ZTPopoverScreenView::showOtherTab() {
    auto tab = kit::make<ScreenOtherView>(tabArea(), _selectDic);
    std::weak_ptr<ZTPopoverScreenView> weakSelf = self();
    tab->setTapActionSelectBlock([weakSelf](const kit::Value& choice) {
        // The attribute tab's report replaces the whole dictionary, brand key included.
        if (auto strong = weakSelf.lock()) strong->_selectDic = choice;
    });
    _tempView = tab;
    addSubview(tab);
    if (_otherArr.isArray()) {
        tab->setSourceArr(_otherArr);
    } else {
        loadAttributes(tab);
    }
}

// A reply without a `list` array leaves the tab empty; its next visit asks again.
void ZTPopoverScreenView::loadBrands(const std::shared_ptr<ScreenBrandView>& tab) {
    std::weak_ptr<ZTPopoverScreenView> weakSelf = self();
    std::weak_ptr<ScreenBrandView> weakTab = tab;
    ZTNetRequest::request().requestAction(
        "", kit::Value::dictionary({{"c", "goods.getBrand"}, {"gcid", _gcid}}), "", true, [weakSelf, weakTab](kit::Value reply) {
            auto strong = weakSelf.lock();
            // A pop-over that is already gone ignores the reply.
            if (!strong || !reply["list"].isArray()) return;
            strong->_brandArr = reply["list"];
            auto asking = weakTab.lock();
            // The list is cached even after a tab switch, but only the tab view that asked and is
            // still on screen is fed; a tab rebuilt in the meantime waits for its own request's
            // reply.
            if (asking && asking == strong->_tempView) asking->setBrandArr(strong->_brandArr);
        });
}

void ZTPopoverScreenView::loadAttributes(const std::shared_ptr<ScreenOtherView>& tab) {
    std::weak_ptr<ZTPopoverScreenView> weakSelf = self();
    std::weak_ptr<ScreenOtherView> weakTab = tab;
    ZTNetRequest::request().requestAction(
        "", kit::Value::dictionary({{"c", "goods.getColligate"}, {"gcid", _gcid}}), "", true, [weakSelf, weakTab](kit::Value reply) {
            auto strong = weakSelf.lock();
            if (!strong || !reply["list"].isArray()) return;
            strong->_otherArr = reply["list"];
            auto asking = weakTab.lock();
            // Same rule as the brand reply: always cache, and feed only the asking tab view while
            // it is still the one on screen.
            if (asking && asking == strong->_tempView) asking->setSourceArr(strong->_otherArr);
        });
}

// Reset and confirm --------------------------------------------------------------------------------

// A price still being typed ends first, so its report cannot bring it back after the reset.
void ZTPopoverScreenView::resetClick() {
    endEditing();
    _selectDic = kit::Value::dictionary();
    // Each tab view is cleared in its own way: the brand list loses its mark and redraws, and the
    // attribute view gets an empty choice and is rebuilt from the cached list.
    if (auto brands = std::dynamic_pointer_cast<ScreenBrandView>(_tempView)) {
        brands->setBrandID("");
        brands->tableview()->reloadData();
    } else if (auto other = std::dynamic_pointer_cast<ScreenOtherView>(_tempView)) {
        other->configSelectDic(kit::Value::dictionary());
        other->setSourceArr(_otherArr);
    }
    // The reset callback takes no value, and the pop-over stays open.
    if (_tapActionResetBlock) _tapActionResetBlock();
}

// A price still being typed counts: its field ends editing, and so reports, before the choice goes.
void ZTPopoverScreenView::confirmClick() {
    endEditing();
    if (_tapActionConfirmBlock) _tapActionConfirmBlock(_selectDic);
    // Closes after the hand-over, with the same animation the close button uses.
    dismiss();
}

}  // namespace kelvora
