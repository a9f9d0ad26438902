#include "shopserver/PictureDrawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace shop {

namespace {

struct Rgb {
    double r, g, b;
};

struct Box {
    double x, y, width, height;
};

Rgb fromHue(double hue, double saturation, double lightness) {
    auto channel = [&](double shift) {
        double k = std::fmod(shift + std::fmod(hue + 360, 360) / 30.0, 12.0);
        double a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

void setColour(cairo_t* cairo, Rgb colour, double alpha = 1) {
    cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, alpha);
}

// A box of the given share of the picture's width and height, centred.
Box centred(int width, int height, double boxWidth, double boxHeight) {
    return {(width - boxWidth) / 2, (height - boxHeight) / 2, boxWidth, boxHeight};
}

// A text laid out in a width, wrapped by characters, its size shrunk until it fits the height.
class FittedText {
public:
    enum class Lines { Wrapped, One };  // One: a value such as "¥20" is never broken, only made smaller

    FittedText(cairo_t* cairo, const std::string& text, double size, const char* weight, double width, double height,
               Lines lines = Lines::Wrapped)
        : _layout(pango_cairo_create_layout(cairo)) {
        pango_layout_set_text(_layout, text.c_str(), -1);
        bool oneLine = lines == Lines::One;
        pango_layout_set_width(_layout, oneLine ? -1 : static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(_layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(_layout, PANGO_ALIGN_CENTER);
        for (; size >= 6; size *= 0.9) {
            std::string font = std::string("Sans ") + weight + " " + std::to_string(static_cast<int>(size)) + "px";
            PangoFontDescription* description = pango_font_description_from_string(font.c_str());
            pango_layout_set_font_description(_layout, description);
            pango_font_description_free(description);
            pango_layout_get_pixel_size(_layout, &_width, &_height);
            if (_height <= height && (!oneLine || _width <= width)) break;
        }
        _boxWidth = width;
        if (oneLine) _indent = (width - _width) / 2;
        else evenLines(width);
    }
    ~FittedText() { g_object_unref(_layout); }
    FittedText(const FittedText&) = delete;
    FittedText& operator=(const FittedText&) = delete;

    double height() const { return _height; }
    double lineWidth() const { return _width; }  // of the widest line
    void show(cairo_t* cairo, double x, double y) const {
        cairo_move_to(cairo, x + _indent, y);
        pango_cairo_show_layout(cairo, _layout);
    }
    double boxWidth() const { return _boxWidth; }

private:
    // Wrapped lines are laid in the narrowest width that keeps their number, so that they come out
    // even and no character is left alone on the last line.
    void evenLines(double width) {
        int lines = pango_layout_get_line_count(_layout);
        if (lines < 2) return;
        double narrow = width / 2, wide = width;
        while (wide - narrow > 1) {
            double middle = (narrow + wide) / 2;
            pango_layout_set_width(_layout, static_cast<int>(middle * PANGO_SCALE));
            (pango_layout_get_line_count(_layout) > lines ? narrow : wide) = middle;
        }
        pango_layout_set_width(_layout, static_cast<int>(wide * PANGO_SCALE));
        pango_layout_get_pixel_size(_layout, &_width, &_height);
        _indent = (width - wide) / 2;
    }

    PangoLayout* _layout;
    double _indent = 0;
    int _width = 0, _height = 0;
    double _boxWidth = 0;
};

void fillRounded(cairo_t* cairo, Box box, double radius) {
    radius = std::min({radius, box.width / 2, box.height / 2});
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, box.x + box.width - radius, box.y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cairo, box.x + box.width - radius, box.y + box.height - radius, radius, 0, M_PI / 2);
    cairo_arc(cairo, box.x + radius, box.y + box.height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cairo, box.x + radius, box.y + radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cairo);
    cairo_fill(cairo);
}

void fillDisc(cairo_t* cairo, double x, double y, double radius) {
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cairo);
}

// The background: a wash from a light to a deep tone of the hue with two soft discs of light. A
// further picture of the same record turns the hue a little, runs the wash another way and moves
// the light, so the pages of a gallery differ at a glance.
void wash(cairo_t* cairo, const PictureCaption& caption, int width, int height) {
    static const int turns[] = {0, -22, 22, -11, 11, -33, 33};
    int view = caption.view;
    double hue = caption.hue + turns[view % 7];
    Rgb light = fromHue(hue, 0.55, 0.78 - (view % 3) * 0.04), deep = fromHue(hue, 0.6, 0.42 + (view % 2) * 0.05);
    static const double ways[][4] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}};
    const double* way = ways[view % 4];
    cairo_pattern_t* pattern = cairo_pattern_create_linear(way[0] * width, way[1] * height, way[2] * width, way[3] * height);
    cairo_pattern_add_color_stop_rgb(pattern, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cairo, pattern);
    cairo_paint(cairo);
    cairo_pattern_destroy(pattern);
    double side = std::min(width, height);
    static const double places[][2] = {{0.15, 0.2}, {0.85, 0.25}, {0.2, 0.85}, {0.8, 0.8}, {0.5, 0.1}};
    cairo_set_source_rgba(cairo, 1, 1, 1, 0.12);
    for (int i = 0; i < 2; ++i) {
        const double* place = places[(view + i * 2) % 5];
        fillDisc(cairo, place[0] * width, place[1] * height, side * (0.28 + 0.08 * i));
    }
}

// The middle of a picture that the rows' crops leave: a square crop of a wide picture keeps its
// middle square, a wide crop of a square one keeps its middle half.
Box safeMiddle(int width, int height) {
    return centred(width, height, std::min<double>(width, 1.6 * height) * 0.86, std::min<double>(height, 0.5 * width) * 0.9);
}

// Goods, articles, activities, brands: the kind in a small pill over the name, both in the middle.
void drawCard(cairo_t* cairo, const PictureCaption& caption, int width, int height) {
    wash(cairo, caption, width, height);
    Box zone = safeMiddle(width, height);
    std::string kind = caption.viewName.empty() ? caption.kind : caption.kind + " · " + caption.viewName;
    double kindSize = std::max(8.0, zone.height * 0.12);
    FittedText pill(cairo, kind, kindSize, "", zone.width * 0.9, kindSize * 1.4);
    double gap = zone.height * 0.06;
    FittedText title(cairo, caption.title, std::min(width, height) * 0.14, "Bold", zone.width,
                     zone.height - pill.height() - gap);
    double top = zone.y + (zone.height - pill.height() - gap - title.height()) / 2;
    double pillWidth = pill.lineWidth() + kindSize;
    cairo_set_source_rgba(cairo, 0, 0, 0, 0.28);
    fillRounded(cairo, {(width - pillWidth) / 2, top - kindSize * 0.15, pillWidth, pill.height() + kindSize * 0.3},
                kindSize);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    pill.show(cairo, zone.x + (zone.width - pill.boxWidth()) / 2, top);
    title.show(cairo, zone.x, top + pill.height() + gap);
}

// Videos: the title low in the middle square (what a square crop keeps), under a shade that keeps
// it legible, and the middle left free for the play button drawn over it.
void drawCover(cairo_t* cairo, const PictureCaption& caption, int width, int height) {
    wash(cairo, caption, width, height);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, height * 0.55, 0, height);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.45);
    cairo_set_source(cairo, shade);
    cairo_paint(cairo);
    cairo_pattern_destroy(shade);
    double side = std::min(width, height);
    Box zone{(width - side * 0.9) / 2, height * 0.68, side * 0.9, height * 0.25};
    FittedText title(cairo, caption.title, side * 0.12, "Bold", zone.width, zone.height);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    title.show(cairo, zone.x, zone.y + (zone.height - title.height()) / 2);
}

// Categories: a shelf of goods' shapes, no words. The screen prints the name over the middle of a
// wide one, so there the shelf keeps to the sides.
void drawScene(cairo_t* cairo, const PictureCaption& caption, int width, int height) {
    wash(cairo, caption, width, height);
    bool wide = width > 1.5 * height;
    int count = wide ? 4 : 2;
    double unit = std::min(width * 0.8 / (wide ? 6 : 2.5), height * 0.5);
    double shelf = height * 0.5 + unit * 0.6;
    Rgb deep = fromHue(caption.hue, 0.6, 0.32);
    for (int i = 0; i < count; ++i) {
        double share = wide ? (i < 2 ? 0.1 + 0.1 * i : 0.8 + 0.1 * (i - 2)) : 0.3 + 0.4 * i;
        double x = width * share;
        int shape = (i + caption.hue / 7) % 3;
        double tall = unit * (shape == 0 ? 1.2 : shape == 1 ? 0.9 : 0.7), across = unit * (shape == 2 ? 0.9 : 0.6);
        setColour(cairo, deep, 0.18);
        fillRounded(cairo, {x - across / 2 + unit * 0.05, shelf - tall + unit * 0.05, across, tall}, unit * 0.12);
        cairo_set_source_rgba(cairo, 1, 1, 1, 0.85);
        fillRounded(cairo, {x - across / 2, shelf - tall, across, tall}, unit * 0.12);
        setColour(cairo, fromHue(caption.hue + i * 25, 0.6, 0.55), 0.9);
        if (shape == 0) fillRounded(cairo, {x - across * 0.2, shelf - tall - unit * 0.22, across * 0.4, unit * 0.26}, unit * 0.05);
        fillRounded(cairo, {x - across * 0.35, shelf - tall * 0.62, across * 0.7, tall * 0.3}, unit * 0.04);
    }
    cairo_set_source_rgba(cairo, 1, 1, 1, 0.5);
    for (double from : wide ? std::vector<double>{0.03, 0.72} : std::vector<double>{0.05}) {
        cairo_rectangle(cairo, width * from, shelf, width * (wide ? 0.25 : 0.9), std::max(2.0, height * 0.025));
    }
    cairo_fill(cairo);
}

std::string firstCharacter(const std::string& text) {
    if (text.empty()) return "";
    const char* end = g_utf8_next_char(text.c_str());
    return text.substr(0, static_cast<std::size_t>(end - text.c_str()));
}

// Stores and messages: one large character on the deep colour, which reads at 25 points.
void drawMark(cairo_t* cairo, const PictureCaption& caption, int width, int height) {
    setColour(cairo, fromHue(caption.hue, 0.6, 0.42));
    cairo_paint(cairo);
    double side = std::min(width, height);
    FittedText mark(cairo, firstCharacter(caption.title), side * 0.58, "Bold", width, side * 0.8);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    mark.show(cairo, 0, (height - mark.height()) / 2);
}

// People: a head and shoulders on a light tone.
void drawPortrait(cairo_t* cairo, const PictureCaption& caption, int width, int height) {
    setColour(cairo, fromHue(caption.hue, 0.5, 0.8));
    cairo_paint(cairo);
    double side = std::min(width, height);
    setColour(cairo, fromHue(caption.hue, 0.55, 0.45));
    fillDisc(cairo, width / 2.0, height * 0.4, side * 0.19);
    cairo_save(cairo);
    cairo_translate(cairo, width / 2.0, height * 0.98);
    cairo_scale(cairo, side * 0.36, side * 0.3);
    fillDisc(cairo, 0, 0, 1);
    cairo_restore(cairo);
}

// Coupons: a ticket with its value on the left and its title and condition on the right.
void drawCoupon(cairo_t* cairo, const PictureCaption& caption, int width, int height) {
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    Rgb light = fromHue(caption.hue, 0.85, 0.6), deep = fromHue(caption.hue, 0.8, 0.45);
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(pattern, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cairo, pattern);
    fillRounded(cairo, {0, 0, static_cast<double>(width), static_cast<double>(height)}, height * 0.08);
    cairo_pattern_destroy(pattern);
    double divide = width * 0.4, notch = height * 0.08, margin = height * 0.1;
    cairo_set_source_rgb(cairo, 1, 1, 1);
    fillDisc(cairo, divide, 0, notch);
    fillDisc(cairo, divide, height, notch);
    cairo_set_source_rgba(cairo, 1, 1, 1, 0.7);
    for (double y = notch * 1.5; y < height - notch * 1.5; y += notch) {
        cairo_rectangle(cairo, divide - 1, y, 2, notch * 0.5);
    }
    cairo_fill(cairo);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    FittedText value(cairo, caption.title, height * 0.42, "Bold", divide - 2 * margin, height - 2 * margin,
                     FittedText::Lines::One);
    value.show(cairo, margin, (height - value.height()) / 2);
    double right = width - divide - 2 * margin;
    FittedText name(cairo, caption.kind, height * 0.2, "Bold", right, height * 0.45);
    FittedText condition(cairo, caption.detail, height * 0.13, "", right, height * 0.3);
    double top = (height - name.height() - condition.height() - margin * 0.5) / 2;
    name.show(cairo, divide + margin, top);
    condition.show(cairo, divide + margin, top + name.height() + margin * 0.5);
}

std::vector<std::uint8_t> pixelsOf(cairo_surface_t* surface, int width, int height) {
    cairo_surface_flush(surface);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(row[x] >> 16);
            p[1] = static_cast<std::uint8_t>(row[x] >> 8);
            p[2] = static_cast<std::uint8_t>(row[x]);
        }
    }
    return pixels;
}

template <typename Draw>
std::vector<std::uint8_t> drawn(int width, int height, Draw draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    draw(cairo);
    std::vector<std::uint8_t> pixels = pixelsOf(surface, width, height);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return pixels;
}

}  // namespace

std::vector<std::uint8_t> PictureDrawing::draw(const PictureCaption& caption, int width, int height) {
    return drawn(width, height, [&](cairo_t* cairo) {
        switch (caption.style) {
            case PictureStyle::Card: drawCard(cairo, caption, width, height); break;
            case PictureStyle::Cover: drawCover(cairo, caption, width, height); break;
            case PictureStyle::Scene: drawScene(cairo, caption, width, height); break;
            case PictureStyle::Mark: drawMark(cairo, caption, width, height); break;
            case PictureStyle::Portrait: drawPortrait(cairo, caption, width, height); break;
            case PictureStyle::Coupon: drawCoupon(cairo, caption, width, height); break;
        }
    });
}

std::vector<std::uint8_t> PictureDrawing::drawPlain(std::uint32_t seed, int width, int height) {
    PictureCaption plain;
    plain.hue = static_cast<int>(seed % 360);
    plain.view = static_cast<int>(seed >> 9 & 0xff);
    return drawn(width, height, [&](cairo_t* cairo) { wash(cairo, plain, width, height); });
}

}  // namespace shop

// Fontconfig keeps its caches for the life of the process; the leak checker is told so (weakly: the
// kit's text layout says the same where both are linked).
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
