#include "shopserver/QrencodeLibrary.h"

namespace shop {

namespace {
// The major version of the library's interface that qrencode.h describes.
constexpr const char* kSoname = "libqrencode.so.4";
}  // namespace

bool QrencodeLibrary::load(std::string& error) {
    _library = std::make_unique<kit::SharedLibrary>(kSoname);
    if (!_library->isOpen() || !_library->find("QRcode_encodeString8bit", QRcode_encodeString8bit) ||
        !_library->find("QRcode_free", QRcode_free)) {
        error = _library->error();
        return false;
    }
    return true;
}

}  // namespace shop
