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

    // A stable identifier of this installation, standing for the advertising identifier.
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

    void reset();  // back to the defaults (between tests)

private:
    Device();
    std::optional<bool> _hasCamera;
    std::string _systemVersion;
    std::string _model;
    std::string _name;
    mutable std::string _advertisingIdentifier;
    Size _screenSize;
    double _scale = 2;
};

}  // namespace kit
