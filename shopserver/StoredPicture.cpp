/*
 * Stores an uploaded picture under a random name in the given folder of the picture store and
 * returns its address below "images/".
 */
#include "shopserver/StoredPicture.h"

#include <openssl/rand.h>

#include "kit/foundation/Digest.h"
#include "shopserver/PictureStore.h"
#include "shopserver/Request.h"
#include "shopserver/UploadedPicture.h"

namespace shop {

std::optional<std::string> StoredPicture::store(Request& request, const UploadedFile* file, const std::string& folder) {
    if (!file) return std::nullopt;
    std::optional<std::string> extension = UploadedPicture::extensionOf(file->data);
    // The extension comes from the file's bytes, not from the name the client gave.
    if (!extension) return std::nullopt;
    kit::Bytes random(12);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return std::nullopt;
    std::string name = folder + "/" + kit::Digest::hex(random) + "." + *extension;
    if (!request.pictures().save(name, file->data)) return std::nullopt;
    return "images/" + name;
}

}  // namespace shop
