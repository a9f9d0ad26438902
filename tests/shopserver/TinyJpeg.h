#pragma once
// A small JPEG, as the application's screens encode their pictures, for upload tests.

#include <string>
#include <vector>

#include <stb/stb_image_write.h>

namespace shoptest {

inline std::string tinyJpeg() {
    static const std::string jpeg = [] {
        std::vector<unsigned char> pixels(8 * 8 * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
        std::string out;
        stbi_write_jpg_to_func([](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        }, &out, 8, 8, 3, pixels.data(), 80);
        return out;
    }();
    return jpeg;
}

}  // namespace shoptest
