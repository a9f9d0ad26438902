/*
 * Carries out the shared helpers: alerts, login presentation, the network probe, the SMS
 * countdown, text measuring, letter grouping and small date, text and device conversions. Most are
 * stateless wrappers over kit calls. The reachability monitor is a process-wide object:
 * networkDetection sets its probe and runs it, and getNetWorkStates only reads the status it left.
 * The lookup tables are statics built on first use. The anonymous-namespace helpers feed sortArray
 * (the first UTF-16 unit) and getAstroWithTime (month and day).
 */
#include "core/Utility.h"

#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <tuple>

#include "core/InitialLetter.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/net/Reachability.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/services/PhotoBrowser.h"
#include "kit/ui/Device.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TabBarItem.h"
#include "kit/ui/TextMeasure.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace kelvora {

namespace {

const char* const kAlertTitle = "温馨提示";
const char* const kAlertButton = "确定";
// The probe timeout networkDetection gives the reachability monitor, in seconds.
constexpr double kProbeTimeoutSeconds = 10;

void showAlert(std::optional<std::string> title, const std::string& message) {
    kit::make<kit::AlertView>(std::move(title), message, nullptr, std::string(kAlertButton))->show();
}

// Characters 5 and 6 and 7 and 8 of a yyyyMMdd text; false when it is too short.
bool monthAndDay(const std::string& text, int& month, int& day) {
    if (text.size() < 8) return false;
    month = kit::Value(text.substr(4, 2)).intValue();
    day = kit::Value(text.substr(6, 2)).intValue();
    return true;
}

// The first UTF-16 code unit of a UTF-8 text (a high surrogate for characters beyond U+FFFF).
char16_t firstUtf16Unit(const std::string& text) {
    // Bytes past the end read as 0, so a truncated sequence decodes with zero continuation bits,
    // and an empty text yields 0.
    auto byte = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    unsigned lead = byte(0);
    char32_t point = lead;
    if (lead >= 0xF0) {
        point = ((lead & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
    } else if (lead >= 0xE0) {
        point = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    } else if (lead >= 0xC0) {
        point = ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    }
    // Only the high surrogate is kept. For example, U+1F600 gives 0x1F600 - 0x10000 = 0xF600,
    // shifted right by 10 is 0x3D, so the result is 0xD83D.
    if (point > 0xFFFF) return static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
    return static_cast<char16_t>(point);
}

}  // namespace

void Utility::topAlertView(const std::string& message) { showAlert(kAlertTitle, message); }

void Utility::untitledAlertView(const std::string& message) { showAlert(std::nullopt, message); }

std::shared_ptr<kit::Window> Utility::mainWindow() { return kit::Window::keyWindow(); }

bool Utility::isLoggedIn() { return kit::UserDefaults::standard().stringForKey("LoginFlag") == "YES"; }

void Utility::showLogin() {
    auto window = mainWindow();
    // With no key window or no root controller there is nothing to present from, so it returns
    // quietly.
    if (!window || !window->rootViewController()) return;
    auto login = kit::Storyboard::main()->instantiate("UserVC");
    if (!login) {
        kit::Log::write("showLogin: no scene UserVC");
        return;
    }
    window->rootViewController()->presentViewController(login, true);
}

bool Utility::networkDetection() {
    auto& monitor = kit::Reachability::shared();
    // The address and timeout are set before checkNow so that this probe uses them.
    monitor.setProbeAddress(ZTNetRequest::endpointHost());  // the setting network.probe comes first
    monitor.setProbeTimeout(kProbeTimeoutSeconds);
    monitor.checkNow();
    return monitor.isReachable();
}

kit::Timer Utility::startTime(const std::shared_ptr<kit::Button>& button) {
    // The counter lives on the heap, shared by every tick of the repeating closure, which changes
    // it across calls.
    auto remaining = std::make_shared<int>(59);
    // The timer holds only a weak reference, so a button whose screen has gone is not kept alive;
    // ticks still count down and end the timer.
    std::weak_ptr<kit::Button> weakButton = button;
    auto tick = [remaining, weakButton](kit::Timer& timer) {
        auto target = weakButton.lock();
        if (*remaining <= 0) {
            timer.invalidate();
            if (target) {
                target->setTitle("重新获取");
                target->setUserInteractionEnabled(true);
            }
            return;
        }
        char digits[8];
        // "%.2d" pads to two digits, so 5 shows as "05". remaining never exceeds 59, so the modulo
        // leaves it unchanged.
        std::snprintf(digits, sizeof digits, "%.2d", *remaining % 60);
        kit::Log::write(std::string("____") + digits);
        if (target) {
            target->setTitle(std::string(digits) + "后重新获取");
            target->setUserInteractionEnabled(false);
        }
        --*remaining;
    };
    // This repeats every second. Ticks show 59 down to 1, and the tick that finds 0 invalidates
    // it, 59 seconds after the first.
    kit::Timer timer = kit::RunLoop::main().schedule(1.0, true, tick);
    // Firing at once puts "59后重新获取" on the button without waiting the first second.
    timer.fire();
    return timer;
}

kit::Size Utility::getTextString(const std::string* text, const kit::Font& font, float frameWidth,
                                 const kit::AttributedString* attributedString) {
    if (!text) return {};
    // An empty text still occupies one line of its font, as the platform measures it.
    if (text->empty() && !attributedString) return kit::Size{0, font.lineHeight()};
    // A width of FLT_MAX or more is passed on as 0.
    double width = frameWidth >= std::numeric_limits<float>::max() ? 0 : frameWidth;
    if (attributedString) {
        kit::TextBox box;
        box.width = width;
        return kit::TextMeasure::size(*attributedString, box);
    }
    return kit::TextMeasure::size(*text, font, width);
}

kit::AttributedString Utility::getAttributedString(const std::string* text, const kit::Font& font,
                                                   double characterSpacing, double linesSpacing) {
    if (!text) return {};
    kit::AttributedString out(*text, font);
    if (characterSpacing != 0) {
        // The kern is stored as a signed byte: whole points from -128 to 127, wrapping beyond.
        auto kern = static_cast<signed char>(static_cast<long long>(characterSpacing));
        out.addKern(kern, out.wholeRange());
    }
    if (linesSpacing != 0) out.setLineSpacing(linesSpacing);
    return out;
}

kit::Value Utility::sortArray(const kit::Value& array, const std::string& key) {
    kit::Value groups = kit::Value::dictionary();
    // All 26 upper-case keys exist even when no element falls under them.
    for (char letter = 'A'; letter <= 'Z'; ++letter) groups.set(std::string(1, letter), kit::Value::array());
    for (const kit::Value& element : array.items()) {
        const kit::Value name = element[key];
        // Elements whose value for the key is missing, not text, or empty are dropped.
        if (!name.isText() || name.text().empty()) continue;
        signed char letter = initialLetterForCharacter(firstUtf16Unit(name.text()));
        // Lower-case initials are folded, so "b" and "B" land in the same group. Anything still
        // outside A to Z is dropped.
        if (letter >= 'a' && letter <= 'z') letter = static_cast<signed char>(letter - 'a' + 'A');
        if (letter < 'A' || letter > 'Z') continue;
        groups[std::string(1, static_cast<char>(letter))].append(element);
    }
    return groups;
}

kit::Image Utility::getStartPageImage(const std::string& name) {
    bool small = kit::Screen::main().bounds().height() <= 480;
    // For example, "start" on a screen 480 points high or less loads "start640x960".
    return kit::Image::named(name + (small ? "640x960" : "640x1136"));
}

kit::Image Utility::imageWithColor(const kit::Color& color, double height) {
    // The image is 1 point wide and height points tall, at scale 1.
    return kit::Image::withColor(color, kit::Size{1, height}, 1);
}

bool Utility::isMobileNumber(const std::string& text) {
    // regex_match needs the whole text to match, so it must be exactly 11 ASCII digits, with no
    // sign, spaces or country prefix.
    static const std::regex pattern("[0-9]{11}");
    return std::regex_match(text, pattern);
}

std::string Utility::currentTime(double secondsSince1970) {
    // The fraction is cut toward zero, then the value is narrowed to int.
    return std::to_string(static_cast<int>(static_cast<long long>(secondsSince1970)));
}

std::string Utility::changeTime(const std::string& seconds, const std::string& format) {
    // Only the integer part of the text is used as seconds.
    return kit::Date::format(static_cast<double>(kit::Value(seconds).integerValue()), format);
}

std::string Utility::md5(const std::string& text) {
    std::string hex = kit::Digest::md5Hex(text);
    // The digest comes back in upper-case hex.
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::string Utility::getNetWorkStates() {
    // What the status bar would show: the monitor's last answer, read without probing.
    switch (kit::Reachability::shared().status()) {
    case kit::Reachability::Status::ReachableViaWiFi: return "wifi";
    case kit::Reachability::Status::ReachableViaWWAN: return "4g";
    case kit::Reachability::Status::NotReachable: return "无网络";
    case kit::Reachability::Status::NotDetermined: return "";
    }
    // This is reached only for a status outside the four named ones.
    return "";
}

std::string Utility::compareTime(long long secondsSince1970) { return compareTime(secondsSince1970, kit::Date::now()); }

// Whole calendar months: a month is complete only once the day and the time of day are reached.
std::string Utility::compareTime(long long secondsSince1970, double now) {
    double then = static_cast<double>(secondsSince1970);
    kit::DateComponents from = kit::Date::components(then);
    kit::DateComponents to = kit::Date::components(now);
    // For example, then is day 31 at noon of one month and now is day 28 at 13:00 of the next. The
    // month difference is 1, but (28,13,..) < (31,12,..) drops it to 0. The result is then days:
    // 28 full days of 86400 s, so "28天".
    long months = (to.year - from.year) * 12L + (to.month - from.month);
    auto restOfMonth = [](const kit::DateComponents& c) { return std::tie(c.day, c.hour, c.minute, c.second); };
    if (restOfMonth(to) < restOfMonth(from)) --months;
    // A then in the future gives negative months and days, so every test fails and "" is returned.
    long years = months / 12;
    if (years >= 1) return std::to_string(years) + "年";
    if (months >= 1) return std::to_string(months) + "个月";
    long days = static_cast<long>((now - then) / 86400);
    if (days >= 1) return std::to_string(days) + "天";
    return "";
}

std::string Utility::getAstroWithTime(const std::string& yyyymmdd) {
    int month = 0, day = 0;
    // Text shorter than 8 characters, or a month or day out of range, gives the first error text.
    // The extra "!" marks tell the later checks apart.
    if (!monthAndDay(yyyymmdd, month, day) || month < 1 || month > 12 || day < 1 || day > 31) {
        return "错误日期格式!";
    }
    // February allows day 29 whatever the year.
    if (month == 2 && day > 29) return "错误日期格式!!";
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) return "错误日期格式!!!";
    static const char* boundaries = "102123444543";
    static const char* const names[] = {"魔羯", "水瓶", "双鱼", "白羊", "金牛", "双子", "巨蟹",
                                        "狮子", "处女", "天秤", "天蝎", "射手", "魔羯"};
    // Each month's digit plus 19 is the first day that takes the next name. A digit 1, for
    // example, keeps day 19 at month - 1 and moves day 20 to month. names has 13 entries, so
    // December past its cutoff reaches the last one.
    int index = day < (boundaries[month - 1] - '0' + 19) ? month - 1 : month;
    return std::string(names[index]) + "座";
}

std::string Utility::changeDataStr(const std::string& yyyymmdd) {
    // Shorter text is returned unchanged. Characters after the eighth stay with the day part.
    if (yyyymmdd.size() < 8) return yyyymmdd;
    return yyyymmdd.substr(0, 4) + "年" + yyyymmdd.substr(4, 2) + "月" + yyyymmdd.substr(6) + "日";
}

void Utility::setBadgeValue(const std::string& value, int tabIndex,
                            const std::shared_ptr<kit::TabBarController>& tabBarController) {
    if (!tabBarController) return;
    auto controllers = tabBarController->viewControllers();
    // A missing controller or an index outside the tabs does nothing.
    if (tabIndex < 0 || static_cast<std::size_t>(tabIndex) >= controllers.size()) return;
    auto& item = controllers[static_cast<std::size_t>(tabIndex)]->tabBarItem();
    // A value whose integer is not above zero clears the badge instead of showing it.
    item.setBadgeValue(kit::Value(value).intValue() > 0 ? value : "");
}

void Utility::adjustViewCoordinate(const std::vector<std::shared_ptr<kit::View>>& views) {
    // For example, a 375-point-wide screen gives 1.171875.
    float factor = static_cast<float>(kit::Screen::main().bounds().width()) / 320.0f;
    for (const auto& view : views) {
        // Only views tagged 1 to 3 are considered. Only the width is scaled; the origin and height
        // stay.
        if (!view || view->tag() < 1 || view->tag() > 3) continue;
        kit::Rect frame = view->frame();
        frame.size.width *= factor;
        view->setFrame(frame);
        // The loop ends after the first matching view, so later tagged views keep their width.
        return;
    }
}

std::string Utility::machineModelName(const std::string& machine) {
    static const std::map<std::string, std::string> names = {
        {"iPhone1,1", "iPhone 2G (A1203)"}, {"iPhone1,2", "iPhone 3G (A1241/A1324)"},
        {"iPhone2,1", "iPhone 3GS (A1303/A1325)"}, {"iPhone3,1", "iPhone4"}, {"iPhone3,2", "iPhone4"},
        {"iPhone3,3", "iPhone4"}, {"iPhone4,1", "iPhone4S"}, {"iPhone5,1", "iPhone5"}, {"iPhone5,2", "iPhone5"},
        {"iPhone5,3", "iPhone5c"}, {"iPhone5,4", "iPhone5c"}, {"iPhone6,1", "iPhone5s"}, {"iPhone6,2", "iPhone5s"},
        {"iPhone7,1", "iPhone6 Plus"}, {"iPhone7,2", "iPhone6"}, {"iPod1,1", "iPod Touch 1G (A1213)"},
        {"iPod2,1", "iPod Touch 2G (A1288)"}, {"iPod3,1", "iPod Touch 3G (A1318)"},
        {"iPod4,1", "iPod Touch 4G (A1367)"}, {"iPod5,1", "iPod Touch 5G (A1421/A1509)"},
        {"iPad1,1", "iPad 1G (A1219/A1337)"}, {"iPad2,1", "iPad 2 (A1395)"}, {"iPad2,2", "iPad 2 (A1396)"},
        {"iPad2,3", "iPad 2 (A1397)"}, {"iPad2,4", "iPad 2 (A1395+New Chip)"}, {"iPad2,5", "iPad Mini 1G (A1432)"},
        {"iPad2,6", "iPad Mini 1G (A1454)"}, {"iPad2,7", "iPad Mini 1G (A1455)"}, {"iPad3,1", "iPad 3 (A1416)"},
        {"iPad3,2", "iPad 3 (A1403)"}, {"iPad3,3", "iPad 3 (A1430)"}, {"iPad3,4", "iPad 4 (A1458)"},
        {"iPad3,5", "iPad 4 (A1459)"}, {"iPad3,6", "iPad 4 (A1460)"}, {"iPad4,1", "iPad Air (A1474)"},
        {"iPad4,2", "iPad Air (A1475)"}, {"iPad4,3", "iPad Air (A1476)"}, {"iPad4,4", "iPad Mini 2G (A1489)"},
        {"iPad4,5", "iPad Mini 2G (A1490)"}, {"iPad4,6", "iPad Mini 2G (A1491)"}, {"i386", "iPhone Simulator"},
        {"x86_64", "iPhone Simulator"}};
    auto it = names.find(machine);
    // Unknown machine codes come back as given.
    return it == names.end() ? machine : it->second;
}

std::string Utility::getCurrentDeviceModel() {
    // Without the setting, "x86_64" is used, which maps to "iPhone Simulator".
    return machineModelName(kit::Config::shared().get("device.machine", "x86_64"));
}

std::string Utility::getDeviceIDFA() { return kit::Device::current().advertisingIdentifier(); }

std::string Utility::encodeToPercentEscapeString(const std::string& text) { return kit::PercentEscape::escape(text); }

void Utility::showImageListToSourceDic(const kit::Value& sourceDic, int selectIndex) {
    const kit::Value addresses = sourceDic["image"];
    const kit::Value sources = sourceDic["imageView"];
    std::vector<kit::PhotoBrowser::Photo> photos;
    // The photo count follows the "image" entry, and each source view is taken from "imageView" at
    // the same index when that entry is an array.
    for (std::size_t i = 0; i < addresses.count(); ++i) {
        kit::PhotoBrowser::Photo photo{addresses[i].stringValue(), {}};
        if (sources.isArray()) photo.sourceImageView = sources[i].objectAs<kit::ImageView>();
        photos.push_back(std::move(photo));
    }
    kit::PhotoBrowser::show(std::move(photos), selectIndex);
}

// As the platform's scanner: white space is skipped before the number and counts as the end after it.
bool Utility::isPureInt(const std::string& text) {
    auto isSpace = [&](std::size_t at) { return std::isspace(static_cast<unsigned char>(text[at])) != 0; };
    std::size_t i = 0;
    while (i < text.size() && isSpace(i)) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // At least one digit must follow the optional sign. This rejects "", "  " and "+", while " -12
    // " passes and "12a" fails at the final check.
    if (i == digits) return false;
    while (i < text.size() && isSpace(i)) ++i;
    return i == text.size();
}

void Utility::gotoupdateapp(const std::string&) {
    std::string storePage = kit::Config::shared().get("app.store.url", "");
    // The manifest argument is ignored. With an empty setting nothing opens.
    if (!storePage.empty()) kit::Application::shared().openURL(storePage);
}

}  // namespace kelvora
