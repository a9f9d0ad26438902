/*
 * Holds one process-wide Device, made on the first call to current() and filled with defaults by
 * reset. Screen size and scale setters accept only positive values. An orientation change posts a
 * notification through the default NotificationCenter. The advertising identifier falls back to
 * the installation identifier, cached together with the home path it was read under.
 */
#include "kit/ui/Device.h"

#include "kit/foundation/Config.h"
#include "kit/foundation/InstallationIdentifier.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/Value.h"

namespace kit {

Device::Device() { reset(); }

Device& Device::current() {
    static Device device;
    return device;
}

double Device::systemVersionNumber() const { return textread::leadingDouble(_systemVersion); }

const std::string& Device::advertisingIdentifier() const {
    if (!_advertisingIdentifier.empty()) return _advertisingIdentifier;
    std::string home = Paths::home();
    // The cached identifier is reloaded when none has been read yet or the home path changed, so a
    // test that switches home gets that home's identifier.
    if (_installationIdentifier.empty() || _installationHome != home) {
        _installationIdentifier = InstallationIdentifier::load();
        _installationHome = home;
    }
    return _installationIdentifier;
}

void Device::setScreenSize(Size size) {
    // A size with a non-positive side is ignored and the previous one is kept.
    if (size.width > 0 && size.height > 0) _screenSize = size;
}

void Device::setScale(double scale) {
    if (scale > 0) _scale = scale;
}

Rect Device::applicationFrame() const {
    // The height stops at zero for screens shorter than the status bar.
    return {0, statusBarHeight, _screenSize.width, std::max(0.0, _screenSize.height - statusBarHeight)};
}

void Device::setOrientation(int orientation) {
    // Setting the same orientation posts nothing.
    if (orientation == _orientation) return;
    _orientation = orientation;
    NotificationCenter::defaultCenter().post(OrientationDidChangeNotification);
}

void Device::reset() {
    _orientation = 1;
    _systemVersion = "9.3";
    _model = "iPhone";
    _name = "Kelvora Phone";
    _screenSize = screen47Inch;
    _scale = 2;
    _advertisingIdentifier.clear();
    // Without an override, hasCamera reads the config setting again; the cached installation
    // identifier is kept.
    _hasCamera.reset();
}

bool Device::hasCamera() const {
    if (_hasCamera) return *_hasCamera;
    // Any value other than "yes" reads as no camera.
    return Config::shared().get("device.camera") == "yes";
}

}  // namespace kit
