#pragma once
// kit::PaintContextWebCanvas: a web document's drawing onto the renderer's paint context, so a
// page's texts, boxes and pictures come out exactly as the views' do.

#include "kit/render/PaintContext.h"
#include "kit/ui/WebCanvas.h"

namespace kit {

class PaintContextWebCanvas : public WebCanvas {
public:
    explicit PaintContextWebCanvas(PaintContext& context) : _context(context) {}

    void fillRect(const Rect& rect, const Color& color, double radius) override;
    void fillOval(const Rect& rect, const Color& color) override;
    void drawImage(const Image& image, const Rect& rect) override;
    void drawText(const std::string& text, const Font& font, const Color& color, Point origin) override;
    void strokeLine(Point from, Point to, const Color& color, double width) override;
    void pushClip(const Rect& rect, double radius) override;
    void popClip() override;

private:
    PaintContext& _context;
};

}  // namespace kit
