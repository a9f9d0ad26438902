/*
 * Builds one shared bottom sheet for picking a date: a translucent cover over the screen, and a
 * white panel with two buttons above a date wheel. show() attaches the sheet to the main window on
 * first use, stores the completion and slides the panel up. The cover and cancel_buttonClicked
 * only slide it down. define_buttonClicked slides it down and passes the chosen date, as
 * yyyy-MM-dd text, to the stored block.
 */
#include "core/ZTPicker.h"

#include <mutex>

#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/foundation/Date.h"
#include "kit/ui/Button.h"
#include "kit/ui/DatePicker.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace kelvora {

namespace {
constexpr double buttonSide = 50;
constexpr double wheelHeight = 216;

std::shared_ptr<ZTPicker> gSharedPicker;
std::once_flag gSharedPickerOnce;
}  // namespace

std::shared_ptr<ZTPicker> ZTPicker::loadGuide() {
    // call_once makes exactly one picker, even when loadGuide is first called from several
    // threads.
    std::call_once(gSharedPickerOnce, [] { gSharedPicker = kit::make<ZTPicker>(); });
    return gSharedPicker;
}

ZTPicker::ZTPicker() = default;

// weak_from_this returns an empty pointer until a shared_ptr owns the object, so the actions that
// use it are wired here rather than in the constructor. The cover is added before the panel, so
// the panel sits above it and gets its own touches.
void ZTPicker::didCreate() {
    kit::View::didCreate();
    buildCover();
    buildPanel();
}

// Building -----------------------------------------------------------------------------------------

void ZTPicker::buildCover() {
    _coverView = kit::make<kit::Control>(kit::Screen::main().bounds());
    _coverView->setBackgroundColor(kit::Color::blackColor());
    _coverView->setAlpha(0.2);
    std::weak_ptr<View> weakSelf = weak_from_this();
    // The cover is owned by the picker, so its action holds the picker only weakly to avoid an
    // ownership cycle.
    _coverView->addAction([weakSelf](kit::Control&) {
        if (auto self = std::static_pointer_cast<ZTPicker>(weakSelf.lock())) self->cancel_buttonClicked();
    }, kit::ControlEvent::TouchUpInside);
    addSubview(_coverView);
}

void ZTPicker::buildPanel() {
    kit::Rect screen = kit::Screen::main().bounds();
    // The panel starts just below the bottom edge of the screen; show() animates it up by
    // panelHeight and hide() moves it back.
    _bottomView = kit::make<kit::View>(kit::Rect{0, screen.height(), screen.width(), panelHeight});
    _bottomView->setBackgroundColor(kit::Color::whiteColor());
    addSubview(_bottomView);

    std::weak_ptr<View> weakSelf = weak_from_this();
    auto defineButton = makePanelButton("完成", {screen.width() - buttonSide, 0, buttonSide, buttonSide});
    defineButton->addAction([weakSelf](kit::Control&) {
        if (auto self = std::static_pointer_cast<ZTPicker>(weakSelf.lock())) self->define_buttonClicked();
    }, kit::ControlEvent::TouchUpInside);
    auto cancelButton = makePanelButton("取消", {0, 0, buttonSide, buttonSide});
    cancelButton->addAction([weakSelf](kit::Control&) {
        if (auto self = std::static_pointer_cast<ZTPicker>(weakSelf.lock())) self->cancel_buttonClicked();
    }, kit::ControlEvent::TouchUpInside);

    auto hairline = kit::make<kit::Label>(kit::Rect{0, buttonSide, screen.width(), 0.5});
    hairline->setBackgroundColor(Palette::hairline());
    _bottomView->addSubview(hairline);
    buildDatePicker();
}

std::shared_ptr<kit::Button> ZTPicker::makePanelButton(const std::string& title, kit::Rect frame) {
    auto button = kit::make<kit::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Palette::accent());
    button->titleLabel()->setFont(Palette::font(14));
    _bottomView->addSubview(button);
    return button;
}

void ZTPicker::buildDatePicker() {
    kit::Rect screen = kit::Screen::main().bounds();
    // The wheel sits under the row of buttons, starting at the same height as the hairline.
    auto picker = kit::make<kit::DatePicker>(kit::Rect{0, buttonSide, screen.width(), wheelHeight});
    picker->setMode(kit::DatePickerMode::Date);
    picker->setLocale("zh-Hans");
    picker->setMaximumDate(kit::Date::now());
    // Selectable dates run from 1900-01-01 to the moment the wheel was built; the maximum is not
    // refreshed on later shows.
    picker->setMinimumDate(kit::Date::parse("1900-01-01", "yyyy-MM-dd"));
    setDatePicker(picker);
}

void ZTPicker::setDatePicker(const std::shared_ptr<kit::DatePicker>& datePicker) {
    // Setting the same picker again does nothing, so it is not removed and re-added. Passing
    // nullptr only removes the current picker.
    if (_datePicker == datePicker) return;
    if (_datePicker) _datePicker->removeFromSuperview();
    _datePicker = datePicker;
    if (_datePicker) _bottomView->addSubview(_datePicker);
}

// Showing and hiding -------------------------------------------------------------------------------

void ZTPicker::show(DefineComplete block) {
    // The sheet is attached only on the first show. Without a main window it stays detached, yet
    // the block is still stored and the panel still animates.
    if (!superview()) {
        if (auto window = Utility::mainWindow()) {
            setFrame(kit::Screen::main().applicationFrame());
            setBackgroundColor(kit::Color::clearColor());
            window->addSubview(shared_from_this());
        }
    }
    // A new block replaces one from an earlier show that was never confirmed.
    _defineComplete = std::move(block);
    setHidden(false);
    kit::Rect screen = kit::Screen::main().bounds();
    kit::View::animate(slideDuration, [this, screen] {
        _bottomView->setFrame({0, screen.height() - panelHeight, screen.width(), panelHeight});
    });
}

void ZTPicker::hide() {
    kit::Rect screen = kit::Screen::main().bounds();
    std::weak_ptr<View> weakSelf = weak_from_this();
    kit::View::animate(slideDuration, 0, kit::AnimationOptions::CurveEaseOut, [this, screen] {
        _bottomView->setFrame({0, screen.height(), screen.width(), panelHeight});
    }, [weakSelf](bool finished) {
        // A show() that started meanwhile keeps the sheet up.
        if (auto self = weakSelf.lock(); self && finished) self->setHidden(true);
    });
}

void ZTPicker::cancel_buttonClicked() {
    hide();
}

void ZTPicker::define_buttonClicked() {
    hide();
    // Always the Gregorian calendar: the text goes to the server, not to the person.
    std::string date = kit::Date::format(_datePicker ? _datePicker->date() : kit::Date::now(), "yyyy-MM-dd");
    if (_defineComplete) _defineComplete(date);
}

}  // namespace kelvora
