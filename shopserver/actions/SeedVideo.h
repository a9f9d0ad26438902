#pragma once
// The short videos of the seed catalogue, made by the server itself the first time each is asked
// for: an MP4 file (MPEG-4 Visual, no sound) of a few seconds whose picture moves from frame
// to frame, coloured by the video's name so that different videos look different. Made with
// FFmpeg's encoder and muxer, kept in memory afterwards. Safe to use from any thread.

#include <optional>
#include <string>
#include <string_view>

namespace shop {

class SeedVideo {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    static constexpr int kFramesPerSecond = 10;
    static constexpr int kSeconds = 10;

    // "video-1" and the like: letters, digits and "-" only, at most 40 of them.
    static bool isValidName(std::string_view name);
    // The MP4 bytes of the named video; nothing for an invalid name or when encoding failed.
    static std::optional<std::string> bytes(std::string_view name);

private:
    static std::optional<std::string> encode(std::string_view name);
};

}  // namespace shop
