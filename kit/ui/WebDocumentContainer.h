#pragma once
// kit::WebDocumentContainer: what the HTML engine (litehtml) asks of the platform while it lays a
// page out and draws it: fonts and text widths from the kit's fonts and text measurement,
// pictures through the web view's resource loader (only http and https addresses), the page's
// title, base address and followed links, and the drawing itself onto a WebCanvas. Chinese text
// breaks between any two characters, other text between words. No script is ever run and no
// outside style sheet is fetched: a page's own <style> elements style it.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <litehtml/litehtml.h>

#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"
#include "kit/ui/WebCanvas.h"
#include "kit/ui/WebResourceLoader.h"

namespace kit {

class WebDocumentContainer final : public litehtml::document_container {
public:
    // picturesChanged runs on the main loop when a picture the page asked for has arrived.
    WebDocumentContainer(std::string baseURL, std::shared_ptr<WebResourceLoader> loader,
                         std::function<void()> picturesChanged);
    ~WebDocumentContainer();

    void setViewport(Size size) { _viewport = size; }
    // The canvas the next draw goes to (null outside a draw).
    void setCanvas(WebCanvas* canvas) { _canvas = canvas; }
    const std::string& title() const { return _title; }
    const std::string& baseURL() const { return _baseURL; }
    // The absolute address of the link clicked since the last call, or empty.
    std::string takeClickedLink();
    // An address of the page made absolute against its base.
    std::string resolve(const std::string& address) const;
    static std::string resolve(const std::string& address, const std::string& base);

    // litehtml::document_container
    litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const char* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                   const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const char* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const char* src, const char* baseurl, bool redraw_on_ready) override;
    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const char* caption) override;
    void set_base_url(const char* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const char* url, const litehtml::element::ptr& el) override;
    void set_cursor(const char* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const char* tag_name, const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text, const std::function<void(const char*)>& on_word,
                    const std::function<void(const char*)>& on_space) override;

private:
    struct FontHandle {
        Font font;
        bool underline = false;
        bool lineThrough = false;
        int ascent = 0;
    };
    struct Pictures {
        std::map<std::string, Image> loaded;  // absolute address -> picture
        std::set<std::string> requested;
    };

    const Image* picture(const char* src, const char* baseurl) const;
    void drawTiled(const Image& image, const litehtml::background_paint& bg);

    std::string _baseURL;
    std::shared_ptr<WebResourceLoader> _loader;
    std::function<void()> _picturesChanged;
    std::shared_ptr<Pictures> _pictures = std::make_shared<Pictures>();
    std::map<litehtml::uint_ptr, std::unique_ptr<FontHandle>> _fonts;
    Size _viewport;
    WebCanvas* _canvas = nullptr;
    std::string _title;
    std::string _clickedLink;
    std::string _defaultFontName;
};

}  // namespace kit
