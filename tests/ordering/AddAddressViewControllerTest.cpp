// The address form against the local shop server: adding and changing an address reaches the
// database exactly as typed, the area picker's region, the messages for incomplete or malformed
// values, one save per tap, and the identity-card number kept out of the log.

#include <cmath>

#include "kit/ui/AlertAnswer.h"
#include "kit/ui/AreaPickerView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Utf16.h"
#include "kit/ui/Window.h"
#include "ordering/AddAddressViewController.h"
#include "ordering/AddressTableViewCell.h"
#include "ordering/AddressViewController.h"
#include "ordering/OrderingScenes.h"
#include "ordering/TVDefaultsTableViewCell.h"
#include "shopserver/Database.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShownKeyboard.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

constexpr const char* kIdCard = "11010519491231002X";

class AddAddressViewControllerTest : public ShopFixture {
protected:
    AddAddressViewControllerTest() {
        registerOrderingScenes();
        logIn();
    }

    // The address list on a stack, then its form, as the shopper opens them.
    std::shared_ptr<AddAddressViewController> openForm(const std::string& button = "添加新地址") {
        list = std::dynamic_pointer_cast<AddressViewController>(kit::Storyboard::main()->instantiate(AddressViewController::sceneName));
        navigation = kit::make<kit::NavigationController>(list);
        window->setRootViewController(navigation);
        EXPECT_TRUE(waitFor([&] { return kit::Touch::showsText(*window, "添加新地址"); }));
        if (button == "edit") {
            EXPECT_TRUE(waitFor([&] { return list->addresss().count() > 0; }));
            auto cell = std::dynamic_pointer_cast<AddressTableViewCell>(list->tableview()->cellForRow({0, 0}));
            EXPECT_TRUE(cell && kit::Touch::tap(*cell->editBT()));
        } else {
            EXPECT_TRUE(kit::Touch::tapText(*window, button));
        }
        advance(1);
        auto form = std::dynamic_pointer_cast<AddAddressViewController>(navigation->topViewController());
        EXPECT_TRUE(form);
        return form;
    }

    void typeInto(const std::string& placeholder, const std::string& text) {
        ASSERT_TRUE(kit::Touch::tapText(*window, placeholder)) << placeholder;
        ASSERT_TRUE(kit::Touch::type(*window, text));
    }

    // Every field filled; the region from the picker's wheels.
    void fill(const std::string& name, const std::string& phone, const std::string& idCard) {
        typeInto("收货人姓名(需要与身份证上的姓名一致)", name);
        typeInto("手机号码", phone);
        typeInto("身份证号码", idCard);
        ASSERT_TRUE(kit::Touch::tapText(*window, "省市区："));
        using Wheel = kit::AreaPickerView::Component;
        for (auto [wheel, place] : {std::pair{Wheel::Province, "河北省"}, {Wheel::City, "保定市"}, {Wheel::District, "莲池区"}}) {
            ASSERT_TRUE(turnWheel(wheel, place)) << place;
        }
        ASSERT_TRUE(kit::Touch::tapText(*window, "完成"));
        typeInto("详细地址：", "东风路8号");
    }

    // Turns the picker's wheel to the place and taps it, as a person does.
    bool turnWheel(kit::AreaPickerView::Component wheel, const std::string& place) {
        auto picker = std::dynamic_pointer_cast<AddAddressViewController>(navigation->topViewController())->locatePicker();
        window->layoutIfNeeded();
        for (int row = 0; picker && row < picker->numberOfRows(wheel); ++row) {
            if (picker->titleForRow(wheel, row) == place) {
                return kit::ListTouch::tapRow(*picker->wheel(wheel), kit::IndexPath::forRow(row, 0));
            }
        }
        return false;
    }

    // The save button lies under the keyboard: its return key puts it away first.
    bool save() {
        if (window->firstResponder()) kit::Touch::pressReturn(*window);
        return kit::Touch::tapText(*window, "保存");
    }

    void addStored(const std::string& name, const std::string& province = "浙江省", const std::string& city = "杭州市",
                   const std::string& area = "西湖区") {
        server.database().run("INSERT INTO addresses (user_id, true_name, mobile, id_card, province, city, area, "
                              "area_info, address, is_default) VALUES (?, ?, '13800000000', ?, ?, ?, ?, ?, '文三路1号', 1)",
                              {userId, name, kIdCard, province, city, area, province + city + area});
    }

    Value addresses() {
        return server.database().query("SELECT * FROM addresses WHERE user_id = ? ORDER BY id", {userId});
    }

    bool formClosed() { return navigation->topViewController() == list; }

    // Each wheel's chosen row stands on the picker's middle line, drawn in the accent colour.
    static ::testing::AssertionResult chosenRowsOnTheMiddleLine(kit::AreaPickerView& picker) {
        using Wheel = kit::AreaPickerView::Component;
        for (Wheel wheel : {Wheel::Province, Wheel::City, Wheel::District}) {
            if (picker.numberOfRows(wheel) == 0) continue;
            const int row = picker.selectedRow(wheel);
            auto cell = picker.wheel(wheel)->cellForRow(kit::IndexPath::forRow(row, 0));
            if (!cell) return ::testing::AssertionFailure() << "wheel " << wheel << " does not show its chosen row " << row;
            const double off = cell->convertRectTo(cell->bounds(), &picker).center().y - picker.bounds().center().y;
            if (std::abs(off) > 0.5) {
                return ::testing::AssertionFailure() << "wheel " << wheel << ": the chosen row " << row << " ("
                                                     << picker.titleForRow(wheel, row) << ") stands " << off
                                                     << " pt off the middle line";
            }
            if (cell->textLabel()->textColor() != kit::Color::fromRGB(239, 72, 36)) {
                return ::testing::AssertionFailure() << "wheel " << wheel << ": the chosen row is not marked";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The name the wheel's chosen row shows (none on a wheel without rows).
    static std::string chosenName(kit::AreaPickerView& picker, kit::AreaPickerView::Component wheel) {
        return picker.numberOfRows(wheel) > 0 ? picker.titleForRow(wheel, picker.selectedRow(wheel)) : std::string();
    }

    // Every wheel of the picker has come to rest.
    static bool wheelsStill(kit::AreaPickerView& picker) {
        using Wheel = kit::AreaPickerView::Component;
        for (Wheel wheel : {Wheel::Province, Wheel::City, Wheel::District}) {
            auto& table = *picker.wheel(wheel);
            if (table.isDragging() || table.isDecelerating() || table.isScrollAnimating()) return false;
        }
        return true;
    }

    std::shared_ptr<AddressViewController> list;
    std::shared_ptr<kit::NavigationController> navigation;
};

}  // namespace

TEST_F(AddAddressViewControllerTest, ANewAddressReachesTheDatabaseAsTyped) {
    auto form = openForm();
    EXPECT_TRUE(kit::Touch::showsText(*window, "添加收货地址"));
    // Quotes, Chinese text and a percent sign with two hex digits all stay as typed.
    fill("王\"小'明\"%41", "13912345678", kIdCard);
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitFor([&] { return formClosed() && list->addresss().count() == 1; }));
    Value stored = addresses();
    ASSERT_EQ(stored.count(), 1u);
    EXPECT_EQ(stored[0]["true_name"], Value("王\"小'明\"%41"));
    EXPECT_EQ(stored[0]["mobile"], Value("13912345678"));
    EXPECT_EQ(server.fieldCipher().open(stored[0]["id_card"].text()), kIdCard) << "kept sealed, opens as typed";
    EXPECT_EQ(stored[0]["province"], Value("河北省"));
    EXPECT_EQ(stored[0]["city"], Value("保定市"));
    EXPECT_EQ(stored[0]["area"], Value("莲池区"));
    EXPECT_EQ(stored[0]["address"], Value("东风路8号"));
    EXPECT_TRUE(kit::Touch::showsText(*window, "河北省保定市莲池区东风路8号"));
}

// The form filled on the drawn keys: each field's Done key ends its editing, and with the
// keyboard down "保存", which it covered, can be pressed.
TEST_F(AddAddressViewControllerTest, TheDrawnKeysFillTheFormAndTheirDoneKeyUncoversSave) {
    auto form = openForm();
    fill("李四", "13912345678", kIdCard);
    ASSERT_TRUE(kit::Keyboard::isVisible());  // the detail address is editing
    auto saveButton = kit::Touch::findText(*window, "保存");
    ASSERT_TRUE(saveButton);
    EXPECT_FALSE(kit::Touch::reachable(*saveButton));
    for (const char* key : {"123", "9", "ABC", "a"}) ASSERT_TRUE(kit::Touch::tapKey(*window, key)) << key;
    ASSERT_TRUE(kit::Touch::tapKey(*window, "完成"));
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_FALSE(window->firstResponder());

    ASSERT_TRUE(kit::Touch::tapText(*window, "李四"));
    ASSERT_TRUE(kit::Touch::tapKey(*window, "⌫"));
    for (const char* key : {"⇧", "W", "u"}) ASSERT_TRUE(kit::Touch::tapKey(*window, key)) << key;
    ASSERT_TRUE(kit::Touch::tapKey(*window, "完成"));
    EXPECT_FALSE(kit::Keyboard::isVisible());
    ASSERT_TRUE(kit::Touch::tapText(*window, "保存"));
    ASSERT_TRUE(waitFor([&] { return formClosed(); }));
    Value stored = addresses();
    ASSERT_EQ(stored.count(), 1u);
    EXPECT_EQ(stored[0]["true_name"], Value("李Wu"));
    EXPECT_EQ(stored[0]["address"], Value("东风路8号9a"));
}

// The mobile number raises the phone pad and the other fields the letters; the pad's own key
// puts it away, and with it down "保存", which it covered, can be pressed.
TEST_F(AddAddressViewControllerTest, ThePhoneFieldRaisesThePhonePadAndItsKeyPutsItAway) {
    auto form = openForm();
    struct Case {
        const char* placeholder;
        const char* keyboard;
    } cases[] = {
        {"收货人姓名(需要与身份证上的姓名一致)", "letters"},
        {"手机号码", "phone pad"},
        {"身份证号码", "letters"},
        {"详细地址：", "letters"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kit::Touch::tapText(*window, c.placeholder)) << c.placeholder;
        EXPECT_EQ(kelvora::testing::shownKeyboard(*window), c.keyboard) << c.placeholder;
    }
    ASSERT_TRUE(kit::Touch::tapText(*window, "手机号码"));
    for (const char* key : {"1", "3", "9"}) ASSERT_TRUE(kit::Touch::tapKey(*window, key)) << key;
    auto saveButton = kit::Touch::findText(*window, "保存");
    ASSERT_TRUE(saveButton);
    EXPECT_FALSE(kit::Touch::reachable(*saveButton));
    ASSERT_TRUE(kit::Touch::tapKey(*window, "完成"));
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_TRUE(kit::Touch::reachable(*saveButton));
    EXPECT_TRUE(kit::Touch::showsText(*window, "139"));
}

// A detail address taken up again loses the blanks and line breaks around it, whatever keyboard
// typed them (a Chinese keyboard's ideographic space, a pasted line separator, a no-break space);
// the blanks inside it stay.
TEST_F(AddAddressViewControllerTest, TheDetailLosesEveryBlankAroundItWhenTakenUpAgain) {
    auto form = openForm();
    fill("李四", "13912345678", kIdCard);
    auto cell = std::dynamic_pointer_cast<TVDefaultsTableViewCell>(form->tableview()->cellForRow({0, 4}));
    ASSERT_TRUE(cell);
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"\u3000\u3000东风路 8号\u3000", "东风路 8号"},
        {"\n\t \u00a0东风路\u3000 8号\u2028\u2029\r\n\u200a", "东风路\u3000 8号"},
        {"\u3000\u2003\n", ""},
        {"东风路8号", "东风路8号"},
    };
    ASSERT_TRUE(kit::Touch::tapKey(*window, "完成"));  // the detail, typed last, stops editing
    for (const Case& c : cases) {
        cell->contentTV()->setText(c.typed);
        ASSERT_TRUE(kit::Touch::tap(*cell->contentTV())) << c.typed;
        EXPECT_EQ(cell->contentTV()->text(), c.kept) << c.typed;
        ASSERT_TRUE(kit::Touch::tapKey(*window, "完成"));
    }
    cell->contentTV()->setText("\u3000东风路8号\u3000");
    ASSERT_TRUE(kit::Touch::tap(*cell->contentTV()));
    ASSERT_TRUE(kit::Touch::tapKey(*window, "完成"));
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitFor([&] { return formClosed(); }));
    Value stored = addresses();
    ASSERT_EQ(stored.count(), 1u);
    EXPECT_EQ(stored[0]["address"], Value("东风路8号"));
}

// The detail holds at most 200 UTF-16 units: a key that would pass the limit is refused, a paste
// (one insertion of many characters) keeps what fits of it, and a character outside the Basic
// Multilingual Plane (two units) is never cut in half at the edge.
TEST_F(AddAddressViewControllerTest, TheDetailKeepsItsFirstTwoHundredUnits) {
    auto form = openForm();
    auto cell = std::dynamic_pointer_cast<TVDefaultsTableViewCell>(form->tableview()->cellForRow({0, 4}));
    ASSERT_TRUE(cell);
    auto units = [](std::size_t count, const char* unit = "路") {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += unit;
        return text;
    };
    const std::string face = "\U0001F600";  // two UTF-16 units
    struct Case {
        std::string before;
        bool pasted;
        std::string input;
        std::string after;
    } cases[] = {
        {units(199), false, "东风", units(199) + "东"},
        {units(200), false, "东", units(200)},
        {units(199), false, face, units(199)},
        {units(198), false, face, units(198) + face},
        {"", true, units(250, "a"), units(200, "a")},
        {units(150), true, units(80, "b"), units(150) + units(50, "b")},
        {units(199), true, face + "b", units(199)},
        {"", true, units(199) + face + "b", units(199)},
        {units(190), true, face + face + units(10), units(190) + face + face + units(6)},
        {units(200), true, "东风", units(200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(kit::utf16::length(c.before)) + (c.pasted ? " paste " : " type ") + c.input);
        cell->contentTV()->setText(c.before);
        ASSERT_TRUE(kit::Touch::tap(*cell->contentTV()));
        if (c.pasted) {
            cell->contentTV()->insertText(c.input);
        } else {
            ASSERT_TRUE(kit::Touch::type(*window, c.input));
        }
        const std::string& shown = cell->contentTV()->text();
        EXPECT_TRUE(shown == c.after) << "holds " << kit::utf16::length(shown) << " units, not the "
                                      << kit::utf16::length(c.after) << " expected";
        EXPECT_LE(kit::utf16::length(shown), 200u);
        ASSERT_TRUE(kit::Touch::tapKey(*window, "完成"));
        EXPECT_TRUE(form->moreAddress() == c.after) << "the form holds what the field shows";
    }
}

TEST_F(AddAddressViewControllerTest, AnEditedAddressKeepsItsRecordAndTakesTheNewValues) {
    addStored("张三");
    auto form = openForm("edit");
    EXPECT_TRUE(kit::Touch::showsText(*window, "修改收货地址"));
    EXPECT_TRUE(kit::Touch::showsText(*window, "浙江省杭州市西湖区"));
    typeInto("张三", "丰");
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitFor([&] { return formClosed(); }));
    Value stored = addresses();
    ASSERT_EQ(stored.count(), 1u);
    EXPECT_EQ(stored[0]["true_name"], Value("张三丰"));
    EXPECT_EQ(stored[0]["area_info"], Value("浙江省杭州市西湖区"));
    EXPECT_TRUE(waitFor([&] { return kit::Touch::showsText(*window, "张三丰"); }));
}

TEST_F(AddAddressViewControllerTest, IncompleteOrMalformedValuesGetTheMessageAndStoreNothing) {
    struct Case {
        const char* phone;
        const char* idCard;
        const char* message;  // the shop's, naming the field at fault
    };
    for (Case c : {Case{"1391234567", kIdCard, "请输入正确的手机号码"}, Case{"23912345678", kIdCard, "请输入正确的手机号码"},
                   Case{"13912345678", "110105194912310021", "请输入正确的身份证号码"},
                   Case{"13912345678", "11010519491231002", "请输入正确的身份证号码"}}) {
        SCOPED_TRACE(std::string(c.phone) + " " + c.idCard);
        auto form = openForm();
        fill("李四", c.phone, c.idCard);
        ASSERT_TRUE(save());
        ASSERT_TRUE(waitFor([&] { return lastAlert()["message"].stringValue() == c.message; }));
        kit::AlertAnswer::byTitle("确定");
        EXPECT_FALSE(formClosed());
        EXPECT_FALSE(form->saving());  // a corrected save can go
    }
    EXPECT_EQ(addresses().count(), 0u);
}

TEST_F(AddAddressViewControllerTest, AnEmptyFieldIsRefusedBeforeAnythingIsSent) {
    ActionProbe probe(server, "address.add");
    auto form = openForm();
    typeInto("收货人姓名(需要与身份证上的姓名一致)", " ");
    typeInto("手机号码", "13912345678");
    typeInto("身份证号码", kIdCard);
    typeInto("详细地址：", "东风路8号");
    // No wheel turned: the region is still empty.
    ASSERT_TRUE(save());
    EXPECT_EQ(lastAlert()["message"], Value("请输入完整信息"));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(probe.count(), 0u);
}

// With the keyboard up the field being typed in shows above it, and a tap where the save button
// lies under the keyboard saves nothing; once the return key has put the keyboard away it saves.
TEST_F(AddAddressViewControllerTest, TheKeyboardCoversTheSaveButtonUntilItIsPutAway) {
    ActionProbe probe(server, "address.add");
    auto form = openForm();
    fill("周八", "13912345678", kIdCard);
    ASSERT_TRUE(kit::Keyboard::isVisible());
    auto editing = window->firstResponder();
    ASSERT_TRUE(editing);
    EXPECT_LE(editing->convertRectTo(editing->bounds(), nullptr).maxY(), kit::Keyboard::frame().y());
    EXPECT_FALSE(kit::Touch::tapText(*window, "保存"));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(probe.count(), 0u);
    EXPECT_FALSE(formClosed());
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitFor([&] { return formClosed(); }));
    EXPECT_EQ(probe.count(), 1u);
}

TEST_F(AddAddressViewControllerTest, ACityWithoutDistrictsIsItsProvincesArea) {
    auto form = openForm();
    ASSERT_TRUE(kit::Touch::tapText(*window, "省市区："));
    ASSERT_TRUE(form->locatePicker());
    ASSERT_TRUE(kit::Touch::tapText(*window, "朝阳区"));
    EXPECT_EQ(form->province(), "北京市");
    EXPECT_EQ(form->city(), "北京市");
    EXPECT_EQ(form->area(), "朝阳区");
    EXPECT_TRUE(kit::Touch::showsText(*window, "北京市北京市朝阳区"));
}

// The picker's chosen province, city and district stand side by side on one line, the wheels'
// middle, whichever rows were turned to and however far down a wheel they lie.
TEST_F(AddAddressViewControllerTest, ThePickersChosenRowsLineUp) {
    auto form = openForm();
    ASSERT_TRUE(kit::Touch::tapText(*window, "省市区："));
    auto picker = form->locatePicker();
    ASSERT_TRUE(picker);
    window->layoutIfNeeded();
    using Wheel = kit::AreaPickerView::Component;
    auto expectLinedUp = [&](const std::string& when) { EXPECT_TRUE(chosenRowsOnTheMiddleLine(*picker)) << when; };
    expectLinedUp("at first");
    struct Turn {
        Wheel wheel;
        int row;
    } turns[] = {{Wheel::Province, 10}, {Wheel::City, 1}, {Wheel::District, 4}, {Wheel::Province, 19},
                 {Wheel::City, 3}, {Wheel::City, 0},     {Wheel::District, 5}, {Wheel::Province, 30},
                 {Wheel::City, 2}, {Wheel::Province, 0}, {Wheel::City, 9}};
    for (const Turn& turn : turns) {
        std::string when = "wheel " + std::to_string(turn.wheel) + " to row " + std::to_string(turn.row);
        ASSERT_TRUE(kit::ListTouch::tapRow(*picker->wheel(turn.wheel), kit::IndexPath::forRow(turn.row, 0))) << when;
        advance(0.5);
        ASSERT_EQ(picker->selectedRow(turn.wheel), turn.row) << when;
        expectLinedUp(when);
    }
    EXPECT_EQ(form->province(), "北京市");
}

// A wheel turned by the finger, dragged or flicked, comes to rest on the row nearest the middle
// line and chooses it as a tap does: the field follows and the save carries the new region.
TEST_F(AddAddressViewControllerTest, DraggedAndFlickedWheelsSettleOnARowThatTheSaveCarries) {
    auto form = openForm();
    typeInto("收货人姓名(需要与身份证上的姓名一致)", "李四");
    typeInto("手机号码", "13912345678");
    typeInto("身份证号码", kIdCard);
    ASSERT_TRUE(kit::Touch::tapText(*window, "省市区："));
    auto picker = form->locatePicker();
    ASSERT_TRUE(picker);
    window->layoutIfNeeded();
    using Wheel = kit::AreaPickerView::Component;
    // A finger on the province wheel, through the window's touches: 54 pt up in steps, then at
    // rest before it lifts.
    auto& finger = kit::Touch::dispatcherFor(*window);
    kit::Point from;
    ASSERT_TRUE(kit::Touch::visibleCenter(*picker->wheel(Wheel::Province), from));
    finger.touchBegan(from);
    for (int step = 1; step <= 9; ++step) {
        advance(kit::ListTouch::stepSeconds);
        finger.touchMoved(from + kit::Point{0, -6.0 * step});
    }
    advance(kit::ListTouch::stepSeconds);
    finger.touchMoved(from + kit::Point{0, -54});
    finger.touchEnded(from + kit::Point{0, -54});
    ASSERT_TRUE(waitFor([&] { advance(0.1); return wheelsStill(*picker); }));
    EXPECT_TRUE(chosenRowsOnTheMiddleLine(*picker)) << "after the 54-pt drag";
    const int province = picker->selectedRow(Wheel::Province);
    ASSERT_GT(province, 0) << "the wheel moved on from 北京市";
    EXPECT_EQ(form->province(), picker->titleForRow(Wheel::Province, province));

    // A quicker drag through the window's touches: the wheel runs on a little after the lift.
    kit::Point middle;
    ASSERT_TRUE(kit::Touch::visibleCenter(*picker->wheel(Wheel::City), middle));
    kit::Touch::drag(*window, middle, middle + kit::Point{0, -40}, 0.3, 12);
    ASSERT_TRUE(waitFor([&] { advance(0.1); return wheelsStill(*picker); }));
    EXPECT_TRUE(chosenRowsOnTheMiddleLine(*picker)) << "after the city's drag";
    ASSERT_TRUE(kit::ListTouch::drag(*picker->wheel(Wheel::District), {0, -70}, 4, true));
    ASSERT_TRUE(waitFor([&] { advance(0.1); return wheelsStill(*picker); }));
    EXPECT_TRUE(chosenRowsOnTheMiddleLine(*picker)) << "after the district's flick";
    const std::string shownProvince = chosenName(*picker, Wheel::Province);
    const std::string shownCity = chosenName(*picker, Wheel::City);
    const std::string shownDistrict = chosenName(*picker, Wheel::District);
    EXPECT_TRUE(kit::Touch::showsText(*window, form->province() + form->city() + form->area())) << "the field follows";

    ASSERT_TRUE(kit::Touch::tapText(*window, "完成"));
    typeInto("详细地址：", "东风路8号");
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitFor([&] { return formClosed(); }));
    Value stored = addresses();
    ASSERT_EQ(stored.count(), 1u);
    EXPECT_EQ(stored[0]["province"].stringValue(), shownProvince);
    EXPECT_EQ(stored[0]["city"].stringValue(), shownDistrict.empty() ? shownProvince : shownCity);
    EXPECT_EQ(stored[0]["area"].stringValue(), shownDistrict.empty() ? shownCity : shownDistrict);
}

// Changing an address opens the wheels at its own region, a city without districts too.
TEST_F(AddAddressViewControllerTest, AChangedAddressOpensThePickerAtItsOwnRegion) {
    using Wheel = kit::AreaPickerView::Component;
    struct Case {
        const char *province, *city, *area;
        const char *provinceRow, *cityRow, *districtRow;
    } cases[] = {
        {"广东省", "深圳市", "南山区", "广东省", "深圳市", "南山区"},
        {"北京市", "北京市", "西城区", "北京市", "西城区", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.province) + c.city + c.area);
        server.database().run("DELETE FROM addresses WHERE user_id = ?", {userId});
        addStored("张三", c.province, c.city, c.area);
        auto form = openForm("edit");
        ASSERT_TRUE(kit::Touch::tapText(*window, std::string(c.province) + c.city + c.area));
        auto picker = form->locatePicker();
        ASSERT_TRUE(picker);
        window->layoutIfNeeded();
        EXPECT_EQ(chosenName(*picker, Wheel::Province), c.provinceRow);
        EXPECT_EQ(chosenName(*picker, Wheel::City), c.cityRow);
        EXPECT_EQ(chosenName(*picker, Wheel::District), c.districtRow);
        EXPECT_TRUE(chosenRowsOnTheMiddleLine(*picker));
        EXPECT_EQ(form->province() + form->city() + form->area(), std::string(c.province) + c.city + c.area)
            << "opening the wheels changes nothing";
    }
}

TEST_F(AddAddressViewControllerTest, ASecondTapWhileSavingMakesNoSecondAddress) {
    ActionProbe probe(server, "address.add");
    probe.holdWhen([](const Value&) { return true; });
    auto form = openForm();
    fill("赵六", "13912345678", kIdCard);
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitFor([&] { return probe.count() == 1; }));
    save();
    probe.release();
    ASSERT_TRUE(waitFor([&] { return formClosed(); }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(probe.count(), 1u);
    EXPECT_EQ(addresses().count(), 1u);
}

TEST_F(AddAddressViewControllerTest, TheIdentityCardNumberNeverReachesTheLog) {
    auto form = openForm();
    fill("孙七", "13912345678", kIdCard);
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitFor([&] { return formClosed() && list->addresss().count() == 1; }));
    std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_EQ(line.find("1101051949"), std::string::npos) << line;
}
