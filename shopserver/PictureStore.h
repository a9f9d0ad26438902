#pragma once
// The pictures the server serves under /images/<name>. A name of the form "<stem>_<W>x<H>.png"
// is drawn on first request (a gradient and a few shapes coloured by the stem, so different
// names look different) and kept; other names are pictures stored with put(), or saved to the
// folder (uploads).
// Safe to use from any thread.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace shop {

struct Picture {
    std::string contentType;
    std::string bytes;
};

class PictureStore {
public:
    static constexpr int kMaxSide = 2048;

    std::optional<Picture> get(std::string_view name);
    void put(std::string name, Picture picture);
    // Pictures saved to disk (uploads) live below this folder, kept across restarts.
    void setFolder(std::string folder);
    // Writes the picture's bytes under the folder; false when it cannot.
    bool save(std::string_view name, const std::string& bytes);

    // Whether a name is acceptable at all: letters, digits, "-", "_", "." and "/" only, no "..".
    static bool isValidName(std::string_view name);
    // The PNG bytes of a generated picture, or nothing when the name has no valid size.
    static std::optional<std::string> generate(std::string_view name);

private:
    static constexpr std::size_t kMaxKept = 512;

    std::optional<Picture> load(std::string_view name);

    std::mutex _mutex;
    std::map<std::string, Picture, std::less<>> _pictures;
    std::string _folder;
};

}  // namespace shop
