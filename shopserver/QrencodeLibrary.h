#pragma once
// QrencodeLibrary: the two functions of libqrencode the share page's QR code calls. The library is
// loaded the first time a code is drawn, not linked, so that a launch of the application (which
// starts this server) does not map it.

#include <memory>
#include <string>

#include <qrencode.h>

#include "kit/foundation/SharedLibrary.h"

namespace shop {

class QrencodeLibrary {
public:
    // The loaded functions, or null with the reason when the library or a function is missing.
    static const QrencodeLibrary* shared(std::string& error) { return kit::loadOnce<QrencodeLibrary>(error); }

    decltype(&::QRcode_encodeString8bit) QRcode_encodeString8bit = nullptr;
    decltype(&::QRcode_free) QRcode_free = nullptr;

private:
    friend const QrencodeLibrary* kit::loadOnce<QrencodeLibrary>(std::string& error);
    QrencodeLibrary() = default;
    bool load(std::string& error);

    std::unique_ptr<kit::SharedLibrary> _library;
};

}  // namespace shop
