/*
 * Checks the app's shared helpers in Utility and the initial-letter lookup. The tests cover
 * grouping names by initial letter, small text checks and conversions, relative ages, star signs
 * and attributed text. They also cover the start image and the helpers that present login, alerts,
 * a countdown and a photo browser. Each test stands alone on ShopFixture, which supplies the
 * window, the fake server, the test's home folder, the logged alerts and advance for the clock.
 * Tests that change shared state, such as the screen size, an environment variable or the network
 * status, set it just before the call they check.
 */
#include "core/Utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "core/InitialLetter.h"
#include "kit/foundation/Date.h"
#include "kit/net/Reachability.h"
#include "kit/services/PhotoBrowser.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Device.h"
#include "kit/ui/Make.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"
#include "kit/ui/ViewController.h"
#include "tests/support/ShopFixture.h"

using kelvora::Utility;
using kit::Value;

class UtilityTest : public ShopFixture {};

TEST_F(UtilityTest, InitialLettersFollowTheTableAndItsBoundaries) {
    // One UTF-16 unit and the letter expected for it; 0 means no letter.
    struct Case {
        char16_t unit;
        signed char letter;
    };
    // Besides common characters, the cases cover a unit that gives 0, ASCII letters that come back
    // unchanged, and a full-width unit whose result is 0x21, its low byte.
    const Case cases[] = {{u'一', 'y'}, {u'中', 'z'}, {u'国', 'g'}, {u'人', 'r'}, {u'好', 'h'}, {u'的', 'd'},
                          {u'长', 'z'}, {u'行', 'x'}, {u'重', 'z'}, {u'乐', 'l'}, {u'北', 'b'}, {u'上', 's'},
                          {0x9FA6, 0},  {u'a', 'a'},  {u'Z', 'Z'},  {0xFF21, 0x21}};
    for (const Case& c : cases) EXPECT_EQ(kelvora::initialLetterForCharacter(c.unit), c.letter) << int(c.unit);
    // The table is read as a C string, so its length is its number of entries; none of them is i,
    // u or v.
    std::string table(kelvora::kInitialLetterTable);
    EXPECT_EQ(table.size(), 20902u);
    EXPECT_EQ(table.find_first_of("iuv"), std::string::npos);
}

TEST_F(UtilityTest, SortArrayGroupsByInitialAndKeepsAllLetters) {
    Value names = Value::array({Value::dictionary({{"name", "张三"}}), Value::dictionary({{"name", "lisa"}}),
                                Value::dictionary({{"name", "3号店"}}), Value::dictionary({{"name", "ωmega"}}),
                                Value::dictionary({{"name", "Ａ全角"}}), Value::dictionary({{"name", ""}}),
                                Value::dictionary({{"name", 12}}), Value::dictionary({{"name", "周五"}})});
    // sortArray returns a dictionary keyed by every capital letter, so there are 26 groups even
    // when most of them are empty.
    Value groups = Utility::sortArray(names, "name");
    EXPECT_EQ(groups.count(), 26u);
    EXPECT_EQ(groups["Z"].count(), 2u);
    EXPECT_EQ(groups["Z"][0]["name"].text(), "张三");
    EXPECT_EQ(groups["Z"][1]["name"].text(), "周五");
    EXPECT_EQ(groups["L"].count(), 1u);
    std::size_t total = 0;
    for (const auto& [letter, list] : groups.entries()) total += list.count();
    // Only three entries land in groups: the two names under Z and lisa under L. The name starting
    // with a digit, the Greek and full-width letters, the empty name and the number are all left
    // out.
    EXPECT_EQ(total, 3u);
}

TEST_F(UtilityTest, SmallTextHelpers) {
    // In these cases a mobile number must be exactly 11 digits; 10 digits, 12 digits or a letter
    // all fail.
    EXPECT_TRUE(Utility::isMobileNumber("13800138000"));
    EXPECT_FALSE(Utility::isMobileNumber("1380013800"));
    EXPECT_FALSE(Utility::isMobileNumber("138001380001"));
    EXPECT_FALSE(Utility::isMobileNumber("1380013800a"));
    // The digest is written in uppercase hex.
    EXPECT_EQ(Utility::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Utility::changeDataStr("20161203"), "2016年12月03日");
    // A string too short to be a full date comes back unchanged.
    EXPECT_EQ(Utility::changeDataStr("2016"), "2016");
    EXPECT_EQ(Utility::encodeToPercentEscapeString("a b&c/中"), "a%20b%26c%2F%E4%B8%AD");
    // The fraction of a second is dropped, not rounded.
    EXPECT_EQ(Utility::currentTime(1480000000.9), "1480000000");
    EXPECT_EQ(Utility::machineModelName("iPhone7,2"), "iPhone6");
    EXPECT_EQ(Utility::machineModelName("x86_64"), "iPhone Simulator");
    // An unknown model string is returned as it is.
    EXPECT_EQ(Utility::machineModelName("iPhone9,1"), "iPhone9,1");
}

TEST_F(UtilityTest, HelpersReadAsThePlatformDoes) {
    // Whitespace is allowed around a signed whole number. Inner spaces, fractions, a bare sign,
    // hexadecimal, and empty or blank text are not.
    const std::pair<const char*, bool> integers[] = {
        {"123", true}, {"-7", true},  {"+5", true},    {" 12 ", true}, {"\t-3\n", true}, {"12a", false},
        {"", false},   {" ", false},  {"12 34", false}, {"1.5", false}, {"-", false},      {"0x10", false}};
    for (const auto& [text, pure] : integers) EXPECT_EQ(Utility::isPureInt(text), pure) << "[" << text << "]";

    auto at = [](int year, int month, int day, int hour, int minute) {
        return kit::Date::fromComponents(kit::DateComponents{year, month, day, hour, minute, 0});
    };
    // The reference time; every age below is measured back from it.
    double now = at(2026, 12, 14, 12, 0);
    // Ages count whole calendar units. The same day and time a month back gives a month, and 30
    // minutes short of that gives 29 days. Years win once a full year is reached. A span under one
    // day, or any time after now, gives an empty string.
    const std::pair<double, const char*> ages[] = {
        {at(2026, 11, 14, 12, 30), "29天"},  // a month less 30 minutes
        {at(2026, 11, 14, 12, 0), "1个月"},  {at(2025, 12, 14, 12, 0), "1年"},
        {at(2025, 12, 14, 12, 30), "11个月"}, {at(2026, 12, 13, 11, 30), "1天"},
        {at(2026, 12, 13, 12, 30), ""},       {at(2026, 12, 15, 12, 0), ""},
        {at(2024, 2, 29, 12, 0), "2年"},
    };
    for (const auto& [then, age] : ages) {
        EXPECT_EQ(Utility::compareTime(static_cast<long long>(then), now), age) << kit::Date::format(then, "yyyy-MM-dd HH:mm");
    }
    // The span from the last day of a month to the last day of a shorter month counts as 28 days,
    // not as a month.
    EXPECT_EQ(Utility::compareTime(static_cast<long long>(at(2026, 1, 31, 12, 0)), at(2026, 2, 28, 12, 0)), "28天");

    using Status = kit::Reachability::Status;
    const std::pair<Status, const char*> networks[] = {{Status::ReachableViaWiFi, "wifi"},
                                                       {Status::ReachableViaWWAN, "4g"},
                                                       {Status::NotReachable, "无网络"},
                                                       {Status::NotDetermined, ""}};
    for (const auto& [status, shown] : networks) {
        // The status is forced for each check; an undetermined network gives an empty string.
        kit::Reachability::shared().setStatusForTesting(status);
        EXPECT_EQ(Utility::getNetWorkStates(), shown);
    }
}

TEST_F(UtilityTest, StarSignsAndTheirDateChecks) {
    // The cases are boundary days on each side of a sign change plus malformed dates. A bad month,
    // day 0 or short text gets one mark; a day past February's end gets two; day 31 in a 30-day
    // month gets three.
    const std::pair<const char*, const char*> cases[] = {
        {"19900101", "魔羯座"}, {"19900120", "水瓶座"}, {"19900219", "双鱼座"}, {"19900321", "白羊座"},
        {"19901222", "魔羯座"}, {"19901221", "射手座"}, {"19901301", "错误日期格式!"}, {"19900100", "错误日期格式!"},
        {"19900230", "错误日期格式!!"}, {"19900431", "错误日期格式!!!"}, {"1990", "错误日期格式!"}};
    for (const auto& [date, sign] : cases) EXPECT_EQ(Utility::getAstroWithTime(date), sign) << date;
}

TEST_F(UtilityTest, AttributedStringKernIsAWholeSignedByte) {
    std::string text = "价格";
    // A spacing of 1.9 gives a kern of 1, because the fraction is dropped.
    auto spaced = Utility::getAttributedString(&text, kit::Font::named("STHeitiSC-Light", 14), 1.9, 0);
    ASSERT_FALSE(spaced.runs().empty());
    EXPECT_EQ(spaced.runs()[0].attributes.kern, 1);
    auto wrapped = Utility::getAttributedString(&text, kit::Font::named("STHeitiSC-Light", 14), 130, 0);
    // A spacing of 130 does not fit in a signed byte and wraps to 130 − 256 = −126.
    EXPECT_EQ(wrapped.runs()[0].attributes.kern, -126);
    auto plain = Utility::getAttributedString(&text, kit::Font::named("STHeitiSC-Light", 14), 0, 0);
    EXPECT_EQ(plain.runs()[0].attributes.kern, 0);
    // With both numbers at zero, no paragraph style is attached.
    EXPECT_FALSE(plain.paragraphStyle().has_value());
    // With no text pointer, the helpers give an empty attributed string and a zero width.
    EXPECT_TRUE(Utility::getAttributedString(nullptr, kit::Font(), 1, 1).empty());
    EXPECT_EQ(Utility::getTextString(nullptr, kit::Font(), 100).width, 0);
    kit::Size oneLine = Utility::getTextString(&text, kit::Font::named("STHeitiSC-Light", 14), 1000);
    EXPECT_GT(oneLine.width, 0);
}

TEST_F(UtilityTest, StartImageDependsOnTheScreenHeight) {
    // Two small white PNGs are written under images/ in a folder that KELVORA_RESOURCES then
    // points to, so getStartPageImage finds them there.
    std::string folder = home.path() + "/bundle";
    std::filesystem::create_directories(folder + "/images");
    for (const char* name : {"launchImage640x960", "launchImage640x1136"}) {
        kit::Bytes png = kit::Image::withColor(kit::Color::whiteColor(), kit::Size{4, 4}).pngData();
        std::ofstream(folder + "/images/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    setenv("KELVORA_RESOURCES", folder.c_str(), 1);
    // A 480-point screen picks the 960 image, while both 568 and 736 pick the 1136 image.
    for (auto [height, expected] : {std::pair{480.0, "launchImage640x960"}, std::pair{568.0, "launchImage640x1136"},
                                    std::pair{736.0, "launchImage640x1136"}}) {
        kit::Device::current().setScreenSize(kit::Size{320, height});
        EXPECT_EQ(Utility::getStartPageImage("launchImage").name(), expected) << height;
    }
    // Unset again so the folder does not carry over into later tests.
    unsetenv("KELVORA_RESOURCES");
}

TEST_F(UtilityTest, ShowLoginPresentsFromTheRootWhateverScreenAsked) {
    auto stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
    window->setRootViewController(stack);
    stack->pushViewController(kit::make<kit::ViewController>(), false);
    // Even with a pushed screen on top, login is presented from the navigation stack at the root.
    Utility::showLogin();
    EXPECT_NE(stack->presentedViewController(), nullptr);
}

TEST_F(UtilityTest, TopAlertIsTheStandardAlert) {
    Utility::topAlertView("库存不足");
    Value alert = lastAlert();
    EXPECT_EQ(alert["title"].text(), "温馨提示");
    EXPECT_EQ(alert["message"].text(), "库存不足");
    // The standard alert has a single button.
    ASSERT_EQ(kit::ModalAlert::frontmost()->numberOfButtons(), 1);
}

TEST_F(UtilityTest, CountdownTicksFrom59ThenAllowsAgain) {
    auto button = kit::make<kit::Button>();
    button->setTitle("获取验证码");
    // Starting the countdown shows 59 at once and disables the button.
    Utility::startTime(button);
    EXPECT_EQ(button->currentTitle(), "59后重新获取");
    EXPECT_FALSE(button->isUserInteractionEnabled());
    advance(58);
    // After 58 s the count reads 01, so the number keeps two digits.
    EXPECT_EQ(button->currentTitle(), "01后重新获取");
    advance(1);
    EXPECT_EQ(button->currentTitle(), "重新获取");
    EXPECT_TRUE(button->isUserInteractionEnabled());
    // Once reset, the title stays the same; the countdown does not run again.
    advance(5);
    EXPECT_EQ(button->currentTitle(), "重新获取");
}

TEST_F(UtilityTest, ImageListOpensThePhotoBrowserAtTheIndexWithItsSourceViews) {
    auto source = kit::make<kit::ImageView>();
    // The first source entry is an empty Value, so that photo has no source view and its weak link
    // is expired.
    Value dic = Value::dictionary({{"image", Value::array({server.baseAddress() + "/images/a_40x40.png",
                                                            server.baseAddress() + "/images/b_40x40.png"})},
                                   {"imageView", Value::array({Value(), source})}});
    Utility::showImageListToSourceDic(dic, 1);
    auto browser = kit::PhotoBrowser::current();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->photos().size(), 2u);
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_EQ(browser->photos()[1].sourceImageView.lock(), source);
    EXPECT_TRUE(browser->photos()[0].sourceImageView.expired());
    browser->close();
    EXPECT_EQ(kit::PhotoBrowser::current(), nullptr);

    // An empty list opens no browser.
    Utility::showImageListToSourceDic(Value::dictionary({{"image", Value::array()}}), 0);
    EXPECT_EQ(kit::PhotoBrowser::current(), nullptr);  // nothing to show, nothing left on screen
}
