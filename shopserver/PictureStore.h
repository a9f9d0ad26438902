#pragma once
// The pictures the server serves under /images/<name>. A name of the form "<stem>_<W>x<H>.png"
// is drawn on first request (what the stem stands for, its name and kind on its category's
// colour, when the captions know it; else a gradient and a few shapes coloured by the stem, so
// different names look different) and kept: in a folder when the store has one (written once, read from
// disk by every later request and every later run), else in memory. Other names are pictures
// stored with put(), or uploads saved to their own folder. Every picture carries a validator
// (etag) that changes when its bytes do. Safe to use from any thread.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shopserver/PictureCaptions.h"

namespace shop {

class PictureFile;

struct Picture {
    std::string contentType;
    std::string bytes;
    std::string etag;  // quoted, as the ETag header carries it; put() and get() fill it in
    // Asked for open (see get()): the file that holds the bytes, which are then left empty.
    std::shared_ptr<PictureFile> file = nullptr;
};

class PictureStore {
public:
    static constexpr int kMaxSide = 2048;

    // Generated pictures go to this folder (created owner-only when missing); empty: memory.
    // False, keeping them in memory, when the folder cannot be made.
    bool keepGeneratedIn(std::string folder);
    const std::string& folder() const { return _folder; }

    // Generated pictures are drawn only for names this approves (unset: any well-formed name), so
    // that requests for made-up names neither draw nor keep a picture each.
    void drawOnly(std::function<bool(std::string_view name)> isUsed) { _isUsed = std::move(isUsed); }
    // With `open`, a picture kept in the folder comes as its open file, unread, to be sent from it.
    std::optional<Picture> get(std::string_view name, bool open = false);
    void put(std::string name, Picture picture);
    // Pictures saved to disk (uploads) live below this folder, kept across restarts.
    void setUploadFolder(std::string folder);
    // Writes the picture's bytes under the folder, owner-only; false when it cannot.
    bool save(std::string_view name, const std::string& bytes);
    // Removes a saved picture (one whose record was refused after all).
    void remove(std::string_view name);

    // What the seed's pictures show; set before the store serves.
    void setCaptions(std::shared_ptr<const PictureCaptions> captions) { _captions = std::move(captions); }

    // Whether a name is acceptable at all: letters, digits, "-", "_", "." and "/" only, no "..".
    static bool isValidName(std::string_view name);
    // The PNG bytes of a generated picture, or nothing when the name has no valid size.
    static std::optional<std::string> generate(std::string_view name, const PictureCaptions* captions = nullptr);
    // PNG bytes of 8-bit pixels (1 channel grey, 3 RGB), rows packed; nothing when it cannot encode.
    static std::optional<std::string> encodePng(int width, int height, int channels, const std::uint8_t* pixels);

private:
    static constexpr std::size_t kMaxKept = 512;

    bool mayDraw(std::string_view name) const;
    std::optional<Picture> fromMemory(std::string_view name);
    std::optional<Picture> generatedOnDisk(std::string_view name, bool open) const;
    std::optional<Picture> generatedInMemory(std::string_view name);
    std::string fileFor(std::string_view name) const;
    std::optional<Picture> loadUpload(std::string_view name);
    std::string uploadFolder();

    std::string _folder;
    std::mutex _mutex;
    std::map<std::string, Picture, std::less<>> _pictures;
    std::string _uploadFolder;
    std::function<bool(std::string_view)> _isUsed;
    std::shared_ptr<const PictureCaptions> _captions;
};

}  // namespace shop
