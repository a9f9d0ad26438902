#pragma once
// kit::WebDocument: one web page laid out and ready to draw: its HTML parsed and styled by the
// HTML engine (litehtml) over the kit's fonts, pictures fetched through the web view's resource
// loader as the page asks for them (the page lays itself out again when one arrives), links found
// by where they are drawn. No script runs. Main loop only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Geometry.h"
#include "kit/ui/WebCanvas.h"
#include "kit/ui/WebResourceLoader.h"

namespace litehtml {
class document;
}

namespace kit {

class WebDocumentContainer;

class WebDocument {
public:
    struct Link {
        std::string address;  // absolute
        Rect frame;           // in the document
    };

    // picturesChanged runs when an arriving picture changed the layout.
    WebDocument(const std::string& html, const std::string& baseURL, std::shared_ptr<WebResourceLoader> loader,
                std::function<void()> picturesChanged);
    ~WebDocument();
    WebDocument(const WebDocument&) = delete;
    WebDocument& operator=(const WebDocument&) = delete;

    // Lays the page out for a viewport of that size; the height of the result may be larger.
    void layout(Size viewport);
    // Lays the page out again at the last viewport (after a picture came).
    void relayout();
    Size size() const;
    Size viewport() const { return _viewport; }

    // Draws what lies in the visible rect (document coordinates) onto the canvas.
    void draw(WebCanvas& canvas, const Rect& visible);

    // The link a tap at the point (document coordinates) follows, made absolute; empty when none.
    std::string linkAt(Point point);
    // Every link with an address, in document order.
    std::vector<Link> links() const;
    const std::string& title() const;
    // The page's text, as read top to bottom.
    std::string text() const;

    // The style every page starts from (the browser's defaults for HTML elements).
    static const char* defaultStyleSheet();

private:
    std::unique_ptr<WebDocumentContainer> _container;
    std::shared_ptr<litehtml::document> _document;
    Size _viewport;
};

}  // namespace kit
