#pragma once
// ZTLayoutLabel: a label that can show its text with a letter spacing and a line spacing. The two
// values only switch the spacings on: any non-zero characterSpacing gives 1 point between letters,
// any non-zero linesSpacing 5 points between lines. Set text and font through this class (the
// label's own setters do not renew the spaced text).

#include <cstdint>
#include <string>

#include "kit/ui/Label.h"

namespace kelvora {

class ZTLayoutLabel : public kit::Label {
public:
    static constexpr double letterSpacing = 1;
    static constexpr double lineSpacing = 5;

    using kit::Label::Label;
    std::string typeName() const override { return "ZTLayoutLabel"; }

    void setText(std::string text);
    void setFont(const kit::Font& font);
    double characterSpacing() const { return _characterSpacing; }
    void setCharacterSpacing(double spacing);
    std::int64_t linesSpacing() const { return _linesSpacing; }
    void setLinesSpacing(std::int64_t spacing);

private:
    // Shows the text with the label's font and the spacings that are on.
    void refreshDrawnText();

    double _characterSpacing = 0;
    std::int64_t _linesSpacing = 0;
};

}  // namespace kelvora
