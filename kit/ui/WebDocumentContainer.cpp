/*
 * Gives litehtml everything it needs from the kit. Fonts come from the kit's Font, measured with
 * pango metrics. Drawing goes to whichever WebCanvas the document lends. Pictures are fetched once
 * per address through the resource loader. Links and base addresses are made absolute. Font
 * handles live in _fonts, keyed by their own address, until the engine deletes them. Loaded
 * pictures sit in a shared Pictures object that loader callbacks hold only weakly, so a picture
 * that arrives after the container is gone is dropped. Draw callbacks do nothing while no canvas
 * is set. Clicks leave an address that takeClickedLink reads and clears.
 */
#include "kit/ui/WebDocumentContainer.h"

#include <litehtml/url.h>
#include <pango/pango.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TextLayout.h"
#include "kit/ui/TextMeasure.h"

namespace kit {

namespace {

// Used when a style asks for a size of zero or less, and reported to the engine as its default
// size.
constexpr int kDefaultFontSize = 16;

// litehtml gives alpha as 0 to 255; the kit takes 0 to 1, so 128 becomes about 0.5.
Color colorOf(const litehtml::web_color& color) {
    return Color::fromRGB(color.red, color.green, color.blue, color.alpha / 255.0);
}

Rect rectOf(const litehtml::position& position) {
    return {double(position.x), double(position.y), double(position.width), double(position.height)};
}

// The first family of a CSS font list, without quotes.
std::string firstFamily(const char* faceName) {
    // Example: "\"My Font\", serif" is cut at the first comma, loses its quotes and is trimmed to
    // "My Font". A null, empty or all-space list gives "", and create_font then falls back to the
    // default family.
    std::string list = faceName ? faceName : "";
    std::string family = list.substr(0, list.find(','));
    std::erase_if(family, [](char c) { return c == '"' || c == '\''; });
    auto first = family.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return family.substr(first, family.find_last_not_of(' ') - first + 1);
}


// Length in bytes of the UTF-8 sequence starting with the byte.
std::size_t sequenceLength(unsigned char lead) {
    // Standard UTF-8 lead bytes: 0xxxxxxx is 1 byte, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4.
    // For example, 0xE4 >> 4 is 0xE, giving 3. Continuation or invalid bytes count as 1, so the
    // caller always moves forward.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// The address with its path's "." and ".." steps taken (as a browser resolves "../pic.png").
std::string withoutDotSegments(const std::string& address) {
    // Only addresses with "://" and a slash after the authority are changed; any other string is
    // returned as given.
    std::size_t authority = address.find("://");
    std::size_t pathStart = authority == std::string::npos ? std::string::npos : address.find('/', authority + 3);
    if (pathStart == std::string::npos) return address;
    // The query and fragment stay outside the path, so dots in them are never resolved.
    std::size_t pathEnd = address.find_first_of("?#", pathStart);
    if (pathEnd == std::string::npos) pathEnd = address.size();
    std::vector<std::string> steps;
    std::string path = address.substr(pathStart + 1, pathEnd - pathStart - 1);
    std::size_t from = 0;
    while (true) {
        std::size_t slash = path.find('/', from);
        std::string step = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        bool last = slash == std::string::npos;
        if (step == "..") {
            if (!steps.empty()) steps.pop_back();
            // A final ".." or "." stands for a directory, so an empty step is added to keep the
            // trailing slash. For example, "/a/b/.." becomes "/a/".
            if (last) steps.emplace_back();
        } else if (step == ".") {
            if (last) steps.emplace_back();
        } else {
            steps.push_back(step);
        }
        if (last) break;
        from = slash + 1;
    }
    std::string joined;
    for (const std::string& step : steps) joined += "/" + step;
    // A path that resolves to no steps becomes "/". The query and fragment are appended unchanged.
    return address.substr(0, pathStart) + (joined.empty() ? "/" : joined) + address.substr(pathEnd);
}

}  // namespace

// The default family is whatever Font::familyFor returns for that name; it is used when a style
// names no family.
WebDocumentContainer::WebDocumentContainer(std::string baseURL, std::shared_ptr<WebResourceLoader> loader,
                                           std::function<void()> picturesChanged)
    : _baseURL(std::move(baseURL)),
      _loader(std::move(loader)),
      _picturesChanged(std::move(picturesChanged)),
      _defaultFontName(Font::familyFor("STHeitiSC-Light")) {}

WebDocumentContainer::~WebDocumentContainer() = default;

// Reading clears the address, so each click is reported once.
std::string WebDocumentContainer::takeClickedLink() { return std::exchange(_clickedLink, std::string()); }

std::string WebDocumentContainer::resolve(const std::string& address) const { return resolve(address, _baseURL); }

// With no base the address is returned unchanged. Otherwise litehtml joins the two and the dot
// segments are then removed.
std::string WebDocumentContainer::resolve(const std::string& address, const std::string& base) {
    if (base.empty()) return address;
    return withoutDotSegments(litehtml::resolve(litehtml::url(base), litehtml::url(address)).string());
}

// Fonts and text -----------------------------------------------------------------------------------

litehtml::uint_ptr WebDocumentContainer::create_font(const char* faceName, int size, int weight,
                                                     litehtml::font_style, unsigned int decoration,
                                                     litehtml::font_metrics* fm) {
    // The handle's heap address is also its key, so keys stay unique while handles live. The
    // engine must pass the key back to delete_font, which frees it.
    auto handle = std::make_unique<FontHandle>();
    std::string family = firstFamily(faceName);
    if (family.empty()) family = _defaultFontName;
    // Any weight of 600 or more picks the family's " Bold" face. Italic style is not applied.
    handle->font = Font::named(weight >= 600 ? family + " Bold" : family, size > 0 ? size : kDefaultFontSize);
    handle->underline = decoration & litehtml::font_decoration_underline;
    handle->lineThrough = decoration & litehtml::font_decoration_linethrough;
    PangoFontMetrics* metrics =
        pango_context_get_metrics(TextLayout::sharedContext(), handle->font.description(), nullptr);
    int ascent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics));
    int descent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    // The line height wins when it is taller than pango's ascent plus descent. The extra goes to
    // the ascent, because ascent is recomputed as height minus descent. For example, ascent 12,
    // descent 4 and lineHeight 19.2 give a height of 20 and an ascent of 16.
    int height = std::max(ascent + descent, static_cast<int>(std::ceil(handle->font.lineHeight())));
    handle->ascent = height - descent;
    if (fm) {
        fm->ascent = handle->ascent;
        fm->descent = descent;
        fm->height = height;
        // Approximated as half the point size, and never below 1.
        fm->x_height = std::max(1, static_cast<int>(handle->font.pointSize() / 2));
        // Decorated text asks the engine to draw spaces too, so underlines and strike lines run
        // across them.
        fm->draw_spaces = handle->underline || handle->lineThrough;
    }
    auto key = reinterpret_cast<litehtml::uint_ptr>(handle.get());
    _fonts[key] = std::move(handle);
    return key;
}

void WebDocumentContainer::delete_font(litehtml::uint_ptr hFont) { _fonts.erase(hFont); }

int WebDocumentContainer::text_width(const char* text, litehtml::uint_ptr hFont) {
    auto found = _fonts.find(hFont);
    if (!text || found == _fonts.end()) return 0;
    // Rounded up, so 10.2 pixels is reported as 11 and the engine never lays out text narrower
    // than it draws. Unknown handles or null text measure 0.
    return static_cast<int>(std::ceil(TextMeasure::size(text, found->second->font).width));
}

void WebDocumentContainer::draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr hFont,
                                     litehtml::web_color color, const litehtml::position& pos) {
    auto found = _fonts.find(hFont);
    if (!_canvas || !text || found == _fonts.end()) return;
    const FontHandle& handle = *found->second;
    Color ink = colorOf(color);
    // The text is drawn with its top left at the engine's position. Its width is measured again
    // only to size the decoration lines.
    _canvas->drawText(text, handle.font, ink, {double(pos.x), double(pos.y)});
    double width = TextMeasure::size(text, handle.font).width;
    if (handle.underline) {
        // The underline sits 1.5 pixels below the baseline, which is ascent pixels down from the
        // top.
        double y = pos.y + handle.ascent + 1.5;
        _canvas->strokeLine({double(pos.x), y}, {pos.x + width, y}, ink, 1);
    }
    if (handle.lineThrough) {
        // The strike line is drawn at 65% of the ascent from the top.
        double y = pos.y + handle.ascent * 0.65;
        _canvas->strokeLine({double(pos.x), y}, {pos.x + width, y}, ink, 1);
    }
}

// Points to CSS pixels at 96 per inch, so 12pt becomes 16px.
int WebDocumentContainer::pt_to_px(int pt) const { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }

int WebDocumentContainer::get_default_font_size() const { return kDefaultFontSize; }

const char* WebDocumentContainer::get_default_font_name() const { return _defaultFontName.c_str(); }

// Changes case one byte at a time, so multi-byte characters are passed through. Capitalize raises
// only the first byte of the whole text, not of each word.
void WebDocumentContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (tt == litehtml::text_transform_uppercase) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_lowercase) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_capitalize && !text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
}

// Words break at spaces; Chinese and other wide characters each make a word of their own, so a
// line of Chinese wraps between any two characters as it does on the phone.
void WebDocumentContainer::split_text(const char* text, const std::function<void(const char*)>& on_word,
                                      const std::function<void(const char*)>& on_space) {
    std::string word;
    // A null text yields no callbacks.
    std::string_view rest = text ? text : "";
    auto flush = [&] {
        if (!word.empty()) on_word(word.c_str());
        word.clear();
    };
    while (!rest.empty()) {
        auto lead = static_cast<unsigned char>(rest.front());
        // Clamped to what is left, so a sequence cut short at the end still consumes only the
        // remaining bytes.
        std::size_t length = std::min(sequenceLength(lead), rest.size());
        std::string piece(rest.substr(0, length));
        rest.remove_prefix(length);
        // Each whitespace byte ends the current word and is reported on its own. For example, "ab
        // c" gives word "ab", space " ", then word "c".
        if (length == 1 && std::isspace(lead)) {
            flush();
            on_space(piece.c_str());
        } else if (length >= 3) {
            flush();
            on_word(piece.c_str());
        } else {
            word += piece;
        }
    }
    flush();
}

// Pictures ------------------------------------------------------------------------------------------

void WebDocumentContainer::load_image(const char* src, const char* baseurl, bool) {
    // A null or empty src is ignored.
    if (!src || !*src) return;
    std::string address = resolve(src, baseurl && *baseurl ? baseurl : _baseURL);
    // The set insert fails for an address seen before, so each address is requested at most once
    // per container. This holds even when a request returned nothing, since the address stays in
    // the requested set.
    if (!_loader || !WebResourceLoader::isFetchable(address) || !_pictures->requested.insert(address).second) return;
    // The callback holds only a weak pointer to the picture store, plus its own copy of the change
    // callback. A picture that arrives after the container is destroyed is therefore dropped.
    std::weak_ptr<Pictures> weak = _pictures;
    auto changed = _picturesChanged;
    _loader->loadImage(address, [weak, address, changed](const Image& image) {
        auto pictures = weak.lock();
        if (!pictures || image.isNull()) return;
        pictures->loaded[address] = image;
        // The change callback runs for each stored picture, so the owner can lay the page out
        // again with the new size.
        if (changed) changed();
    });
}

// Resolves the address the same way load_image does, so lookups match stored keys. Returns null
// until the picture has arrived.
const Image* WebDocumentContainer::picture(const char* src, const char* baseurl) const {
    if (!src || !*src) return nullptr;
    std::string address = resolve(src, baseurl && *baseurl ? baseurl : _baseURL);
    auto found = _pictures->loaded.find(address);
    return found == _pictures->loaded.end() ? nullptr : &found->second;
}

void WebDocumentContainer::get_image_size(const char* src, const char* baseurl, litehtml::size& sz) {
    const Image* image = picture(src, baseurl);
    // Until the picture arrives its size is 0 by 0; it gets its real size once a relayout follows
    // the arrival.
    sz.width = image ? static_cast<int>(std::lround(image->size().width)) : 0;
    sz.height = image ? static_cast<int>(std::lround(image->size().height)) : 0;
}

// Drawing -------------------------------------------------------------------------------------------

void WebDocumentContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
    if (!_canvas) return;
    // A plain color background is filled only when it is not fully transparent. The top-left
    // corner radius is used for all four corners.
    if (bg.image.empty()) {
        if (bg.color.alpha > 0) _canvas->fillRect(rectOf(bg.clip_box), colorOf(bg.color), bg.border_radius.top_left_x);
        return;
    }
    if (const Image* image = picture(bg.image.c_str(), bg.baseurl.c_str())) drawTiled(*image, bg);
}

void WebDocumentContainer::drawTiled(const Image& image, const litehtml::background_paint& bg) {
    // A size from the style wins; otherwise the picture's own size is used. A zero size draws
    // nothing, which also stops the loops below from running forever.
    double width = bg.image_size.width > 0 ? bg.image_size.width : image.size().width;
    double height = bg.image_size.height > 0 ? bg.image_size.height : image.size().height;
    if (width <= 0 || height <= 0) return;
    Rect clip = rectOf(bg.clip_box);
    bool acrossX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    bool acrossY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    double startX = bg.position_x, startY = bg.position_y;
    // On a repeating axis the start moves back by whole tiles until it reaches the clip's edge.
    // For example, position 30, clip edge 0 and tile width 20 give ceil(1.5) × 20, so the start is
    // -10 and tiles are drawn at -10, 10, 30 and on to the clip's far edge.
    if (acrossX) startX -= std::ceil((startX - clip.minX()) / width) * width;
    if (acrossY) startY -= std::ceil((startY - clip.minY()) / height) * height;
    // On a non-repeating axis the end is start plus one, so the loop draws exactly one tile there.
    double endX = acrossX ? clip.maxX() : startX + 1;
    double endY = acrossY ? clip.maxY() : startY + 1;
    // The clip keeps tiles that overhang the box from being drawn outside it. Push and pop are
    // paired within this call.
    _canvas->pushClip(clip, bg.border_radius.top_left_x);
    for (double y = startY; y < endY; y += height)
        for (double x = startX; x < endX; x += width) _canvas->drawImage(image, {x, y, width, height});
    _canvas->popClip();
}

void WebDocumentContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                                        const litehtml::position& draw_pos, bool) {
    if (!_canvas) return;
    Rect box = rectOf(draw_pos);
    // Each side is drawn as a solid filled strip, whatever its style. Sides with no width, or with
    // style none or hidden, are skipped.
    auto side = [this](const litehtml::border& border, const Rect& rect) {
        if (border.width <= 0 || border.style == litehtml::border_style_none ||
            border.style == litehtml::border_style_hidden)
            return;
        _canvas->fillRect(rect, colorOf(border.color), 0);
    };
    // The top and bottom strips span the full box width, and the left and right strips span its
    // full height, so they overlap at the corners.
    side(borders.top, {box.minX(), box.minY(), box.width(), double(borders.top.width)});
    side(borders.bottom, {box.minX(), box.maxY() - borders.bottom.width, box.width(), double(borders.bottom.width)});
    side(borders.left, {box.minX(), box.minY(), double(borders.left.width), box.height()});
    side(borders.right, {box.maxX() - borders.right.width, box.minY(), double(borders.right.width), box.height()});
}

void WebDocumentContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
    if (!_canvas) return;
    Rect box = rectOf(marker.pos);
    // An image marker draws only once its picture has loaded; otherwise nothing is drawn for it.
    if (!marker.image.empty()) {
        if (const Image* image = picture(marker.image.c_str(), marker.baseurl)) _canvas->drawImage(*image, box);
        return;
    }
    Color ink = colorOf(marker.color);
    switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            return;
        case litehtml::list_style_type_square:
            _canvas->fillRect(box, ink, 0);
            return;
        // The number is drawn with its right end at the box's right edge and raised by half the
        // box height. For example, index 3 is drawn as "3.".
        case litehtml::list_style_type_decimal: {
            auto font = _fonts.find(marker.font);
            if (font == _fonts.end()) return;
            std::string number = std::to_string(marker.index) + ".";
            double width = TextMeasure::size(number, font->second->font).width;
            _canvas->drawText(number, font->second->font, ink, {box.maxX() - width, box.minY() - box.height() / 2});
            return;
        }
        // Every other marker type, disc and circle included, is drawn as a filled oval.
        default:
            _canvas->fillOval(box, ink);
    }
}

void WebDocumentContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool,
                                    bool) {
    // Each clip the engine pushes is matched by a del_clip pop. Both calls skip when no canvas is
    // set, so they stay paired. Only the top-left radius is used.
    if (_canvas) _canvas->pushClip(rectOf(pos), bdr_radius.top_left_x);
}

void WebDocumentContainer::del_clip() {
    if (_canvas) _canvas->popClip();
}

// The page and its surroundings ---------------------------------------------------------------------

void WebDocumentContainer::set_caption(const char* caption) { _title = caption ? caption : ""; }

void WebDocumentContainer::set_base_url(const char* base_url) {
    // A document's own base is resolved against the current base, so a relative base works and
    // later addresses resolve against the result.
    if (base_url && *base_url) _baseURL = resolve(base_url);
}

void WebDocumentContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void WebDocumentContainer::on_anchor_click(const char* url, const litehtml::element::ptr&) {
    // Saved for linkAt to read with takeClickedLink; clicks with no address leave the previous
    // value.
    if (url && *url) _clickedLink = resolve(url);
}

void WebDocumentContainer::set_cursor(const char*) {}

// Outside style sheets are not fetched: pages style themselves.
void WebDocumentContainer::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) {
    // Clearing the text means outside sheets add no rules.
    text.clear();
}

void WebDocumentContainer::get_client_rect(litehtml::position& client) const {
    // The client area is the viewport placed at the origin, truncated to whole pixels.
    client = litehtml::position(0, 0, static_cast<int>(_viewport.width), static_cast<int>(_viewport.height));
}

std::shared_ptr<litehtml::element> WebDocumentContainer::create_element(const char*, const litehtml::string_map&,
                                                                        const std::shared_ptr<litehtml::document>&) {
    // No custom elements are supplied for any tag.
    return nullptr;
}

void WebDocumentContainer::get_media_features(litehtml::media_features& media) const {
    // Width and height follow the viewport, so media queries react to the web view's size. The
    // device size is the main screen's bounds.
    Size screen = Screen::main().bounds().size;
    media.type = litehtml::media_type_screen;
    media.width = static_cast<int>(_viewport.width);
    media.height = static_cast<int>(_viewport.height);
    media.device_width = static_cast<int>(screen.width);
    media.device_height = static_cast<int>(screen.height);
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void WebDocumentContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    // The language and culture are fixed values, the same for every page.
    language = "zh";
    culture = "zh-CN";
}

}  // namespace kit
