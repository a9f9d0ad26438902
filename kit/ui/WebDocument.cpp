/*
 * Wraps one litehtml document and the WebDocumentContainer it calls back into. The constructor
 * parses the HTML against a process-wide engine context. layout and relayout record the viewport
 * and render at its width. draw, linkAt, links and text then read the rendered tree. The container
 * is built first and handed to the document, which asks it for fonts, pictures, drawing, clicks
 * and the page title. Each method that touches the document returns an empty result when parsing
 * gave none. A canvas is lent to the container only for the length of one draw call.
 */
#include "kit/ui/WebDocument.h"

#include <litehtml/litehtml.h>

#include "kit/ui/WebDocumentContainer.h"

namespace kit {

namespace {

// Built on first call and never deleted, so every document shares one context and the master style
// sheet is parsed only once.
litehtml::context& engineContext() {
    static litehtml::context* context = [] {
        auto made = new litehtml::context();  // lives as long as the process, as documents may
        made->load_master_stylesheet(WebDocument::defaultStyleSheet());
        return made;
    }();
    return *context;
}

// Walks the tree depth first, parent before children, which gives document order. Only "a"
// elements with a non-empty href count, and each address is made absolute through the container.
// The frame comes from get_placement in document coordinates.
void collectLinks(const litehtml::element::ptr& element, std::vector<WebDocument::Link>& links,
                  const WebDocumentContainer& container) {
    if (!element) return;
    const char* tag = element->get_tagName();
    const char* href = element->get_attr("href");
    if (tag && std::string(tag) == "a" && href && *href) {
        litehtml::position place = element->get_placement();
        links.push_back({container.resolve(href),
                         {double(place.x), double(place.y), double(place.width), double(place.height)}});
    }
    for (std::size_t i = 0; i < element->get_children_count(); ++i)
        collectLinks(element->get_child(static_cast<int>(i)), links, container);
}

}  // namespace

// The container is created before the document because createFromUTF8 receives its pointer and
// calls into it while building the document.
WebDocument::WebDocument(const std::string& html, const std::string& baseURL,
                         std::shared_ptr<WebResourceLoader> loader, std::function<void()> picturesChanged) {
    // The callback may outlive the document: it only reaches the document through the owner.
    _container = std::make_unique<WebDocumentContainer>(baseURL, std::move(loader), std::move(picturesChanged));
    _document = litehtml::document::createFromUTF8(html.c_str(), _container.get(), &engineContext());
}

WebDocument::~WebDocument() {
    _document.reset();  // it frees its fonts through the container
}

// The viewport is stored so that relayout, run when a picture arrives, can lay out again at the
// same size.
void WebDocument::layout(Size viewport) {
    _viewport = viewport;
    relayout();
}

// The container learns the new viewport before media_changed, so media features and the client
// rect report it when styles are re-evaluated. Rendering uses the width truncated to whole pixels.
void WebDocument::relayout() {
    if (!_document) return;
    _container->setViewport(_viewport);
    _document->media_changed();
    _document->render(static_cast<int>(_viewport.width));
}

// Valid after a render; the height, and possibly the width, can exceed the viewport.
Size WebDocument::size() const {
    if (!_document) return {};
    return {double(_document->width()), double(_document->height())};
}

// Truncating the origin and adding one pixel to each side keeps fractional edges inside the clip.
// For example, x 10.6 with width 100.5 gives a clip from 10 to 111, which covers 10.6 to 111.1.
void WebDocument::draw(WebCanvas& canvas, const Rect& visible) {
    if (!_document) return;
    litehtml::position clip(static_cast<int>(visible.minX()), static_cast<int>(visible.minY()),
                            static_cast<int>(visible.width()) + 1, static_cast<int>(visible.height()) + 1);
    // Container draw callbacks check for a canvas, so they only draw while this call lends one.
    // The canvas is taken back before returning because it is only borrowed.
    _container->setCanvas(&canvas);
    _document->draw(0, 0, 0, &clip);
    _container->setCanvas(nullptr);
}

// Replays hover, press, release and leave at one point, so the engine's own hit testing decides
// whether an anchor was clicked. The container records the resolved address in on_anchor_click.
std::string WebDocument::linkAt(Point point) {
    if (!_document) return "";
    litehtml::position::vector redraw;
    int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    // Clears any address left over from an earlier click, so a miss returns empty and never a
    // stale link.
    _container->takeClickedLink();
    _document->on_mouse_over(x, y, x, y, redraw);
    _document->on_lbutton_down(x, y, x, y, redraw);
    _document->on_lbutton_up(x, y, x, y, redraw);
    // Leaving resets the hover and pressed state, so the next call starts fresh.
    _document->on_mouse_leave(redraw);
    return _container->takeClickedLink();
}

std::vector<WebDocument::Link> WebDocument::links() const {
    std::vector<Link> found;
    if (_document) collectLinks(_document->root(), found, *_container);
    return found;
}

// Set by the document through set_caption; it is empty until the page gives one.
const std::string& WebDocument::title() const { return _container->title(); }

std::string WebDocument::text() const {
    if (!_document || !_document->root()) return "";
    litehtml::tstring text;
    // get_text appends the text of the root and all its descendants into the string.
    _document->root()->get_text(text);
    return text;
}

// Returns a raw string literal, which has static storage, so the pointer stays valid after the
// call.
const char* WebDocument::defaultStyleSheet() {
    return R"CSS(
html { display: block; position: relative; }
head, meta, title, link, style, script, template { display: none; }
body { display: block; margin: 8px; }
address, article, aside, blockquote, center, dd, div, dl, dt, figure, figcaption, footer, form, header,
hr, main, nav, ol, p, pre, section, ul, h1, h2, h3, h4, h5, h6 { display: block; }
p, blockquote, dl, ol, ul, figure, pre { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin-top: .67em; margin-bottom: .67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: .83em; margin-bottom: .83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: .83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: .67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
center { text-align: center; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
ol, ul { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
dd { margin-left: 40px; }
pre, code, kbd, samp, tt { white-space: pre; }
hr { border-top: 1px solid #999; margin: .5em 0; height: 0; }
a { color: #0000ee; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
br { display: block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
caption { display: table-caption; text-align: center; }
input, button, select, textarea { display: inline-block; }
)CSS";
}

}  // namespace kit
