/*
 * Sends page loads through the URL connection and picture loads through the image downloader,
 * after checking each address with isFetchable.
 */
#include "kit/net/HttpWebResourceLoader.h"

#include "kit/foundation/RunLoop.h"
#include "kit/net/ImageDownloader.h"
#include "kit/net/URLConnection.h"

namespace kit {

void HttpWebResourceLoader::loadDocument(const URLRequest& request, DocumentHandler handler) {
    if (!isFetchable(request.url)) {
        // The refusal is posted to the main loop rather than called here, so the handler never
        // runs inside loadDocument itself.
        RunLoop::main().post([handler, url = request.url] { handler(false, "not fetched: " + url); });
        return;
    }
    URLConnection::sendAsynchronousRequest(request, [handler](const HttpResponse& response) {
        if (response.ok()) {
            handler(true, response.text());
        } else {
            handler(false, response.error);
        }
    });
}

void HttpWebResourceLoader::loadImage(const std::string& url, ImageHandler handler) {
    // An address that is not fetchable is dropped without a word: the image handler is never
    // called for it.
    if (!isFetchable(url)) return;
    // A null downloader given to the constructor falls back to the shared one, looked up on each
    // call.
    ImageDownloader& downloader = _downloader ? *_downloader : ImageDownloader::shared();
    downloader.loadImage(url, [handler](const Image& image, const std::string&) { handler(image); });
}

}  // namespace kit
