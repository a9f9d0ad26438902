#include "kit/render/TextInputPainter.h"

#include "kit/render/CaretPainter.h"

namespace kit {

void TextInputPainter::paintFieldBorder(PaintContext& context, const TextField& field) {
    Rect local{{0, 0}, field.bounds().size};
    switch (field.borderStyle()) {
        case TextBorderStyle::None: return;
        case TextBorderStyle::Line: context.strokeRect(local, Color::blackColor(), 1); return;
        case TextBorderStyle::Bezel: context.strokeRect(local, Color::fromWhite(0.55), 1); return;
        case TextBorderStyle::RoundedRect:
            if (field.backgroundColor().isClear()) context.fillRect(local, Color::whiteColor(), 5);
            context.strokeRect(local, Color::fromWhite(0.8), 0.5, 5);
            return;
    }
}

void TextInputPainter::paintFieldCaret(PaintContext& context, const TextField& field) {
    if (!field.isFirstResponder()) return;
    const auto& label = field.textLabel();
    if (!label) return;
    CaretPainter::paint(context, *label, CaretPainter::colorFor(field));
}

void TextInputPainter::paintViewCaret(PaintContext& context, const TextView& view) {
    if (!view.isFirstResponder()) return;
    const auto& label = view.textLabel();
    if (!label) return;
    Point offset = view.bounds().origin;
    context.clip({{0, 0}, view.bounds().size});
    context.translate(-offset.x, -offset.y);
    CaretPainter::paint(context, *label, CaretPainter::colorFor(view));
}

}  // namespace kit
