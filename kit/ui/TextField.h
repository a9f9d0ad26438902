#pragma once
// kit::TextField: one line of editable text. A tap makes it first responder (the keyboard rises);
// typed characters and deletions go through the delegate's should-change question with the
// UTF-16 range they replace; the return key asks should-return. The text and the placeholder
// show in labels inside the field (secure entry shows dots), so the renderer draws them as labels.

#include <memory>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/Control.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextFieldDelegate.h"
#include "kit/ui/TextInputTraits.h"

namespace kit {

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

class TextField : public Control {
public:
    static inline const std::string TextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
    static inline const std::string TextDidChangeNotification = "UITextFieldTextDidChangeNotification";
    static inline const std::string TextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

    explicit TextField(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "TextField"; }

    const std::string& text() const { return _text; }
    void setText(std::string text);  // from code: no delegate question, no event
    const std::string& placeholder() const { return _placeholder; }
    void setPlaceholder(std::string placeholder);
    Color placeholderColor() const { return _placeholderLabel->textColor(); }
    void setPlaceholderColor(const Color& color) { _placeholderLabel->setTextColor(color); }

    const Font& font() const { return _textLabel->font(); }
    void setFont(const Font& font);
    Color textColor() const { return _textLabel->textColor(); }
    void setTextColor(const Color& color) { _textLabel->setTextColor(color); }
    TextAlignment textAlignment() const { return _textLabel->textAlignment(); }
    void setTextAlignment(TextAlignment alignment);

    bool isSecureTextEntry() const { return _secure; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const override { return _keyboardType; }
    void setKeyboardType(KeyboardType type) { _keyboardType = type; }
    ReturnKeyType returnKeyType() const override { return _returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { _returnKeyType = type; }
    TextBorderStyle borderStyle() const { return _borderStyle; }
    void setBorderStyle(TextBorderStyle style) { _borderStyle = style; }
    bool clearsOnBeginEditing() const { return _clearsOnBeginEditing; }
    void setClearsOnBeginEditing(bool clears) { _clearsOnBeginEditing = clears; }

    TextFieldViewMode clearButtonMode() const { return _clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode mode);
    const std::shared_ptr<Button>& clearButton() const { return _clearButton; }
    const std::shared_ptr<View>& leftView() const { return _leftView; }
    void setLeftView(const std::shared_ptr<View>& view);
    TextFieldViewMode leftViewMode() const { return _leftViewMode; }
    void setLeftViewMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& rightView() const { return _rightView; }
    void setRightView(const std::shared_ptr<View>& view);
    TextFieldViewMode rightViewMode() const { return _rightViewMode; }
    void setRightViewMode(TextFieldViewMode mode);

    std::shared_ptr<TextFieldDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& delegate) { _delegate = delegate; }

    bool isEditing() const { return _editing; }
    // Empties the field as its clear button does (asks the delegate first).
    void clear();

    // What shows: the text (dots for secure entry), else the placeholder.
    std::string displayedText() const override;
    const std::shared_ptr<Label>& textLabel() const { return _textLabel; }
    const std::shared_ptr<Label>& placeholderLabel() const { return _placeholderLabel; }

    // Responder and text input.
    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    bool isTextInput() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void pressReturnKey() override { pressReturn(); }
    void touchesEnded(const TouchPoint& touch) override;

    void layoutSubviews() override;

private:
    // Replaces the UTF-16 range when the delegate agrees; true when the text changed.
    bool replace(TextRange range, const std::string& replacement);
    void pressReturn();
    void textChanged();
    void refreshLabels();
    bool showsFor(TextFieldViewMode mode) const;

    std::string _text;
    std::string _placeholder;
    bool _secure = false;
    bool _editing = false;
    bool _clearsOnBeginEditing = false;
    KeyboardType _keyboardType = KeyboardType::Default;
    ReturnKeyType _returnKeyType = ReturnKeyType::Default;
    TextBorderStyle _borderStyle = TextBorderStyle::None;
    TextFieldViewMode _clearButtonMode = TextFieldViewMode::Never;
    TextFieldViewMode _leftViewMode = TextFieldViewMode::Never;
    TextFieldViewMode _rightViewMode = TextFieldViewMode::Never;
    std::shared_ptr<Label> _textLabel;
    std::shared_ptr<Label> _placeholderLabel;
    std::shared_ptr<Button> _clearButton;
    std::shared_ptr<View> _leftView;
    std::shared_ptr<View> _rightView;
    std::weak_ptr<TextFieldDelegate> _delegate;
};

}  // namespace kit
