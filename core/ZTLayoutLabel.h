#pragma once
// ZTLayoutLabel: a label that can show its text with a letter spacing and a line spacing. The two
// values only switch the spacings on: any non-zero characterSpacing gives 1 point between letters,
// any non-zero linesSpacing 5 points between lines. The spacings are applied when the text is
// drawn, so they hold however the text or font was set.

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

    double characterSpacing() const { return _characterSpacing; }
    void setCharacterSpacing(double spacing);
    std::int64_t linesSpacing() const { return _linesSpacing; }
    void setLinesSpacing(std::int64_t spacing);

    // The whole text in the label's font, with the spacings that are on.
    kit::AttributedString textForDrawing() const override;

private:
    double _characterSpacing = 0;
    std::int64_t _linesSpacing = 0;
};

}  // namespace kelvora
