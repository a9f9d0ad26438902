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

Rgb fromHue(double hue, double saturation, double lightness) {
    auto channel = [&](double shift) {
        double k = std::fmod(shift + hue / 30.0, 12.0);
        double a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

// Text centred in a box, wrapped by characters, shrunk until it fits.
void drawText(cairo_t* cairo, const std::string& text, double size, const char* weight, double x, double y,
              double width, double height) {
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    pango_layout_set_text(layout, text.c_str(), -1);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    int shownWidth = 0, shownHeight = 0;
    for (; size >= 6; size *= 0.85) {
        std::string font = std::string("Sans ") + weight + " " + std::to_string(static_cast<int>(size)) + "px";
        PangoFontDescription* description = pango_font_description_from_string(font.c_str());
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        pango_layout_get_pixel_size(layout, &shownWidth, &shownHeight);
        if (shownHeight <= height) break;
    }
    cairo_move_to(cairo, x, y + std::max(0.0, (height - shownHeight) / 2));
    pango_cairo_show_layout(cairo, layout);
    g_object_unref(layout);
}

}  // namespace

std::vector<std::uint8_t> PictureDrawing::draw(const PictureCaption& caption, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    Rgb light = fromHue(caption.hue, 0.55, 0.78), deep = fromHue(caption.hue, 0.6, 0.42);
    cairo_pattern_t* wash = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(wash, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(wash, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cairo, wash);
    cairo_paint(cairo);
    cairo_pattern_destroy(wash);

    double side = std::min(width, height);
    double margin = side * 0.06;
    double kindHeight = std::max(8.0, side * 0.11);
    cairo_set_source_rgba(cairo, 0, 0, 0, 0.25);
    cairo_rectangle(cairo, 0, 0, width, kindHeight + 2 * margin);
    cairo_fill(cairo);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    drawText(cairo, caption.kind, kindHeight * 0.8, "", margin, margin, width - 2 * margin, kindHeight);
    double top = kindHeight + 3 * margin;
    drawText(cairo, caption.title, side * 0.16, "Bold", margin, top, width - 2 * margin, height - top - margin);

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
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return pixels;
}

}  // namespace shop

// Fontconfig keeps its caches for the life of the process; the leak checker is told so (weakly: the
// kit's text layout says the same where both are linked).
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
