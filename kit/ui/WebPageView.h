#pragma once
// kit::WebPageView: the laid-out page inside a web view's scroll view, as large as the page.
// The renderer draws its document; a tap on it asks the document for the link under the finger.

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/View.h"
#include "kit/ui/WebDocument.h"

namespace kit {

class WebPageView : public View {
public:
    explicit WebPageView(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "WebPageView"; }

    const std::shared_ptr<WebDocument>& document() const { return _document; }
    void setDocument(std::shared_ptr<WebDocument> document) { _document = std::move(document); }

    // What follows a tapped link (the web view's navigation).
    void setLinkHandler(std::function<void(const std::string&)> handler) { _linkHandler = std::move(handler); }
    // A tap at the point of this view: follows the link there, if any; true when there was one.
    bool tapAt(Point point);

    std::string displayedText() const override;

private:
    std::shared_ptr<WebDocument> _document;
    std::function<void(const std::string&)> _linkHandler;
};

}  // namespace kit
