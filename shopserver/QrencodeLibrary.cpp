#include "shopserver/QrencodeLibrary.h"

namespace shop {

namespace {
// The major version of the library's interface that qrencode.h describes.
constexpr const char* kSoname = "libqrencode.so.4";
}  // namespace

bool QrencodeLibrary::load(std::string& error) {
    return kit::openAndFind(_library, kSoname, error, [this](kit::SharedLibrary& library) {
        return library.find("QRcode_encodeString8bit", QRcode_encodeString8bit) &&
               library.find("QRcode_free", QRcode_free);
    });
}

}  // namespace shop
