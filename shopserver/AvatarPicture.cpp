/*
 * Stores an uploaded avatar by passing it to StoredPicture with the folder "avatars".
 */
#include "shopserver/AvatarPicture.h"

#include "shopserver/StoredPicture.h"

namespace shop {

std::optional<std::string> AvatarPicture::store(Request& request, const UploadedFile* file) {
    return StoredPicture::store(request, file, "avatars");
}

}  // namespace shop
