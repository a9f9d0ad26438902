#pragma once
// Utility: helpers every screen shares: the standard alert, the login presentation, the main
// window, the network probe, the SMS countdown, text measuring, grouping by initial letter, the
// start images and smaller date, text and device helpers. Class operations only.

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"

namespace kit {
class Button;
class Color;
class TabBarController;
class View;
class Window;
}  // namespace kit

namespace kelvora {

class Utility {
public:
    // The standard alert: "温馨提示", the message, one button "确定".
    static void topAlertView(const std::string& message);
    // An alert without title and the one button "确定" (status 404).
    static void untitledAlertView(const std::string& message);
    // LoginFlag is in the user defaults and is "YES".
    static bool isLoggedIn();
    // Presents the storyboard scene "UserVC" from the main window's root screen.
    static void showLogin();
    static std::shared_ptr<kit::Window> mainWindow();
    // A blocking probe (10 s) of the setting network.probe, else of the shop endpoint's host: YES
    // when any response came back. The answer becomes the reachability monitor's state.
    static bool networkDetection();
    // The SMS-code countdown on a button: "59后重新获取" ... "01后重新获取", then "重新获取".
    // The returned timer ends it early (its owner invalidates it when the button's screen goes).
    static kit::Timer startTime(const std::shared_ptr<kit::Button>& button);

    static kit::Size getTextString(const std::string* text, const kit::Font& font, float frameWidth,
                                   const kit::AttributedString* attributedString = nullptr);
    static kit::AttributedString getAttributedString(const std::string* text, const kit::Font& font,
                                                     double characterSpacing, double linesSpacing);
    // Groups dictionaries under "A" to "Z" by the initial letter of their value for the key.
    static kit::Value sortArray(const kit::Value& array, const std::string& key);
    static kit::Image getStartPageImage(const std::string& name);
    static kit::Image imageWithColor(const kit::Color& color, double height);

    static bool isMobileNumber(const std::string& text);
    static std::string currentTime(double secondsSince1970);
    static std::string changeTime(const std::string& seconds, const std::string& format);
    static std::string md5(const std::string& text);
    // The network the reachability monitor last saw ("wifi", "4g", "无网络"; "" before it knows);
    // never probes.
    static std::string getNetWorkStates();
    // The time since then in whole calendar years, else months, else days ("" under a day).
    static std::string compareTime(long long secondsSince1970);
    static std::string compareTime(long long secondsSince1970, double now);
    static std::string getAstroWithTime(const std::string& yyyymmdd);
    static std::string changeDataStr(const std::string& yyyymmdd);
    static void setBadgeValue(const std::string& value, int tabIndex,
                              const std::shared_ptr<kit::TabBarController>& tabBarController);
    static void adjustViewCoordinate(const std::vector<std::shared_ptr<kit::View>>& views);
    static std::string getCurrentDeviceModel();
    static std::string machineModelName(const std::string& machine);
    static std::string getDeviceIDFA();
    static std::string encodeToPercentEscapeString(const std::string& text);
    static void showImageListToSourceDic(const kit::Value& sourceDic, int selectIndex);
    static bool isPureInt(const std::string& text);
    // Opens the application's page in the store (setting app.store.url); the enterprise
    // manifest install is not offered.
    static void gotoupdateapp(const std::string& manifestAddress);
};

}  // namespace kelvora
