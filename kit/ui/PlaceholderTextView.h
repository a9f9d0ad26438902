#pragma once
// kit::PlaceholderTextView: a text view that shows a placeholder (in its own colour, at the
// text's place) while its text is empty.

#include "kit/ui/TextView.h"

namespace kit {

class PlaceholderTextView : public TextView {
public:
    using TextView::TextView;
    void didCreate() override;
    std::string typeName() const override { return "PlaceholderTextView"; }

    const std::string& placeholder() const { return _placeholder; }
    void setPlaceholder(std::string placeholder);
    Color placeholderColor() const { return _placeholderLabel->textColor(); }
    void setPlaceholderColor(const Color& color) { _placeholderLabel->setTextColor(color); }
    const std::shared_ptr<Label>& placeholderLabel() const { return _placeholderLabel; }
    void setFont(const Font& font) override;

    std::string displayedText() const override { return text().empty() ? _placeholder : text(); }
    void layoutSubviews() override;

protected:
    void textDidChange() override;

private:
    std::string _placeholder;
    std::shared_ptr<Label> _placeholderLabel;
};

}  // namespace kit
