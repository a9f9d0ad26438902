#pragma once
// kit::TextLayout: the one place where a text is laid out with pango. Measuring (TextMeasure)
// and drawing (kit/render) both build their layout here, so what is measured is what is drawn.
// Layouts use a shared context on the kit's own font map with hinting off and unrounded glyph
// positions: sizes in points do not depend on the scale the text is later drawn at.
// Main thread only (pango's font map is not shared across threads).

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/ParagraphStyle.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace kit {

// The box a text is laid into, and what stands for attributes the text does not set.
struct TextBox {
    double width = 0;   // 0 or less: no limit
    int maxLines = 0;   // 0: no limit
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    TextAlignment alignment = TextAlignment::Natural;
    Font font = Font::systemFont(17);  // for runs without a font of their own
    std::optional<double> lineSpacing;  // overrides the text's paragraph style when set

    std::string key() const;  // identity for caches
};

class TextLayout {
public:
    TextLayout(const AttributedString& text, const TextBox& box);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The pango layout, for drawing with pango_cairo_show_layout; valid while this lives.
    // Lines beyond lineCount() are not part of the text's size: the drawer clips them.
    PangoLayout* pangoLayout() const { return _layout; }
    // Width and height of the lines shown (at most the box's lines), in points, not rounded.
    Size size() const { return _size; }
    int lineCount() const { return _lineCount; }

    struct PlacedAttachment {
        Image image;
        Rect frame;  // in the layout's coordinates
    };
    std::vector<PlacedAttachment> attachments() const;

    static PangoContext* sharedContext();
    static double lineHeight(const Font& font);

private:
    void applyBox(const AttributedString& text, const TextBox& box);
    void applyAttributes(const AttributedString& text);
    void measure(int maxLines);
    int baselineOfLine(int line) const;  // pango units from the top

    PangoLayout* _layout = nullptr;
    std::vector<std::pair<int, TextAttachment>> _attachments;  // byte index in the text
    Size _size;
    int _lineCount = 0;
};

}  // namespace kit
