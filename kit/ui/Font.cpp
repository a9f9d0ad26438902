#include "kit/ui/Font.h"

#include <pango/pango.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/ui/TextLayout.h"

namespace kit {
namespace {

constexpr const char* kSystemName = ".SystemFont";
constexpr const char* kBoldSystemName = ".SystemFont-Bold";
// The one face that setup installs; it carries Latin and CJK glyphs, so mixed texts measure
// with one set of metrics. Fontconfig falls back for glyphs it lacks.
constexpr const char* kInstalledFamily = "WenQuanYi Micro Hei,DejaVu Sans";

bool namesBoldWeight(std::string_view name) {
    constexpr std::array<std::string_view, 5> marks{"Bold", "bold", "Medium", "Heavy", "Semibold"};
    return std::any_of(marks.begin(), marks.end(),
                       [&](std::string_view mark) { return name.find(mark) != std::string_view::npos; });
}

double sanitisedSize(double size) {
    if (!std::isfinite(size) || size <= 0) return 17;
    return std::min(size, 1000.0);
}

std::shared_ptr<PangoFontDescription> makeDescription(std::string_view name, double size, bool bold) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, Font::familyFor(name));
    pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return {description, pango_font_description_free};
}

}  // namespace

Font::Font() : Font(kSystemName, 17, false) {}

Font::Font(std::string name, double size, bool bold)
    : _name(std::move(name)), _size(sanitisedSize(size)), _bold(bold),
      _description(makeDescription(_name, _size, _bold)) {}

Font Font::named(std::string_view name, double size) {
    if (name.empty()) return systemFont(size);
    return Font(std::string(name), size, namesBoldWeight(name));
}

Font Font::systemFont(double size) { return Font(kSystemName, size, false); }

Font Font::boldSystemFont(double size) { return Font(kBoldSystemName, size, true); }

Font Font::withSize(double size) const { return Font(_name, size, _bold); }

const char* Font::familyFor(std::string_view) {
    // "STHeitiSC-Light", "MFYueHei_Noncommercial-Regular", the system font and any unknown name
    // all draw with the installed CJK face.
    return kInstalledFamily;
}

double Font::lineHeight() const {
    return TextLayout::lineHeight(*this);
}

std::string Font::key() const {
    return _name + '@' + std::to_string(_size) + (_bold ? "b" : "");
}

bool Font::operator==(const Font& other) const {
    return _name == other._name && _size == other._size && _bold == other._bold;
}

}  // namespace kit
