#pragma once
// kit::Font: a font by name and point size. The names the application uses map to the fonts that
// setup installs ("STHeitiSC-Light" and "MFYueHei_Noncommercial-Regular" to the CJK font); any
// other name falls back to the same face, so asking for a font never fails. Names that say
// "Bold" (or "Medium", "Heavy", "Semibold") give the bold weight.

#include <memory>
#include <string>
#include <string_view>

typedef struct _PangoFontDescription PangoFontDescription;

namespace kit {

class Font {
public:
    Font();  // the system font at 17 points
    static Font named(std::string_view name, double size);
    static Font systemFont(double size);
    static Font boldSystemFont(double size);

    const std::string& name() const { return _name; }
    double pointSize() const { return _size; }
    bool isBold() const { return _bold; }
    Font withSize(double size) const;

    // The installed family that draws this font.
    static const char* familyFor(std::string_view name);
    // The height of one line (ascent + descent) in points, as text layout gives it.
    double lineHeight() const;
    // The pango description; owned by the font, valid while it lives.
    const PangoFontDescription* description() const { return _description.get(); }
    // Identity for caches: name, size and weight.
    std::string key() const;

    bool operator==(const Font& other) const;
    bool operator!=(const Font& other) const { return !(*this == other); }

private:
    Font(std::string name, double size, bool bold);
    std::string _name;
    double _size = 17;
    bool _bold = false;
    std::shared_ptr<PangoFontDescription> _description;
};

}  // namespace kit
