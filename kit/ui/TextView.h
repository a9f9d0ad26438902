#pragma once
// kit::TextView: scrolling, editable text of many lines. A tap makes an editable text view first
// responder; typed text (the return key included, as a line break) goes through the delegate's
// should-change question, then did-change. The text shows in a label laid inside the text
// container inset; the content size follows the text's height.

#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextViewDelegate.h"

namespace kit {

class TextView : public ScrollView {
public:
    static inline const std::string TextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
    static inline const std::string TextDidChangeNotification = "UITextViewTextDidChangeNotification";
    static inline const std::string TextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";
    static constexpr double LinePadding = 5;  // left and right of the text inside the inset

    explicit TextView(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "TextView"; }

    const std::string& text() const { return _text; }
    void setText(std::string text);  // from code: no delegate question, no did-change
    const Font& font() const { return _textLabel->font(); }
    virtual void setFont(const Font& font);
    Color textColor() const { return _textLabel->textColor(); }
    void setTextColor(const Color& color) { _textLabel->setTextColor(color); }
    TextAlignment textAlignment() const { return _textLabel->textAlignment(); }
    void setTextAlignment(TextAlignment alignment) { _textLabel->setTextAlignment(alignment); }
    bool isEditable() const { return _editable; }
    void setEditable(bool editable);
    EdgeInsets textContainerInset() const { return _containerInset; }
    void setTextContainerInset(const EdgeInsets& inset);
    KeyboardType keyboardType() const override { return _keyboardType; }
    void setKeyboardType(KeyboardType type) { _keyboardType = type; }
    ReturnKeyType returnKeyType() const override { return _returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { _returnKeyType = type; }

    std::shared_ptr<TextViewDelegate> textDelegate() const { return _textDelegate.lock(); }
    // The delegate hears of scrolling too.
    void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate);

    bool isEditing() const { return _editing; }
    std::string displayedText() const override { return _text; }
    const std::shared_ptr<Label>& textLabel() const { return _textLabel; }
    // Where the text is laid: the bounds less the container inset and the line padding.
    Rect textFrame() const;

    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    bool isTextInput() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    // A line break, except that a Done key ends editing (when the delegate lets the break in).
    void pressReturnKey() override;
    void touchesEnded(const TouchPoint& touch) override;

    void layoutSubviews() override;

protected:
    // After every change of the text, from code or typing (subclasses follow it).
    virtual void textDidChange() {}

private:
    bool replace(TextRange range, const std::string& replacement);
    void refreshText();

    std::string _text;
    bool _editable = true;
    bool _editing = false;
    EdgeInsets _containerInset{8, 0, 8, 0};
    KeyboardType _keyboardType = KeyboardType::Default;
    ReturnKeyType _returnKeyType = ReturnKeyType::Default;
    std::shared_ptr<Label> _textLabel;
    std::weak_ptr<TextViewDelegate> _textDelegate;
};

}  // namespace kit
