// The cart tab against the local shop server: stores and lines as the server holds them, each
// change sent as one request and the screen rebuilt from the answer.

#include "app/MainStoryboard.h"
#include "core/CountingNumView.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"
#include "ordering/GoodsAmountTableViewCell.h"
#include "ordering/GoodsSectionView.h"
#include "ordering/GoodsTableViewCell.h"
#include "ordering/OrderingScenes.h"
#include "ordering/PayViewController.h"
#include "ordering/ShoppingCartViewController.h"
#include "shopserver/Database.h"
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

// Fixture for the cart tests. The constructor registers the ordering scenes and logs in before any
// test body runs. Tests seed cart rows with SQL before calling open(), because the screen shows
// only what the server answers. They then check the server's rows and the on-screen list against
// each other.
class ShoppingCartViewControllerTest : public ShopFixture {
protected:
    ShoppingCartViewControllerTest() {
        // Registration has to happen before open() asks the main storyboard for the cart scene by
        // name.
        registerOrderingScenes();
        logIn();
    }
    void putInCart(const std::string& goodsId, int num) {
        // Writes the row straight into the server's cart table without going through the app, so
        // it must be done before open() for the line to appear.
        server.database().run("INSERT INTO cart (user_id, goods_id, num) VALUES (?, ?, ?)", {userId, goodsId, num});
    }
    Value cartLine(const std::string& goodsId) {
        // Reads back only num and selected for one goods id. The delete tests treat a nil result
        // as the row being gone.
        return server.database().queryOne("SELECT num, selected FROM cart WHERE goods_id = ?", {goodsId});
    }
    std::shared_ptr<ShoppingCartViewController> open() {
        // Each call builds a fresh controller and a fresh navigation controller and makes it the
        // window's root, replacing whatever an earlier call put there.
        cart = kit::Storyboard::main()->instantiateAs<ShoppingCartViewController>(ShoppingCartViewController::sceneName);
        navigation = kit::make<kit::NavigationController>(cart);
        window->setRootViewController(navigation);
        return waitForAnswer();
    }
    std::shared_ptr<ShoppingCartViewController> waitForAnswer() {
        // The wait ends on whichever comes first: a non-empty list or a visible bottom view. A
        // failed wait is recorded as a test failure, but the controller is still returned.
        EXPECT_TRUE(waitFor([&] { return cart->listArr().count() > 0 || !cart->bottomView()->isHidden(); }));
        return cart;
    }
    // Waits until the server's cart shows what the change did and the screen has its answer.
    bool waitForLine(const std::string& goodsId, const std::function<bool(const Value&)>& pred) {
        // Both conditions must hold together: the predicate on the server row, and the screen's
        // first store's first goods showing that row's num and selected. Checking both waits out
        // the gap between the server changing and the screen being rebuilt. For example, after a
        // plus tap the row may already say num 2 while goods_num still reads 1, and the wait goes
        // on. Only that first position is compared, so callers must change the line that sits
        // there.
        return waitFor([&] {
            Value line = cartLine(goodsId);
            return pred(line) && cart->listArr()[0]["goodsList"][0]["goods"][0]["goods_num"].intValue() == line["num"].intValue() &&
                   cart->listArr()[0]["goodsList"][0]["goods"][0]["status"].intValue() == line["selected"].intValue();
        });
    }
    std::shared_ptr<GoodsTableViewCell> rowCell(int section, int row) {
        // Gives null when the cell at that path is not a GoodsTableViewCell, such as a totals row.
        // Callers assert on the result before using it.
        return std::dynamic_pointer_cast<GoodsTableViewCell>(cart->tableview()->cellForRow(kit::IndexPath::forRow(row, section)));
    }

    // Set by open(); every test calls open() before reading it.
    std::shared_ptr<ShoppingCartViewController> cart;
    std::shared_ptr<kit::NavigationController> navigation;
};

}  // namespace

TEST_F(ShoppingCartViewControllerTest, AnEmptyCartShowsTheEmptyView) {
    open();
    EXPECT_TRUE(kit::Touch::showsText(*window, "购物车还是空的"));
    // With nothing in the cart there is no right bar button item at all.
    EXPECT_FALSE(cart->navigationItem()->rightBarButtonItem());
}

TEST_F(ShoppingCartViewControllerTest, StoresLinesSelectionAndQuantityGoThroughTheServer) {
    putInCart("101", 1);
    putInCart("201", 1);
    open();
    // Goods 101 and 201 belong to different stores, so the table has one section for each store.
    ASSERT_EQ(cart->tableview()->numberOfSections(), 2);
    EXPECT_TRUE(kit::Touch::showsText(*window, "Kelvora自营"));
    EXPECT_EQ(cart->tableview()->numberOfRows(0), 2);  // the line and the totals row

    auto cell = rowCell(0, 0);
    ASSERT_TRUE(cell);
    // The seeded rows give no selected value, and the wait below requires the tap to bring the
    // server's flag to 0. The screen's status must also read 0.
    ASSERT_TRUE(kit::Touch::tap(*cell->checkButton()));
    ASSERT_TRUE(waitForLine("101", [](const Value& line) { return line["selected"].intValue() == 0; }));

    ASSERT_TRUE(kit::Touch::tapText(*window, "编辑"));
    EXPECT_TRUE(cart->editing());
    // The cell is looked up again instead of reused, because cells can be rebuilt when the mode
    // changes or an answer arrives. The same holds for the reduce tap below, which fetches the row
    // anew.
    cell = rowCell(0, 0);
    ASSERT_TRUE(cell && cell->countingView());
    // Plus takes num from 1 to 2 on the server and on screen; reduce then brings both back to 1.
    ASSERT_TRUE(kit::Touch::tap(*cell->countingView()->plus()));
    ASSERT_TRUE(waitForLine("101", [](const Value& line) { return line["num"].intValue() == 2; }));
    ASSERT_TRUE(kit::Touch::tap(*rowCell(0, 0)->countingView()->reduce()));
    ASSERT_TRUE(waitForLine("101", [](const Value& line) { return line["num"].intValue() == 1; }));
    EXPECT_TRUE(cart->editing());  // an answer keeps the mode
}

TEST_F(ShoppingCartViewControllerTest, AStoresCheckBoxTurnsAllItsLinesAndNoOtherStores) {
    // 101 sits in one store, while 201 and 301 share the store shown in section 1, as the checks
    // on selected below show.
    putInCart("101", 1);
    putInCart("201", 1);
    putInCart("301", 1);
    // Records the requests reaching cart.index, so each toggle's parameters can be read back
    // through count() and last().
    ActionProbe changes{server, "cart.index"};
    open();
    // Lays out the table first so the section headers exist before headerViewForSection looks them
    // up.
    cart->tableview()->layoutSubviews();
    auto store = std::dynamic_pointer_cast<GoodsSectionView>(cart->tableview()->headerViewForSection(1));
    ASSERT_TRUE(store);
    // All lines start selected, so the first tap deselects the whole store.
    ASSERT_TRUE(store->checkButton()->isSelected());
    const std::string storeId = store->sourceDic()["store_id"].stringValue();
    auto selected = [&](const char* goodsId) { return cartLine(goodsId)["selected"].intValue(); };
    struct Step {
        const char* listedit;
        int selected;
    };
    // The steps run in order, each starting from the state the previous one left. Deselecting
    // sends listedit "2" and turns both of the store's lines to 0; reselecting sends "1" and turns
    // them back to 1.
    for (const Step& step : {Step{"2", 0}, Step{"1", 1}}) {
        SCOPED_TRACE(step.listedit);
        std::size_t before = changes.count();
        // The header is fetched anew on every round, since each answer rebuilds the screen.
        store = std::dynamic_pointer_cast<GoodsSectionView>(cart->tableview()->headerViewForSection(1));
        ASSERT_TRUE(store && kit::Touch::tap(*store->checkButton()));
        // Requiring a new request as well as the changed row keeps last() from reading the request
        // of an earlier step.
        ASSERT_TRUE(waitFor([&] { return changes.count() > before && selected("301") == step.selected; }));
        Value sent = changes.last();
        EXPECT_EQ(sent["action"].text(), "list");
        EXPECT_EQ(sent["sid"].text(), storeId);
        EXPECT_EQ(sent["listedit"].text(), step.listedit);
        EXPECT_EQ(selected("201"), step.selected);
        EXPECT_EQ(selected("101"), 1) << "another store's line";
    }
}

TEST_F(ShoppingCartViewControllerTest, WhileEditingATapOnALineOpensNothing) {
    registerMainStoryboard();  // the goods page
    putInCart("101", 1);
    open();
    // The picture reports its goods; a tap elsewhere on the row selects it.
    using Tap = std::function<bool()>;
    // Two ways of reaching the same line go through the same sequence: a tap on its picture
    // button, and row selection.
    const std::vector<std::pair<const char*, Tap>> taps = {
        {"picture", [&] { return kit::Touch::tap(*rowCell(0, 0)->pictureButton()); }},
        {"row", [&] {
             // Row selection is delivered by calling the controller's didSelectRow directly, so it
             // also reaches the controller while editing.
             cart->didSelectRow(*cart->tableview(), kit::IndexPath::forRow(0, 0));
             return true;
         }},
    };
    for (const auto& [name, tap] : taps) {
        SCOPED_TRACE(name);
        // Each round starts outside edit mode, because the round before ended with "完成" and a pop
        // back to the cart.
        ASSERT_TRUE(kit::Touch::tapText(*window, "编辑"));
        ASSERT_TRUE(tap());
        // Advancing the clock gives any push a chance to land before the top controller is
        // checked.
        advance(1);
        EXPECT_EQ(navigation->topViewController(), cart);
        ASSERT_TRUE(kit::Touch::tapText(*window, "完成"));
        EXPECT_FALSE(cart->editing());
        ASSERT_TRUE(tap());
        advance(1);
        // Out of edit mode the same tap pushes the goods page, and its goodID must be the line's
        // goods id.
        ASSERT_NE(navigation->topViewController(), cart);
        EXPECT_EQ(navigation->topViewController()->valueForKey("goodID"), Value("101"));
        // Popping without animation and waiting for idle puts the cart back on top before the next
        // round taps "编辑".
        navigation->popViewController(false);
        ASSERT_TRUE(waitForIdle());
    }
}

TEST_F(ShoppingCartViewControllerTest, DeleteRemovesOnlyTheLineSwiped) {
    putInCart("101", 1);
    putInCart("102", 1);
    open();
    // Row 1 of section 0 is goods 102, the row the wait below expects to disappear.
    ASSERT_TRUE(kit::ListTouch::swipeToDelete(*cart->tableview(), kit::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(kit::ListTouch::confirmDelete(*cart->tableview()));
    // The deletion is confirmed only once the server's row is gone.
    ASSERT_TRUE(waitFor([&] { return cartLine("102").isNil(); }));
    EXPECT_FALSE(cartLine("101").isNil());
}

// A finger dragged sideways across a line, on its picture or its text, in and out of edit mode,
// uncovers "删除" and never opens the goods; a drag back covers it; "删除" deletes that line.
TEST_F(ShoppingCartViewControllerTest, ASidewaysDragOnALineOffersDeleteAndNeverOpensTheGoods) {
    putInCart("101", 1);
    putInCart("102", 1);
    open();
    auto table = cart->tableview();
    const auto line = kit::IndexPath::forRow(0, 0);
    // The second round taps "编辑" and leaves edit mode on for the rest of the test.
    for (bool editing : {false, true}) {
        if (editing) ASSERT_TRUE(kit::Touch::tapText(*window, "编辑"));
        auto cell = rowCell(0, 0);
        ASSERT_TRUE(cell);
        // One drag starts on the picture button and one on the title text. Neither may be taken as
        // a tap that opens the goods page.
        for (kit::View* start : std::vector<kit::View*>{cell->pictureButton().get(), cell->titleLabel().get()}) {
            kit::Point from;
            ASSERT_TRUE(kit::Touch::visibleCenter(*start, from));
            // A 120-point drag to the left leaves this line swiped and "删除" visible.
            kit::Touch::drag(*window, from, from + kit::Point{-120, 0});
            EXPECT_EQ(navigation->viewControllers().size(), 1u) << "editing " << editing;
            ASSERT_EQ(table->swipedRow(), line) << "editing " << editing;
            EXPECT_TRUE(kit::Touch::showsText(*window, "删除"));
            // Dragging right from x 60 to 200 at the line's height shuts the swiped row again, so
            // the next start point finds the line at rest.
            kit::Touch::drag(*window, {60, from.y}, {200, from.y});
            EXPECT_FALSE(table->swipedRow().has_value());
            EXPECT_EQ(navigation->viewControllers().size(), 1u);
        }
    }
    // Both lines are shut after the loops, so "删除" shows only once row 1, goods 102, is swiped.
    ASSERT_TRUE(kit::ListTouch::swipeToDelete(*table, kit::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(kit::Touch::tapText(*window, "删除"));
    ASSERT_TRUE(waitFor([&] { return cartLine("102").isNil(); }));
    EXPECT_FALSE(cartLine("101").isNil());
    // Deleting through "删除" pushes nothing onto the navigation stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// While the finger is down a swiped line follows it, from where it stood (shut or open) and never
// past shut or fully open; at the lift it settles open when more than half its delete button shows,
// and shuts otherwise.
TEST_F(ShoppingCartViewControllerTest, ASwipedLineFollowsTheFingerAndSettlesOnTheLift) {
    putInCart("101", 1);
    open();
    auto table = cart->tableview();
    const auto line = kit::IndexPath::forRow(0, 0);
    auto cell = rowCell(0, 0);
    ASSERT_TRUE(cell);
    // Takes the title label's left edge in window coordinates. The title moves with the line, so
    // left() minus rest is the line's shift.
    auto left = [&] { return cell->titleLabel()->convertRectTo(cell->titleLabel()->bounds(), window.get()).minX(); };
    const double rest = left();
    ASSERT_TRUE(kit::ListTouch::swipeToDelete(*table, line));
    // openWidth is how far a fully open line stands left of rest, and the expected shifts below
    // are computed from it.
    const double openWidth = rest - left();
    ASSERT_GT(openWidth, 40);
    // The drag right shuts the line, so every case begins from rest unless it swipes open itself.
    kit::Touch::drag(*window, {60, cell->convertRectTo(cell->bounds(), window.get()).center().y},
                     {200, cell->convertRectTo(cell->bounds(), window.get()).center().y});
    ASSERT_FALSE(table->swipedRow().has_value());

    // Each case is a touch-down, a series of moves measured from the touch-down point, and a lift.
    // From shut, moves of -15, -40 and -60 are followed exactly, and letting go at 60 shows more
    // than half the button, so the line stays open. Moves of -30 then -200 stop at -openWidth. A
    // move of +20 from shut stays at 0. From open, a move of +12 gives -openWidth + 12.
    struct Case {
        bool startsOpen;
        std::vector<double> moves;  // the finger's way, in points to the right
        std::vector<double> shifts;  // where the line stands at each step, to the right of rest
        bool endsOpen;
    } cases[] = {
        {false, {-12, -25, -18}, {-12, -25, -18}, false},
        {false, {-10, -20, -30}, {-10, -20, -30}, false},  // let go at 30 of its width: under half
        {false, {-15, -40, -60}, {-15, -40, -60}, true},
        {false, {-30, -200}, {-30, -openWidth}, true},
        {false, {20}, {0}, false},
        {true, {15, 50}, {-openWidth + 15, -openWidth + 50}, false},
        {true, {12, 30}, {-openWidth + 12, -openWidth + 30}, true},  // more than half still shows
        {true, {12, -10}, {-openWidth + 12, -openWidth}, true},    // pushed back fully open
        {true, {200}, {0}, false},
    };
    // Touches are fed straight to the window's dispatcher, so the test decides each begin, move
    // and end and the time between them.
    auto& finger = kit::Touch::dispatcherFor(*window);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.moves) + (c.startsOpen ? " from open" : " from shut"));
        if (c.startsOpen) {
            ASSERT_TRUE(kit::ListTouch::swipeToDelete(*table, line));
        }
        kit::Point from;
        ASSERT_TRUE(kit::Touch::visibleCenter(*cell->titleLabel(), from));
        from.x = std::max(from.x, 150.0);
        finger.touchBegan(from);
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            // The clock advances one step before each move, so the moves reach the dispatcher at
            // separate times.
            advance(kit::ListTouch::stepSeconds);
            finger.touchMoved(from + kit::Point{c.moves[i], 0});
            EXPECT_NEAR(left() - rest, c.shifts[i], 0.01) << "step " << i;
        }
        // The lift happens at the last move's point, so the settling depends on how far the line
        // stood at that moment.
        finger.touchEnded(from + kit::Point{c.moves.back(), 0});
        EXPECT_EQ(table->swipedRow().has_value(), c.endsOpen);
        EXPECT_NEAR(left() - rest, c.endsOpen ? -openWidth : 0, 0.01) << "after the lift";
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << "a sideways drag opens no goods";
        // Shuts the line so the next case's startsOpen alone decides where it begins.
        table->endSwipeToDelete();
    }
}

// A swiped line slides left as a whole, as a phone's table does: every part of it (check box,
// picture, texts, price, stepper) moves by the width of "删除", which stands beside it and covers
// nothing of it, shown and while editing; a drag back puts it where it was.
TEST_F(ShoppingCartViewControllerTest, ASwipedLineSlidesAsideAndDeleteCoversNothingOfIt) {
    putInCart("101", 1);
    putInCart("102", 1);
    open();
    auto table = cart->tableview();
    // Window coordinates let parts with different superviews be compared before and after.
    auto inWindow = [&](const kit::View& view) { return view.convertRectTo(view.bounds(), window.get()); };
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "shown");
        if (editing) ASSERT_TRUE(kit::Touch::tapText(*window, "编辑"));
        auto cell = rowCell(0, 0);
        ASSERT_TRUE(cell);
        std::vector<std::pair<kit::View::Ptr, kit::Rect>> parts;
        for (const kit::View::Ptr& view : std::initializer_list<kit::View::Ptr>{
                 cell->checkButton(), cell->pictureView(), cell->pictureButton(), cell->titleLabel(), cell->priceLabel(),
                 cell->infoLabel(), cell->numLabel(), cell->countingView()}) {
            // Hidden or empty parts have no place to compare, so only the parts showing in the
            // current mode are kept.
            if (!view->isHidden() && !view->bounds().isEmpty()) parts.emplace_back(view, inWindow(*view));
        }
        ASSERT_TRUE(kit::ListTouch::swipeToDelete(*table, kit::IndexPath::forRow(0, 0)));
        auto button = cell->deleteConfirmationButton();
        ASSERT_TRUE(button);
        kit::Rect deleteRect = inWindow(*button);
        for (const auto& [view, before] : parts) {
            kit::Rect after = inWindow(*view);
            // Each kept part moves left by exactly the button's width. For example, with a
            // 70-point button, a part at x 20 must end at x -50.
            EXPECT_DOUBLE_EQ(after.minX(), before.minX() - deleteRect.width()) << view->typeName() << " slides";
            // A part's right edge may not pass the button's left edge, allowing 0.01 for rounding.
            EXPECT_LE(after.maxX(), deleteRect.minX() + 0.01) << view->typeName() << " under 删除";
        }
        kit::Point from = deleteRect.center();
        kit::Touch::drag(*window, {60, from.y}, {200, from.y});
        ASSERT_FALSE(table->swipedRow().has_value());
        // Exact equality is required, so shutting must restore every part to the position it had
        // before.
        for (const auto& [view, before] : parts) EXPECT_EQ(inWindow(*view), before) << view->typeName() << " back";
    }
}

TEST_F(ShoppingCartViewControllerTest, AStoresCheckoutOpensTheCheckoutForThatStore) {
    putInCart("101", 1);
    putInCart("201", 1);
    open();
    // Row 1 of section 1 is the second store's totals row, since each store has its line followed
    // by a totals row.
    auto totals = cart->tableview()->cellForRow(kit::IndexPath::forRow(1, 1));
    ASSERT_TRUE(totals);
    // buyID is called directly with store id "4". The pushed checkout must carry that id as sid,
    // with type "2".
    cart->buyID(*std::dynamic_pointer_cast<GoodsAmountTableViewCell>(totals), "4");
    auto checkout = std::dynamic_pointer_cast<PayViewController>(navigation->topViewController());
    ASSERT_TRUE(checkout);
    EXPECT_EQ(checkout->sourceDic()["sid"], Value("4"));
    EXPECT_EQ(checkout->sourceDic()["type"], Value("2"));
}
