#pragma once
// ZTPicker: the one bottom sheet of the process for picking a calendar date: a dimming cover over
// the main window and a white panel with "取消", "完成", a hairline and the date wheel. "完成"
// hides the sheet and hands the chosen date, "yyyy-MM-dd" in the Gregorian calendar, to the
// completion of the last show(); "取消" and a tap on the cover only hide it.

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/View.h"

namespace kit {
class Button;
class Control;
class DatePicker;
}  // namespace kit

namespace kelvora {

class ZTPicker : public kit::View {
public:
    using DefineComplete = std::function<void(const std::string& date)>;
    static constexpr double panelHeight = 266;
    static constexpr double slideDuration = 0.3;

    // The shared sheet, created on the first call from whichever thread makes it.
    static std::shared_ptr<ZTPicker> loadGuide();

    ZTPicker();
    void didCreate() override;
    std::string typeName() const override { return "ZTPicker"; }

    // Puts the sheet on the main window the first time, keeps the block as the completion
    // (replacing any earlier one) and slides the panel in.
    void show(DefineComplete block);
    // Slides the panel out, then hides the sheet. The completion stays stored.
    void hide();

    void cancel_buttonClicked();
    void define_buttonClicked();

    const std::shared_ptr<kit::DatePicker>& datePicker() const { return _datePicker; }
    void setDatePicker(const std::shared_ptr<kit::DatePicker>& datePicker);
    const DefineComplete& defineComplete() const { return _defineComplete; }
    void setDefineComplete(DefineComplete block) { _defineComplete = std::move(block); }

    const std::shared_ptr<kit::View>& bottomView() const { return _bottomView; }
    const std::shared_ptr<kit::Control>& coverView() const { return _coverView; }

private:
    void buildCover();
    void buildPanel();
    std::shared_ptr<kit::Button> makePanelButton(const std::string& title, kit::Rect frame);
    void buildDatePicker();

    std::shared_ptr<kit::Control> _coverView;
    std::shared_ptr<kit::View> _bottomView;
    std::shared_ptr<kit::DatePicker> _datePicker;
    DefineComplete _defineComplete;
};

}  // namespace kelvora
