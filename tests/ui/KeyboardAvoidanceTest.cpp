// The keyboard over a window: a field that starts editing below where the keyboard rises is
// scrolled above it within its scroll view, which gets room at its bottom for as long as the
// keyboard is up; the keyboard's area takes no taps meant for what it covers.

#include <gtest/gtest.h>

#include "UiTestScope.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

class KeyboardAvoidanceTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    // A form the height of the screen under a 64-point bar, with a field near its bottom.
    std::shared_ptr<ScrollView> form = make<ScrollView>(Rect{0, 64, 320, 504});
    std::shared_ptr<TextField> top = make<TextField>(Rect{20, 20, 280, 40});
    std::shared_ptr<TextField> middle = make<TextField>(Rect{20, 250, 280, 40});
    std::shared_ptr<TextField> low = make<TextField>(Rect{20, 420, 280, 40});
    // A save button fixed to the screen's bottom, outside the form.
    std::shared_ptr<Button> save = make<Button>(Rect{20, 510, 280, 44});
    int saves = 0;

    void SetUp() override {
        window->makeKeyAndVisible();
        form->setContentSize({320, 504});
        form->addSubview(top);
        form->addSubview(middle);
        form->addSubview(low);
        window->addSubview(form);
        save->setTitle("保存");
        save->addAction([this](Control&) { ++saves; }, ControlEvent::TouchUpInside);
        window->addSubview(save);
    }
    static double windowBottom(const View& view) { return view.convertRectTo(view.bounds(), nullptr).maxY(); }
};

}  // namespace

TEST_F(KeyboardAvoidanceTest, TheEditedFieldRisesAboveTheKeyboardAndComesBackAfter) {
    ASSERT_TRUE(Touch::tap(*low));
    ASSERT_TRUE(Keyboard::isVisible());
    const double keyboardTop = Keyboard::frame().y();
    EXPECT_LE(windowBottom(*low), keyboardTop);
    EXPECT_GT(windowBottom(*low), keyboardTop - 1);  // just enough, as the phone does
    EXPECT_DOUBLE_EQ(form->contentInset().bottom, 568 - keyboardTop);

    // A field already in view does not move the form.
    double offset = form->contentOffset().y;
    ASSERT_TRUE(Touch::tap(*middle));
    EXPECT_DOUBLE_EQ(form->contentOffset().y, offset);

    // The keyboard goes down: the room goes and the form rests at its top again.
    middle->resignFirstResponder();
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_DOUBLE_EQ(form->contentInset().bottom, 0);
    EXPECT_DOUBLE_EQ(form->contentOffset().y, 0);
}

TEST_F(KeyboardAvoidanceTest, TheKeyboardTakesTheTapsOnWhatItCovers) {
    ASSERT_TRUE(Touch::tap(*top));
    ASSERT_TRUE(Keyboard::isVisible());
    EXPECT_FALSE(Touch::reachable(*save));
    EXPECT_FALSE(Touch::tap(*save));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(window->firstResponder(), top);  // nothing under the keyboard took the touch

    top->resignFirstResponder();
    ASSERT_TRUE(Touch::tap(*save));
    EXPECT_EQ(saves, 1);
}

namespace {

// A list of rows, each with a field inside the row's content view, as forms built from table
// rows are: the scroll view is several levels above the field.
class FieldRows : public TableViewDataSource {
public:
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
        auto cell = table.dequeueReusableCell("field", path);
        if (cell->contentView()->subviews().empty())
            cell->contentView()->addSubview(make<TextField>(Rect{15, 5, 290, 34}));
        return cell;
    }
    int numberOfRows(TableView&, int) override { return 12; }
};

}  // namespace

TEST_F(KeyboardAvoidanceTest, AFieldInATableRowIsKeptAboveTheKeyboard) {
    form->removeFromSuperview();
    auto table = make<TableView>(Rect{0, 64, 320, 504});
    auto rows = std::make_shared<FieldRows>();
    table->setRowHeight(44);
    table->setDataSource(rows);
    window->addSubview(table);
    window->layoutIfNeeded();
    auto cell = table->cellForRow({0, 9});  // 64 + 9 × 44 = 460: under the keyboard's top at 352
    ASSERT_TRUE(cell);
    auto field = std::dynamic_pointer_cast<TextField>(cell->contentView()->subviews().front());
    ASSERT_TRUE(field);
    ASSERT_GT(windowBottom(*field), 352);

    ASSERT_TRUE(Touch::tap(*field));
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_LE(windowBottom(*field), Keyboard::frame().y());
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_DOUBLE_EQ(table->contentInset().bottom, 568 - Keyboard::frame().y());
}
