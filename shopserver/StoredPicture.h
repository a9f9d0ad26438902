#pragma once
// StoredPicture: a picture a client uploaded, kept on disk under the data folder and served under
// /images: the avatar, the photos of a goods comment.

#include <optional>
#include <string>

namespace shop {

class Request;
struct UploadedFile;

class StoredPicture {
public:
    // The stored picture's path ("images/<folder>/<random>.jpg"), or nothing when there is no
    // file or its bytes are not a picture that decodes.
    static std::optional<std::string> store(Request& request, const UploadedFile* file, const std::string& folder);
};

}  // namespace shop
