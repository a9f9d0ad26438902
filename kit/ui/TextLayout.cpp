/*
 * Lays out attributed text with Pango for measuring and drawing. Each TextLayout makes one
 * PangoLayout on a context shared by all, applies the box's width, wrapping, truncation, alignment
 * and spacing, turns each run's attributes into a Pango attribute list over UTF-8 byte offsets,
 * and measures size and line count, capping them at maxLines. Attachments are kept by byte index
 * and placed afterwards on their line's baseline. TextBox::key packs a box into a string, so equal
 * boxes give equal keys.
 */
#include "kit/ui/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>

namespace kit {
namespace {

// Pango counts in 1/PANGO_SCALE of a point; pangoUnits rounds half away from zero, so 1.5 pt gives
// 1536 units and −0.0001 gives 0.
double points(int pangoUnits) { return static_cast<double>(pangoUnits) / PANGO_SCALE; }
int pangoUnits(double points) { return static_cast<int>(points * PANGO_SCALE + (points >= 0 ? 0.5 : -0.5)); }

// Only CharWrap breaks anywhere; every other mode, the truncating ones too, breaks at words and
// falls back to characters for a word wider than the line.
PangoWrapMode wrapModeFor(LineBreakMode mode) {
    return mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR;
}

// Modes without truncation map to no ellipsis.
PangoEllipsizeMode ellipsizeFor(LineBreakMode mode) {
    switch (mode) {
        case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
        case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
        case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
        default: return PANGO_ELLIPSIZE_NONE;
    }
}

// Natural and Justified both map to left; justification is switched on separately in applyBox.
PangoAlignment alignmentFor(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center: return PANGO_ALIGN_CENTER;
        case TextAlignment::Right: return PANGO_ALIGN_RIGHT;
        default: return PANGO_ALIGN_LEFT;
    }
}

// Attribute ranges are byte offsets into the layout's UTF-8 text; the list takes ownership of the
// attribute.
void insertOver(PangoAttrList* list, PangoAttribute* attribute, int start, int end) {
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

// Maps a 0–1 component to a 16-bit channel, clamped and rounded: 0.5 gives 32767.5 + 0.5, so
// 32768.
guint16 channel(double component) {
    return static_cast<guint16>(std::clamp(component, 0.0, 1.0) * 65535 + 0.5);
}

void insertRunAttributes(PangoAttrList* list, const AttributedString::Run& run, int start, int end) {
    const TextAttributes& attributes = run.attributes;
    if (attributes.font) insertOver(list, pango_attr_font_desc_new(attributes.font->description()), start, end);
    if (attributes.color) {
        const Color& c = *attributes.color;
        insertOver(list, pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue)), start, end);
        // Alpha stays within 1 to 65535: a fully clear colour yields 1, not 0.
        insertOver(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha))), start, end);
    }
    if (attributes.strikethrough) insertOver(list, pango_attr_strikethrough_new(TRUE), start, end);
    if (attributes.underline) insertOver(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
    // Kerning is given in points and added as letter spacing in Pango units.
    if (attributes.kern != 0) insertOver(list, pango_attr_letter_spacing_new(pangoUnits(attributes.kern)), start, end);
    if (run.attachment) {
        // The image sits on the baseline and takes its own size in the line.
        PangoRectangle box{0, -pangoUnits(run.attachment->size.height), pangoUnits(run.attachment->size.width),
                           pangoUnits(run.attachment->size.height)};
        // The attachment's run is laid out as one box of the image's size instead of its glyphs.
        insertOver(list, pango_attr_shape_new(&box, &box), start, end);
    }
}

// %g gives the short form up to six significant digits: 120 gives "120", 0.25 gives "0.25".
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

// Each enum is packed as one character, '0' plus its value. Example: width 200, maxLines 2, line
// break mode 4 and alignment 0 give "200,2,40," then the font key; a set lineSpacing appends a
// comma and its number.
std::string TextBox::key() const {
    std::string key = number(width);
    key += ',' + std::to_string(maxLines) + ',' + static_cast<char>('0' + static_cast<int>(lineBreakMode)) +
           static_cast<char>('0' + static_cast<int>(alignment)) + ',' + font.key();
    if (lineSpacing) key += ',' + number(*lineSpacing);
    return key;
}

PangoContext* TextLayout::sharedContext() {
    static PangoContext* context = [] {
        PangoFontMap* fontMap = pango_cairo_font_map_new();
        PangoContext* made = pango_font_map_create_context(fontMap);
        g_object_unref(fontMap);  // the context keeps it
        // Hinting off for outlines and metrics, 72 dpi and unrounded glyph positions make one font
        // point one layout point and keep measured widths fractional instead of snapped to whole
        // pixels.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(made, 72);
        pango_context_set_round_glyph_positions(made, FALSE);
        return made;
    }();
    return context;
}

TextLayout::TextLayout(const AttributedString& text, const TextBox& box) {
    _layout = pango_layout_new(sharedContext());
    // An empty text gets a bare layout: no font or box is set and measure never runs, so size and
    // line count keep their member defaults.
    if (text.empty()) return;
    std::string whole = text.string();
    pango_layout_set_text(_layout, whole.data(), static_cast<int>(whole.size()));
    // The box font is the base; runs with a font of their own override it through the attribute
    // list.
    pango_layout_set_font_description(_layout, box.font.description());
    // Box and attributes both change where lines break, so both must be applied before measuring.
    applyBox(text, box);
    applyAttributes(text);
    measure(box.maxLines);
}

TextLayout::~TextLayout() {
    if (_layout) g_object_unref(_layout);
}

// A paragraph style's alignment wins over the box unless it is Natural; the box's lineSpacing,
// when set, wins over the paragraph's, and negative spacing becomes 0.
void TextLayout::applyBox(const AttributedString& text, const TextBox& box) {
    TextAlignment alignment = box.alignment;
    double spacing = 0;
    if (const auto& paragraph = text.paragraphStyle()) {
        if (paragraph->alignment != TextAlignment::Natural) alignment = paragraph->alignment;
        spacing = paragraph->lineSpacing;
    }
    if (box.lineSpacing) spacing = *box.lineSpacing;
    pango_layout_set_alignment(_layout, alignmentFor(alignment));
    pango_layout_set_justify(_layout, alignment == TextAlignment::Justified);
    pango_layout_set_spacing(_layout, pangoUnits(std::max(0.0, spacing)));
    // A width of 0 or less leaves the layout unbounded: no wrapping and no truncation, one line
    // per hard break.
    if (box.width > 0) {
        pango_layout_set_width(_layout, pangoUnits(box.width));
        pango_layout_set_wrap(_layout, wrapModeFor(box.lineBreakMode));
        // Truncation ends the last allowed line of a paragraph with an ellipsis; a text without
        // a line limit is never truncated.
        if (box.maxLines > 0) {
            pango_layout_set_ellipsize(_layout, ellipsizeFor(box.lineBreakMode));
            // A negative height limits each paragraph to that many lines: −2 means at most 2, the
            // last ending in an ellipsis.
            pango_layout_set_height(_layout, -box.maxLines);
        }
    }
}

// A text counts as attributed when any run has an attachment or attributes other than the
// defaults.
static bool hasOwnAttributes(const AttributedString& text) {
    return std::any_of(text.runs().begin(), text.runs().end(), [](const AttributedString::Run& run) {
        return run.attachment || !(run.attributes == TextAttributes{});
    });
}

void TextLayout::applyAttributes(const AttributedString& text) {
    if (!hasOwnAttributes(text)) return;  // the box's font alone: no list to build
    PangoAttrList* list = pango_attr_list_new();
    // Offsets advance by each run's byte size, matching the byte indices Pango uses on the joined
    // string.
    int start = 0;
    for (const AttributedString::Run& run : text.runs()) {
        int end = start + static_cast<int>(run.text.size());
        insertRunAttributes(list, run, start, end);
        // Each attachment keeps its byte offset so it can be placed once lines are known.
        if (run.attachment) _attachments.emplace_back(start, *run.attachment);
        start = end;
    }
    // The layout keeps its own reference to the list, so the local one is released.
    pango_layout_set_attributes(_layout, list);
    pango_attr_list_unref(list);
}

void TextLayout::measure(int maxLines) {
    int lines = pango_layout_get_line_count(_layout);
    // With no limit, or within it, the whole layout's logical extents are the size.
    if (maxLines <= 0 || lines <= maxLines) {
        PangoRectangle logical;
        pango_layout_get_extents(_layout, nullptr, &logical);
        _size = {points(logical.width), points(logical.height)};
        _lineCount = lines;
        return;
    }
    // More lines than allowed (hard line breaks, or wrapping without truncation): the size is
    // that of the first lines only.
    PangoLayoutIter* iter = pango_layout_get_iter(_layout);
    // Width is the widest of the first maxLines lines and height the bottom of the last counted.
    // Example: maxLines 2 over three 20-point lines gives height 40.
    int width = 0, bottom = 0;
    for (int line = 0; line < maxLines; ++line) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        width = std::max(width, logical.width);
        int top = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    _size = {points(width), points(bottom)};
    _lineCount = maxLines;
}

// Each image takes its x from its byte index and sits with its bottom on its line's baseline,
// matching the box that rises above the baseline in insertRunAttributes.
std::vector<TextLayout::PlacedAttachment> TextLayout::attachments() const {
    std::vector<PlacedAttachment> placed;
    for (const auto& [index, attachment] : _attachments) {
        PangoRectangle where;
        pango_layout_index_to_pos(_layout, index, &where);
        int line = 0, x = 0;
        // Finds which line holds the index, so that line's baseline can be looked up.
        pango_layout_index_to_line_x(_layout, index, FALSE, &line, &x);
        double baseline = points(baselineOfLine(line));
        placed.push_back({attachment.image, Rect(points(where.x), baseline - attachment.size.height,
                                                 attachment.size.width, attachment.size.height)});
    }
    return placed;
}

// Steps the iterator down to the line; past the last line it stops there and returns that line's
// baseline, in Pango units from the layout top.
int TextLayout::baselineOfLine(int line) const {
    PangoLayoutIter* iter = pango_layout_get_iter(_layout);
    for (int i = 0; i < line && pango_layout_iter_next_line(iter); ++i) {
    }
    int baseline = pango_layout_iter_get_baseline(iter);
    pango_layout_iter_free(iter);
    return baseline;
}

// The height of a single "X" in an unbounded box with the font alone, so the font's natural line
// height.
double TextLayout::lineHeight(const Font& font) {
    TextBox box;
    box.font = font;
    return TextLayout(AttributedString("X"), box).size().height;
}

}  // namespace kit

// Fontconfig keeps its configuration until the process ends, and LeakSanitizer would report it
// at exit in every sanitized program that lays out text. The hook is only read by the sanitizer.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Keeps LeakSanitizer from listing the matched suppressions at exit, so a sanitized run without
// other leaks ends quietly.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
