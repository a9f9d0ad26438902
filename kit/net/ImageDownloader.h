#pragma once
// kit::ImageDownloader: pictures by address for image views. A picture is looked up in a memory
// cache (answered at once), then in a disk cache under Paths::caches() whose files are named by
// the SHA-1 (hex) of the full address, then fetched with the HTTP client; every answer arrives on
// the main loop. Loads of one address in flight at the same time share one fetch. An image view
// has at most one pending load: a newer load into the same view replaces the older one, whose
// picture and completion are then dropped. Main loop only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "kit/ui/Image.h"

namespace kit {

class HttpClient;
class ImageMemoryCache;
class ImageView;

class ImageDownloader {
public:
    // image is null on failure, with the error text.
    using Completion = std::function<void(const Image& image, const std::string& error)>;

    static ImageDownloader& shared();

    // cacheFolder empty: Paths::caches()/images of the home current when each load starts.
    explicit ImageDownloader(HttpClient& client, std::string cacheFolder = "");
    ImageDownloader();
    ~ImageDownloader();
    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;

    // Shows the placeholder at once (a null placeholder clears the view), then the picture when it
    // arrives; a failed load leaves the placeholder. completion runs after the view was updated.
    void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                         const Image& placeholder = {}, Completion completion = {});
    // Forgets the view's pending load: it will not touch the view.
    void cancelLoad(const ImageView* view);
    // The picture alone; completion runs at once on a memory-cache hit, else later on the main loop.
    void loadImage(const std::string& url, Completion completion);

    // The picture stored in the disk cache for the address, read and decoded on the calling
    // thread; null when there is none (a stored file that does not decode is removed).
    Image imageFromDisk(const std::string& url);

    std::string cacheFolder() const;
    std::string cacheFileFor(const std::string& url) const;
    ImageMemoryCache& memoryCache();
    void clearMemory();
    void clearDisk();

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace kit
