#pragma once
// kit::WebResourceLoader: how a web view fetches what a page is made of: the page's HTML by its
// request, and pictures by address. The kit's network layer provides the one the application
// uses (kit::HttpWebResourceLoader); a web view without one shows only HTML texts it is given.
// Handlers run on the main loop.

#include <functional>
#include <string>

#include "kit/ui/Image.h"
#include "kit/ui/URLRequest.h"

namespace kit {

class WebResourceLoader {
public:
    // ok false with the reason in body when the page could not be had.
    using DocumentHandler = std::function<void(bool ok, const std::string& body)>;
    // A null image when the picture could not be had.
    using ImageHandler = std::function<void(const Image& image)>;

    // Only http and https addresses are ever fetched for a page.
    static bool isFetchable(const std::string& address) {
        return address.starts_with("http://") || address.starts_with("https://");
    }

    virtual ~WebResourceLoader() = default;
    virtual void loadDocument(const URLRequest& request, DocumentHandler handler) = 0;
    virtual void loadImage(const std::string& url, ImageHandler handler) = 0;
};

}  // namespace kit
