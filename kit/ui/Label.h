#pragma once
// kit::Label: a read-only text. Its size comes from TextMeasure with the same box the renderer
// draws in (textBox()), so what sizeToFit gives is what shows. Setting text replaces an
// attributed text; runs of an attributed text that set no font or colour use the label's.

#include <optional>
#include <string>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Font.h"
#include "kit/ui/TextLayout.h"
#include "kit/ui/View.h"

namespace kit {

class Label : public View {
public:
    explicit Label(Rect frame = {});
    std::string typeName() const override { return "Label"; }

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return _attributedText; }
    void setAttributedText(AttributedString text);

    const Font& font() const { return _font; }
    void setFont(const Font& font);
    Color textColor() const { return _textColor; }
    void setTextColor(const Color& color) { _textColor = color; }
    Color highlightedTextColor() const { return _highlightedTextColor; }
    void setHighlightedTextColor(const Color& color) { _highlightedTextColor = color; }
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted) { _highlighted = highlighted; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    TextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return _numberOfLines; }  // 0: as many as the text needs
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    // One-line labels may shrink their font to fit their width, down to the scale (0: never).
    bool adjustsFontSizeToFitWidth() const { return _adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return _minimumScaleFactor; }
    void setMinimumScaleFactor(double scale);

    // What is drawn: the text with the font that fits (after shrinking), and the box it is laid
    // into (the label's width, lines, break mode and alignment). A subclass that draws its text
    // differently overrides textForDrawing, so that it holds whichever setter set the text.
    virtual AttributedString textForDrawing() const;
    Font fontForDrawing() const;
    TextBox textBox() const;
    // The text's rectangle in the label: centred vertically, as the platform draws it.
    Rect textRect() const;

    // Rounded up to whole points; a one-line label ignores the width it is offered.
    Size sizeThatFits(Size size) const override;
    std::string displayedText() const override { return _text; }

private:
    TextBox boxFor(double width, const Font& font) const;
    AttributedString plainOrAttributed() const;
    void textChanged();

    std::string _text;
    std::optional<AttributedString> _attributedText;
    Font _font = Font::systemFont(17);
    Color _textColor = Color::blackColor();
    Color _highlightedTextColor;
    bool _highlighted = false;
    bool _enabled = true;
    TextAlignment _alignment = TextAlignment::Natural;
    int _numberOfLines = 1;
    LineBreakMode _lineBreakMode = LineBreakMode::TruncateTail;
    bool _adjustsFontSize = false;
    double _minimumScaleFactor = 0;
};

}  // namespace kit
