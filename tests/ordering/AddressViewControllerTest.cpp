// The address list against the local shop server: the default mark, the checkout handed the
// address at once, and a delete confirmed after a reload acting on the address it was asked for.

#include <algorithm>

#include "catalogue/ViewControllerDelegate.h"
#include "kit/render/Renderer.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Device.h"
#include "kit/ui/Image.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/AddressTableViewCell.h"
#include "ordering/AddressViewController.h"
#include "ordering/OrderingScenes.h"
#include "shopserver/Database.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

// Stands for the checkout: keeps what the list hands over.
class Receiver : public ViewControllerDelegate {
public:
    void gotoValue(kit::ViewController&, const Value& value) override { received.push_back(value); }
    std::vector<Value> received;
};

class AddressViewControllerTest : public ShopFixture {
protected:
    AddressViewControllerTest() {
        registerOrderingScenes();
        logIn();
    }

    long long addStored(const std::string& name, bool isDefault) {
        server.database().run("INSERT INTO addresses (user_id, true_name, mobile, id_card, province, city, area, "
                              "area_info, address, is_default) VALUES (?, ?, '13800000000', '11010519491231002X', "
                              "'浙江省', '杭州市', '西湖区', '浙江省杭州市西湖区', '文三路1号', ?)",
                              {userId, name, isDefault ? 1 : 0});
        return server.database().lastInsertId();
    }

    void open(const std::shared_ptr<ViewControllerDelegate>& delegate = nullptr) {
        list = std::dynamic_pointer_cast<AddressViewController>(
            kit::Storyboard::main()->instantiate(AddressViewController::sceneName));
        if (delegate) list->setDelegate(delegate);
        window->setRootViewController(kit::make<kit::NavigationController>(list));
    }

    // The row that shows the receiver's name.
    std::shared_ptr<AddressTableViewCell> rowOf(const std::string& name) {
        for (int section = 0; section < list->tableview()->numberOfSections(); ++section) {
            auto cell = std::dynamic_pointer_cast<AddressTableViewCell>(list->tableview()->cellForRow({section, 0}));
            if (cell && cell->nameLB()->text() == name) return cell;
        }
        return nullptr;
    }

    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        const Value rows = server.database().query("SELECT true_name FROM addresses ORDER BY id");
        for (const Value& row : rows.items()) {
            names.push_back(row["true_name"].stringValue());
        }
        return names;
    }

    std::shared_ptr<AddressViewController> list;
};

}  // namespace

TEST_F(AddressViewControllerTest, TheDefaultMarkMovesTheDefaultAndHandsTheAddressOverAtOnce) {
    addStored("张三", true);
    long long second = addStored("李四", false);
    auto receiver = std::make_shared<Receiver>();
    open(receiver);
    ASSERT_TRUE(waitFor([&] { return rowOf("李四") != nullptr; }));
    EXPECT_TRUE(rowOf("张三")->normalAdsBT()->isSelected());
    EXPECT_FALSE(rowOf("李四")->normalAdsBT()->isSelected());

    ASSERT_TRUE(kit::Touch::tap(*rowOf("李四")->normalAdsBT()));
    ASSERT_EQ(receiver->received.size(), 1u);  // before the server answered
    EXPECT_EQ(receiver->received[0]["true_name"], Value("李四"));
    ASSERT_TRUE(waitFor([&] { return rowOf("李四") && rowOf("李四")->normalAdsBT()->isSelected(); }));
    EXPECT_FALSE(rowOf("张三")->normalAdsBT()->isSelected());
    Value stored = server.database().queryOne("SELECT id FROM addresses WHERE is_default = 1");
    EXPECT_EQ(stored["id"].integerValue(), second);
}

// The delete button shows on the white row: some of its pixels are clearly darker than the row.
TEST_F(AddressViewControllerTest, TheDeleteButtonShowsOnItsRow) {
    addStored("张三", true);
    open();
    ASSERT_TRUE(waitFor([&] { return rowOf("张三") != nullptr; }));
    auto button = rowOf("张三")->deleteBT();
    std::string path = home.path() + "/addresses.png";
    std::string error;
    ASSERT_TRUE(kit::Renderer().writePng(*window, path, &error)) << error;
    kit::Image picture = kit::Image::fromFile(path);
    double scale = kit::Device::current().scale();
    kit::Rect area = button->convertRectTo(button->bounds(), nullptr);
    double darkest = 1;
    for (double y = area.minY(); y < area.maxY(); y += 0.5) {
        for (double x = area.minX(); x < area.maxX(); x += 0.5) {
            kit::Color seen = picture.colorAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
            darkest = std::min(darkest, (seen.red + seen.green + seen.blue) / 3);
        }
    }
    EXPECT_LT(darkest, 0.75);
}

TEST_F(AddressViewControllerTest, DeletingAsksFirstAndActsOnTheAddressAskedForAfterAReload) {
    addStored("张三", true);
    addStored("李四", false);
    addStored("王五", false);
    open();
    ASSERT_TRUE(waitFor([&] { return rowOf("王五") != nullptr; }));

    ASSERT_TRUE(kit::Touch::tap(*rowOf("李四")->deleteBT()));
    EXPECT_EQ(lastAlert()["message"], Value("您确定要删掉此收货地址"));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("取消"));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"张三", "李四", "王五"}));

    // Asked for 李四; meanwhile 王五 becomes the default elsewhere and the list reloads, so the
    // row that asked shows another address before the answer.
    auto asked = rowOf("李四");
    ASSERT_TRUE(kit::Touch::tap(*asked->deleteBT()));
    server.database().run("UPDATE addresses SET is_default = (true_name = '王五')");
    list->reqeustData(Value::dictionary({{"c", "address.getAddressList"}}));
    ASSERT_TRUE(waitFor([&] { return list->addresss()[0]["true_name"].stringValue() == "王五"; }));
    ASSERT_NE(asked->nameLB()->text(), "李四");
    ASSERT_TRUE(kit::AlertAnswer::byTitle("确定"));
    ASSERT_TRUE(waitFor([&] { return list->addresss().count() == 2; }));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"张三", "王五"}));
    EXPECT_TRUE(kit::Touch::showsText(*window, "张三"));
}
