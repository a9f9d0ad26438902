/*
 * Loads pictures from a memory cache, then a disk cache of one file per address, then the HTTP
 * client, in that order. All mutable state lives in a shared State. Callbacks that run later hold
 * only a weak pointer to it, so one that completes after the downloader is gone does nothing.
 * loadImage answers memory hits at once; otherwise it records the completion under its address in
 * inFlight, and only the first waiter starts the readDisk, fetch and storeFetched chain. finish
 * then caches the picture and calls every waiter. setImageWithURL numbers each view's load so that
 * only the newest one touches the view.
 */
#include "kit/net/ImageDownloader.h"

#include <filesystem>
#include <map>
#include <vector>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ImageMemoryCache.h"
#include "kit/ui/ImageView.h"

namespace kit {

namespace {

// Copies the bytes read from the file into Bytes for Image::decode.
Image decodeText(const std::string& bytes) { return Image::decode(Bytes(bytes.begin(), bytes.end())); }

Image readStored(const std::string& path) {
    auto bytes = AtomicFile::read(path);
    // When the read gives nothing, the result is a null image, which readDisk takes as the cue to
    // fetch.
    if (!bytes) return {};
    Image found = decodeText(*bytes);
    std::error_code ignored;
    if (found.isNull()) std::filesystem::remove(path, ignored);  // a damaged file is fetched again
    return found;
}

}  // namespace

struct ImageDownloader::State : std::enable_shared_from_this<State> {
    HttpClient* client = nullptr;
    std::string fixedFolder;  // empty: the images folder of the current home's caches
    ImageMemoryCache memory;
    std::map<std::string, std::vector<Completion>> inFlight;  // address -> waiters
    std::map<const ImageView*, std::uint64_t> pendingByView;   // view -> its current load
    // Load numbers start at 1 and only grow, so two loads never share a number and a view's entry
    // always names its latest load.
    std::uint64_t nextLoad = 1;

    // Read when a load starts, so that the shared downloader follows the home (tests change it).
    std::string folder() const { return fixedFolder.empty() ? Paths::caches() + "/images" : fixedFolder; }
    std::string fileFor(const std::string& url) const { return folder() + "/" + Digest::sha1Hex(url); }

    void readDisk(const std::string& url);
    void fetch(const std::string& url);
    void storeFetched(const std::string& url, const Bytes& body);
    void finish(const std::string& url, const Image& image, const std::string& error);
};

// Disk first, on a background thread; the network when the file is missing or does not decode.
void ImageDownloader::State::readDisk(const std::string& url) {
    std::weak_ptr<State> weak = weak_from_this();
    auto path = fileFor(url);
    // found is shared by the two lambdas: the first fills it and the second reads it.
    auto found = std::make_shared<Image>();
    RunLoop::main().background(
        [path, found] { *found = readStored(path); },
        [weak, url, found] {
            auto state = weak.lock();
            // The downloader was destroyed meanwhile, so the waiters are dropped without being
            // called.
            if (!state) return;
            if (found->isNull()) {
                // A null image here means no usable file, so the network is tried next.
                state->fetch(url);
            } else {
                state->finish(url, *found, "");
            }
        });
}

void ImageDownloader::State::fetch(const std::string& url) {
    std::weak_ptr<State> weak = weak_from_this();
    client->send(HttpRequest::get(url), [weak, url](const HttpResponse& response) {
        auto state = weak.lock();
        if (!state) return;
        if (!response.ok()) {
            // A transport failure finishes every waiter with a null image and the client's error
            // text, and nothing is written to disk.
            state->finish(url, {}, response.error);
            return;
        }
        state->storeFetched(url, response.body);
    });
}

// Decodes off the main loop; only bytes that decode are written to the disk cache. The folder is
// made here, on the main loop: a write that finishes after its folder was removed writes nothing.
void ImageDownloader::State::storeFetched(const std::string& url, const Bytes& body) {
    std::weak_ptr<State> weak = weak_from_this();
    auto path = fileFor(url);
    Paths::makeFolder(folder());
    // The body arrives by reference, so it is copied into a buffer the background lambda shares.
    auto bytes = std::make_shared<Bytes>(body);
    auto decoded = std::make_shared<Image>();
    RunLoop::main().background(
        [path, bytes, decoded] {
            *decoded = Image::decode(*bytes);
            if (decoded->isNull()) return;
            AtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        },
        [weak, url, decoded] {
            auto state = weak.lock();
            if (!state) return;
            // A body that does not decode still finishes every waiter, with a null image and an
            // error naming the address.
            state->finish(url, *decoded, decoded->isNull() ? "The data at " + url + " is not an image" : "");
        });
}

void ImageDownloader::State::finish(const std::string& url, const Image& image, const std::string& error) {
    // Only real pictures go into memory. A failure is not cached, so the next load of the address
    // tries again.
    if (!image.isNull()) memory.put(url, image);
    auto found = inFlight.find(url);
    if (found == inFlight.end()) return;
    // The waiters are moved out and the entry erased before any is called. A completion that loads
    // the same address again then starts a fresh load instead of joining this finished one.
    std::vector<Completion> waiters = std::move(found->second);
    inFlight.erase(found);
    for (auto& waiter : waiters) {
        if (waiter) waiter(image, error);
    }
}

ImageDownloader& ImageDownloader::shared() {
    // Never destroyed: picture views still alive when the program ends (held by statics, or torn
    // down after an early exit) cancel their loads in it.
    static ImageDownloader* downloader = new ImageDownloader();
    return *downloader;
}

ImageDownloader::ImageDownloader(HttpClient& client, std::string cacheFolder) : _state(std::make_shared<State>()) {
    _state->client = &client;
    _state->fixedFolder = std::move(cacheFolder);
}

// Uses the shared HTTP client and no fixed folder, so the per-home images folder applies.
ImageDownloader::ImageDownloader() : ImageDownloader(HttpClient::shared()) {}

ImageDownloader::~ImageDownloader() = default;

void ImageDownloader::loadImage(const std::string& url, Completion completion) {
    // An empty address fails on a later turn of the main loop, never inside this call.
    if (url.empty()) {
        RunLoop::main().post([completion] {
            if (completion) completion({}, "No image address");
        });
        return;
    }
    // A memory hit answers synchronously, before loadImage returns.
    Image cached = _state->memory.get(url);
    if (!cached.isNull()) {
        if (completion) completion(cached, "");
        return;
    }
    auto& waiters = _state->inFlight[url];
    waiters.push_back(std::move(completion));
    // Only the first waiter starts a disk read. For example, three calls for one address before it
    // finishes give one read and at most one fetch, then three completions in call order.
    if (waiters.size() == 1) _state->readDisk(url);
}

void ImageDownloader::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                                      const Image& placeholder, Completion completion) {
    if (!view) return;
    view->setImage(placeholder);
    // The raw pointer serves only as a map key; the view itself is reached through weakView.
    const ImageView* key = view.get();
    std::uint64_t load = _state->nextLoad++;
    // Overwriting the view's entry is what replaces an older load: the older callback will find a
    // different number and return.
    _state->pendingByView[key] = load;
    std::weak_ptr<State> weakState = _state;
    std::weak_ptr<ImageView> weakView = view;
    loadImage(url, [weakState, weakView, key, load, completion](const Image& image, const std::string& error) {
        auto state = weakState.lock();
        if (!state) return;
        // For example, loads 5 and then 6 into one view: when 5 finishes the entry holds 6, so 5
        // leaves the view and its completion alone.
        auto pending = state->pendingByView.find(key);
        if (pending == state->pendingByView.end() || pending->second != load) return;  // replaced
        // The entry is erased before the view is touched, so a completion that starts a new load
        // on the same view keeps the new entry.
        state->pendingByView.erase(pending);
        auto shownIn = weakView.lock();
        // A view destroyed meanwhile gets nothing, and its completion is not called either.
        if (!shownIn) return;
        // A failed load leaves the placeholder in place, but the completion still runs with the
        // error.
        if (!image.isNull()) shownIn->setImage(image);
        if (completion) completion(image, error);
    });
}

// Only the bookkeeping is dropped; the load itself goes on and still fills the caches and answers
// other waiters.
void ImageDownloader::cancelLoad(const ImageView* view) { _state->pendingByView.erase(view); }

Image ImageDownloader::imageFromDisk(const std::string& url) {
    if (url.empty()) return {};
    Image found = readStored(_state->fileFor(url));
    // A disk hit also goes into memory, so the next loadImage of the address answers at once.
    if (!found.isNull()) _state->memory.put(url, found);
    return found;
}

std::string ImageDownloader::cacheFolder() const { return _state->folder(); }

std::string ImageDownloader::cacheFileFor(const std::string& url) const { return _state->fileFor(url); }

ImageMemoryCache& ImageDownloader::memoryCache() { return _state->memory; }

void ImageDownloader::clearMemory() { _state->memory.clear(); }

void ImageDownloader::clearDisk() {
    std::error_code ignored;
    // Errors such as a missing folder are ignored, and the memory cache is left as it is.
    std::filesystem::remove_all(_state->folder(), ignored);
}

}  // namespace kit
