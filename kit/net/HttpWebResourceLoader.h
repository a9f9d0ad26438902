#pragma once
// kit::HttpWebResourceLoader: web pages and their pictures over HTTP. A page is fetched through
// the URL connection (so it honours its request's cache policy and the shared URL cache); a
// picture through the image downloader (memory and disk cache). Only http and https addresses
// are fetched.

#include "kit/ui/WebResourceLoader.h"

namespace kit {

class ImageDownloader;

class HttpWebResourceLoader : public WebResourceLoader {
public:
    // downloader null: the shared image downloader.
    explicit HttpWebResourceLoader(ImageDownloader* downloader = nullptr) : _downloader(downloader) {}

    void loadDocument(const URLRequest& request, DocumentHandler handler) override;
    void loadImage(const std::string& url, ImageHandler handler) override;

private:
    ImageDownloader* _downloader;
};

}  // namespace kit
