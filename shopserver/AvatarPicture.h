#pragma once
// AvatarPicture: an uploaded avatar kept on disk under the data folder and served under /images.

#include <optional>
#include <string>

namespace shop {

class Request;
struct UploadedFile;

class AvatarPicture {
public:
    // The stored picture's path ("images/avatars/<random>.jpg"), or nothing when there is no file
    // or its bytes are not a picture that decodes.
    static std::optional<std::string> store(Request& request, const UploadedFile* file);
};

}  // namespace shop
