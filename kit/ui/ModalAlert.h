#pragma once
// kit::ModalAlert: what alerts and action sheets share. Shown, it covers the key window's overlay
// layer (a dimming view that swallows touches) with a panel of title, message and buttons; the
// buttons are real buttons, so a tap on one (or kit::AlertAnswer) answers the alert. The panel
// stays on screen: title and message too long for it scroll above the buttons, which keep their
// place. While shown
// an alert is kept alive by the list of visible alerts, as the platform keeps its alerts, and
// tests read that list (frontmost last).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"

namespace kit {

enum class AlertButtonStyle { Default, Cancel, Destructive };

class ModalAlert : public View {
public:
    ModalAlert(std::optional<std::string> title, std::string message);
    void didCreate() override;

    const std::optional<std::string>& title() const { return _title; }
    void setTitle(std::optional<std::string> title);
    const std::string& message() const { return _message; }
    void setMessage(std::string message);

    // Buttons by index, in the order they were added.
    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(_buttons.size()); }
    std::string buttonTitleAtIndex(int index) const;  // "" out of range
    int buttonIndexForTitle(const std::string& title) const;  // -1 when none
    AlertButtonStyle buttonStyleAtIndex(int index) const;
    int cancelButtonIndex() const { return _cancelIndex; }
    void setCancelButtonIndex(int index);
    const std::vector<std::shared_ptr<Button>>& buttonViews() const { return _buttonViews; }

    // Shows on the key window's overlay (above everything, the keyboard's text input resigns).
    // Without a key window the alert is still listed as visible, for tests.
    void show();
    void showIn(View* view);  // on that view's window (the key window when it has none)
    // A person's tap on the button: the subclass hears of the click, then the alert goes away.
    void tapButtonAtIndex(int index);
    // Dismisses from code: will- and did-dismiss are told, the click is not (as on the platform).
    void dismissWithClickedButtonIndex(int index, bool animated = true);
    bool isVisible() const { return _visible; }

    static std::vector<std::shared_ptr<ModalAlert>> visibleAlerts();
    static std::shared_ptr<ModalAlert> frontmost();
    static void dismissAllWithoutAnswer();  // between tests

    void layoutSubviews() override;

protected:
    int addButton(const std::string& title, AlertButtonStyle style);
    // Told of a tap before the alert goes away, then after.
    virtual void clickedButtonAtIndex(int index) = 0;
    virtual void willDismissWithButtonIndex(int index) { (void)index; }
    virtual void didDismissWithButtonIndex(int index) { (void)index; }
    virtual void willPresent() {}
    // Alerts sit in the middle; sheets at the bottom.
    virtual bool isSheet() const { return false; }
    const std::shared_ptr<View>& panel() const { return _panel; }

private:
    struct ButtonEntry {
        std::string title;
        AlertButtonStyle style;
    };
    void rebuildButtons();
    void removeFromVisible();
    double layoutTexts(double width);
    double fitTexts(double contentHeight, double width, double room);
    void layoutAlertButtons(double top, double width);
    double layoutSheetButtons(double top, double width);

    std::optional<std::string> _title;
    std::string _message;
    std::vector<ButtonEntry> _buttons;
    int _cancelIndex = -1;
    bool _visible = false;
    std::shared_ptr<View> _panel;
    std::shared_ptr<View> _cancelPanel;
    std::shared_ptr<ScrollView> _textScroll;  // title and message, scrolling when too long
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<Label> _messageLabel;
    std::vector<std::shared_ptr<Button>> _buttonViews;
};

}  // namespace kit
