/*
 * Finds a picture by name in a fixed order: pictures held in memory, then an upload file under the
 * upload folder, then a drawing made from a "<stem>_<W>x<H>.png" name. Drawings are kept either as
 * one file per name in the folder set by keepGeneratedIn, written once and reopened afterwards, or
 * in the in-memory map, which stops taking drawings after kMaxKept entries. The mutex guards the
 * map and the upload folder; _folder, _isUsed and _captions are read without it. Etags come from
 * the byte length and a 32-bit hash of the bytes, except for kept files, whose PictureFile gives
 * one.
 */
#include "shopserver/PictureStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include <stb/stb_image_write.h>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/Log.h"
#include "shopserver/PictureDrawing.h"
#include "shopserver/PictureFile.h"

namespace shop {

namespace {

std::uint32_t hashOf(std::string_view text) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    // Unsigned arithmetic wraps modulo 2^32, which the multiply relies on; the same hash also
    // picks the colours of a plain drawing from its stem.
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// A validator that follows the bytes: their length and a hash of them.
std::string etagOf(std::string_view bytes) {
    char text[40];
    // Length in hex, then the hash as eight hex digits, in quotes: 10 bytes hashing to 0x1a2b give
    // a-00001a2b quoted; at most 2 + 16 + 1 + 8 characters plus the terminator, well within the
    // 40.
    std::snprintf(text, sizeof text, "\"%zx-%08x\"", bytes.size(), static_cast<unsigned>(hashOf(bytes)));
    return text;
}

// The write callback for stb: each chunk the encoder produces is appended to the std::string
// passed as context.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

bool PictureStore::keepGeneratedIn(std::string folder) {
    std::error_code error;
    // An empty folder skips both checks and switches to memory; errors land in `error` instead of
    // throwing, and only the second is_directory check decides success.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        // Owner-only permissions are set only on a folder made here, not on one that already
        // existed.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        kit::Log::print("shopserver: cannot make the picture folder ", folder, "; pictures stay in memory");
        // Returns before the assignment, so a failed call leaves _folder as it was.
        return false;
    }
    _folder = std::move(folder);
    return true;
}

std::optional<Picture> PictureStore::get(std::string_view name, bool open) {
    // Checked before any lookup, so no invalid name reaches a path on disk.
    if (!isValidName(name)) return std::nullopt;
    // Memory comes first: a picture given to put() or a drawing kept in memory hides an upload of
    // the same name.
    if (auto stored = fromMemory(name)) return stored;
    if (auto uploaded = loadUpload(name)) return uploaded;
    // The approval gates only drawing; stored pictures and uploads are served whatever it says.
    if (!mayDraw(name)) return std::nullopt;
    return _folder.empty() ? generatedInMemory(name) : generatedOnDisk(name, open);
}

bool PictureStore::mayDraw(std::string_view name) const { return !_isUsed || _isUsed(name); }

void PictureStore::put(std::string name, Picture picture) {
    // The etag is always recomputed from the bytes, replacing any the caller set.
    picture.etag = etagOf(picture.bytes);
    std::lock_guard lock(_mutex);
    // Replaces a picture of the same name; unlike drawings, put() is not held to kMaxKept.
    _pictures[std::move(name)] = std::move(picture);
}

std::optional<Picture> PictureStore::fromMemory(std::string_view name) {
    std::lock_guard lock(_mutex);
    auto found = _pictures.find(name);
    if (found == _pictures.end()) return std::nullopt;
    return found->second;
}

std::optional<Picture> PictureStore::generatedInMemory(std::string_view name) {
    // Drawn outside the lock, so two threads may draw the same name at once; emplace below keeps
    // whichever arrives first and never overwrites.
    std::optional<std::string> bytes = generate(name, _captions.get());
    if (!bytes) return std::nullopt;
    Picture picture{"image/png", std::move(*bytes), ""};
    picture.etag = etagOf(picture.bytes);
    std::lock_guard lock(_mutex);
    // Past kMaxKept the drawing is still returned but not kept, and it is drawn again on the next
    // request.
    if (_pictures.size() < kMaxKept) _pictures.emplace(std::string(name), picture);
    return picture;
}

// Drawn once: the file is written whole (atomically) the first time and read from then on; its
// validator comes from the file's length and time, so serving it never hashes the bytes.
std::optional<Picture> PictureStore::generatedOnDisk(std::string_view name, bool open) const {
    std::string path = fileFor(name);
    // No file opens yet: draw the picture and write it.
    std::shared_ptr<PictureFile> file = PictureFile::open(path);
    if (!file) {
        std::optional<std::string> bytes = generate(name, _captions.get());
        if (!bytes) return std::nullopt;
        if (!kit::AtomicFile::write(path, *bytes, 0600)) {
            kit::Log::print("shopserver: cannot keep the picture ", path);
            // When the write fails the drawing is still served, with a hash-based etag, and the
            // next request draws it again.
            return Picture{"image/png", *bytes, etagOf(*bytes)};
        }
        file = PictureFile::open(path);
        if (!file) return Picture{"image/png", *bytes, etagOf(*bytes)};
    }
    // Bytes stay empty; the caller sends from `file`.
    if (open) return Picture{"image/png", "", file->etag(), file};
    std::optional<std::string> bytes = file->readAll();
    // A file that opened but cannot be read gives nothing rather than a fresh drawing.
    if (!bytes) return std::nullopt;
    return Picture{"image/png", std::move(*bytes), file->etag()};
}

// Named by a digest of the picture's name: no request chooses a path on disk. The prefix marks the
// drawing's version, so pictures kept from an earlier drawing are drawn again.
std::string PictureStore::fileFor(std::string_view name) const {
    return _folder + "/" + kit::Digest::sha1Hex("drawn-4:" + std::string(name)) + ".png";
}

void PictureStore::setUploadFolder(std::string folder) {
    std::lock_guard lock(_mutex);
    _uploadFolder = std::move(folder);
}

std::string PictureStore::uploadFolder() {
    std::lock_guard lock(_mutex);
    return _uploadFolder;
}

// Owner-only, as everything of the data folder: a user's photos are not for other accounts of the
// machine.
bool PictureStore::save(std::string_view name, const std::string& bytes) {
    // The folder is copied under the lock, so the disk work runs without it.
    std::string folder = uploadFolder();
    if (folder.empty() || !isValidName(name)) return false;
    // A name may contain '/', making subfolders; isValidName's refusal of a leading '/' and of
    // ".." keeps the path below the folder.
    std::filesystem::path path = std::filesystem::path(folder) / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Only the picture's immediate folder is set to 0700.
    if (error || ::chmod(path.parent_path().c_str(), 0700) != 0) return false;
    return kit::AtomicFile::write(path.string(), bytes, 0600);
}

void PictureStore::remove(std::string_view name) {
    std::string folder = uploadFolder();
    if (folder.empty() || !isValidName(name)) return;
    std::error_code ignored;
    // Failures, including a file that is not there, are ignored.
    std::filesystem::remove(std::filesystem::path(folder) / name, ignored);
}

// Does not check the name itself; get() does so before calling it.
std::optional<Picture> PictureStore::loadUpload(std::string_view name) {
    std::string folder = uploadFolder();
    std::string extension = std::filesystem::path(name).extension().string();
    // The extension match is case-sensitive, so "a.JPG" is not served as an upload.
    if (folder.empty() || (extension != ".jpg" && extension != ".png")) return std::nullopt;
    std::ifstream in(std::filesystem::path(folder) / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Hashed on every call, since uploads are not held in memory.
    std::string etag = etagOf(bytes);
    return Picture{extension == ".png" ? "image/png" : "image/jpeg", std::move(bytes), etag};
}

bool PictureStore::isValidName(std::string_view name) {
    // Any "..", not only a whole path segment, is refused: "a..b.png" fails as well as "a/../b".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.' || c == '/';
    });
}

std::optional<std::string> PictureStore::generate(std::string_view name, const PictureCaptions* captions) {
    // The stem is greedy: in "a_1x2_30x40.png" the stem is "a_1x2" and the size 30 by 40.
    static const std::regex pattern(R"(^(.+)_([0-9]{1,4})x([0-9]{1,4})\.png$)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(name.begin(), name.end(), match, pattern)) return std::nullopt;
    // At most four digits each, so stoi cannot overflow; the largest is 9999.
    int width = std::stoi(match[2].str()), height = std::stoi(match[3].str());
    // Zero and sides past kMaxSide are refused: "logo_0x10.png" and "logo_4096x10.png" give
    // nothing.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    // A view into `name` itself, valid as long as the caller's name is; (.+) makes it at least one
    // character.
    std::string_view stem(&*match[1].first, static_cast<std::size_t>(match[1].length()));
    std::optional<PictureCaption> caption = captions ? captions->forStem(stem) : std::nullopt;
    // A stem the captions know is drawn with its caption; otherwise a plain drawing seeded by the
    // stem's hash, so different stems look different.
    std::vector<std::uint8_t> pixels = caption ? PictureDrawing::draw(*caption, width, height)
                                               : PictureDrawing::drawPlain(hashOf(stem), width, height);
    // Three bytes per pixel, RGB.
    return encodePng(width, height, 3, pixels.data());
}

std::optional<std::string> PictureStore::encodePng(int width, int height, int channels, const std::uint8_t* pixels) {
    std::string png;
    // Row stride is width times channels: rows are packed with no padding.
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, channels, pixels, width * channels)) {
        return std::nullopt;
    }
    return png;
}

}  // namespace shop
