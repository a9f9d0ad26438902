#pragma once
// kit::Device: the phone the application runs on. Everything is settable so that tests can stand
// for any supported phone: the system version text, the model, the screen size and scale.

#include <optional>
#include <string>

#include "kit/ui/Geometry.h"

namespace kit {

class Device {
public:
    // The supported screen sizes, in points.
    static constexpr Size screen35Inch{320, 480};
    static constexpr Size screen4Inch{320, 568};
    static constexpr Size screen47Inch{375, 667};
    static constexpr Size screen55Inch{414, 736};
    static constexpr double statusBarHeight = 20;

    static Device& current();

    const std::string& systemVersion() const { return _systemVersion; }
    void setSystemVersion(std::string version) { _systemVersion = std::move(version); }
    // The version read as the platform reads a text as a floating-point number ("8.1.2" -> 8.1).
    double systemVersionNumber() const;

    const std::string& model() const { return _model; }
    void setModel(std::string model) { _model = std::move(model); }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    // The identifier of this installation (kit::InstallationIdentifier of the current home),
    // standing for the advertising identifier; tests may set one instead.
    const std::string& advertisingIdentifier() const;
    void setAdvertisingIdentifier(std::string identifier) { _advertisingIdentifier = std::move(identifier); }

    Size screenSize() const { return _screenSize; }
    void setScreenSize(Size size);
    double scale() const { return _scale; }
    void setScale(double scale);

    Rect screenBounds() const { return {{0, 0}, _screenSize}; }
    // Whether the device has a camera: the setting device.camera ("yes"), unless set here.
    bool hasCamera() const;
    void setHasCamera(bool hasCamera) { _hasCamera = hasCamera; }
    // The screen less the status bar at the top.
    Rect applicationFrame() const;

    // How the phone is held: 0 unknown, 1 portrait, 2 upside down, 3 landscape left, 4 landscape
    // right, 5 face up, 6 face down. A change posts OrientationDidChangeNotification.
    static constexpr const char* OrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";
    int orientation() const { return _orientation; }
    void setOrientation(int orientation);

    void reset();  // back to the defaults (between tests)

private:
    Device();
    std::optional<bool> _hasCamera;
    std::string _systemVersion;
    std::string _model;
    std::string _name;
    std::string _advertisingIdentifier;  // set by a test
    mutable std::string _installationIdentifier;
    mutable std::string _installationHome;  // the home _installationIdentifier was read from
    Size _screenSize;
    double _scale = 2;
    int _orientation = 1;
};

}  // namespace kit
