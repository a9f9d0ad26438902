#pragma once
// InputView: the comment input bar at the foot of the screen. It rides up with the keyboard, grows
// with its text up to a limit, and hands the typed text to its delegate when the user sends it.
// Its subviews and its keyboard observers are made once, when the bar is created; the observers
// are owned by the bar and go with it.

#include <memory>
#include <string>

#include "core/InputViewDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TextView.h"
#include "kit/ui/TextViewDelegate.h"
#include "kit/ui/View.h"

namespace kelvora {

class InputView : public kit::View, public kit::TextViewDelegate {
public:
    static constexpr double barHeight = 49;
    static constexpr double minimumTextHeight = 34;
    // The text view grows with its content while the content stays below this height.
    static constexpr double maximumContentHeight = 125;
    static constexpr double moveDuration = 0.3;

    // The frame is ignored: the bar always spans the foot of the screen.
    explicit InputView(kit::Rect frame = {});
    ~InputView() override;
    void didCreate() override;
    std::string typeName() const override { return "InputView"; }

    const std::string& placeholder() const { return _placeholder; }
    // Also puts the text into the text view and brings it back to one line.
    void setPlaceholder(const std::string& placeholder);
    const std::shared_ptr<kit::TextView>& contentView() const { return _contentView; }
    const std::shared_ptr<kit::ImageView>& avatarImage() const { return _avatarImage; }
    const std::shared_ptr<kit::Button>& sendButton() const { return _sendButton; }
    std::shared_ptr<InputViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<InputViewDelegate>& delegate) { _delegate = delegate; }

    double keyboardOriginY() const { return _keyboardOriginY; }
    double contentViewHeight() const { return _contentViewHeight; }
    double contentViewY() const { return _contentViewY; }

    // Puts the bar just below the screen and focuses the text view: the keyboard brings it up.
    void show();
    // Does nothing: the bar leaves with the keyboard.
    void hide() {}

    void sendButtonClicked();
    // Moves the bar onto the keyboard (or the screen's foot) at the text view's height.
    void changeTextViewRect();
    void keyboardWillShow(const kit::Notification& notification);
    void keyboardWillHide(const kit::Notification& notification);

    void textViewDidChange(kit::TextView& textView) override;

private:
    void observeKeyboard();
    void createAvatarImage();
    void createTextView();
    void createSendButton();

    std::string _placeholder = "我要说...";
    std::shared_ptr<kit::TextView> _contentView;
    std::shared_ptr<kit::ImageView> _avatarImage;
    std::shared_ptr<kit::Button> _sendButton;
    std::weak_ptr<InputViewDelegate> _delegate;
    double _keyboardOriginY = 0;
    double _contentViewHeight = minimumTextHeight;
    double _contentViewY = (barHeight - minimumTextHeight) / 2;
};

}  // namespace kelvora
