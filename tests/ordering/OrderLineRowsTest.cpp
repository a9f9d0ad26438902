// The order-line rows: goods lines in the cart's operation mode and in display mode, the store
// header, the promotion row and the totals row.

#include <gmock/gmock.h>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "ordering/GoodsAmountTableViewCell.h"
#include "ordering/GoodsSectionView.h"
#include "ordering/GoodsTableViewCell.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

// Everything the rows report, one line each.
class RowRecorder : public GoodsTableDelegate, public GoodsSectionDelegate, public GoodsAmountDelegate {
public:
    // Records the check box's new state with std::to_string of a bool, which gives "1" or "0", so
    // a tap that clears a ticked box reads "select 0 101".
    void select(GoodsTableViewCell&, bool selected, const std::string& rowID) override {
        said.push_back("select " + std::to_string(selected) + " " + rowID);
    }
    // The number is the count the stepper reports; in the tap test a line of 2 gives "plus 3" and
    // then "reduce 2", so each step reports the count after it.
    void reduceRowID(GoodsTableViewCell&, const std::string& number, const std::string& rowID) override {
        said.push_back("reduce " + number + " " + rowID);
    }
    void plusRowID(GoodsTableViewCell&, const std::string& number, const std::string& rowID) override {
        said.push_back("plus " + number + " " + rowID);
    }
    // Only the promotion's sp_id is kept, so a row built with kPromotion reports "activity 7".
    void activityDic(GoodsTableViewCell&, const Value& promotion) override {
        said.push_back("activity " + promotion["sp_id"].stringValue());
    }
    void goodsID(GoodsTableViewCell&, const std::string& goodsId) override { said.push_back("goods " + goodsId); }
    // The store header's overload of select is told apart from the cell's by its first parameter's
    // type, and it writes "store" so the two never mix in said.
    void select(GoodsSectionView&, bool selected, const std::string& sectionID) override {
        said.push_back("store " + std::to_string(selected) + " " + sectionID);
    }
    void buyID(GoodsAmountTableViewCell&, const std::string& storeId) override { said.push_back("buy " + storeId); }

    // Filled in the order the delegates are called; tests compare the whole vector, so an extra or
    // reordered report fails them.
    std::vector<std::string> said;
};

// A goods line of 2 at 128.00 with stock 5, status "1" and limit "0"; entries in extra replace the
// defaults of the same key, which the limit, stock and name cases below rely on.
Value line(Value extra = Value::dictionary()) {
    Value record = Value::dictionary({{"goods_id", "101"}, {"goods_image", "http://127.0.0.1:1/none.png"},
                                      {"goods_name", "日本进口保湿面霜"}, {"goods_price", "128.00"},
                                      {"goods_spec", "50ml"}, {"goods_num", "2"}, {"status", "1"},
                                      {"goods_stock", "5"}, {"goods_limit", "0"}});
    record.addEntries(extra);
    return record;
}

// A promotion the member takes part in (inAct 1), with sp_id "7" as the id the row reports when
// tapped.
const Value kPromotion = Value::dictionary({{"type", "满减"}, {"desc", "满199减20"}, {"inAct", 1}, {"sp_id", "7"}});

// Builds the row model from a record, attaches kPromotion when asked, and wraps it in a frame for
// cart mode (operation true) or display mode; the frame's rects and height are what the tests
// read.
std::shared_ptr<TBBaseGoodsFrame> frameOf(const Value& record, bool operation, bool promotion = false) {
    auto model = TBGoodsModel::statusWithDictionary(record);
    if (promotion) model->setActivityInfo(kPromotion);
    auto frame = std::make_shared<TBBaseGoodsFrame>();
    frame->setOperation(operation);
    frame->setStatus(model);
    return frame;
}

class OrderLineRowsTest : public ShopFixture {
protected:
    // The cell gets the screen's width and the frame's own height, is configured, gets the
    // recorder as its delegate and is added to the root view, so it is on screen for the taps.
    std::shared_ptr<GoodsTableViewCell> shownCell(const std::shared_ptr<TBBaseGoodsFrame>& frame, bool edit) {
        auto cell = kit::make<GoodsTableViewCell>(kit::TableViewCellStyle::Default, GoodsTableViewCell::reuseID);
        cell->setFrame({0, 0, kit::Screen::main().width(), frame->cellHeight()});
        cell->configWithGoodsTableViewCell(frame, edit);
        cell->setDelegate(recorder);
        root->view()->addSubview(cell);
        return cell;
    }

    // Layout values here are design units times r, so sizes written without r (the 70 by 15 price,
    // the 15 of the limit line) are the ones that do not scale.
    double r = ratio();
    double screenWidth = kit::Screen::main().width();
    std::shared_ptr<RowRecorder> recorder = std::make_shared<RowRecorder>();
};

}  // namespace

// The price is shown with "¥ " in front, status "1" means selected and a stock of 5 means in
// stock.
TEST_F(OrderLineRowsTest, ModelCopiesTheLineAndTreatsNullAsAbsent) {
    auto model = TBGoodsModel::statusWithDictionary(line());
    EXPECT_EQ(model->goodPrice(), "¥ 128.00");
    EXPECT_EQ(model->goodNum(), "2");
    EXPECT_TRUE(model->selected());
    EXPECT_TRUE(model->isHasStock());
    // Three ways a line has no stock: an explicit null, the text "0", and an empty Value; nil
    // values are removed, so that case tests a record with no goods_stock key at all.
    for (const Value& stock : {Value::null(), Value("0"), Value()}) {
        Value record = line();
        record.set("goods_stock", stock);
        if (stock.isNil()) record.remove("goods_stock");
        auto empty = TBGoodsModel::statusWithDictionary(record);
        EXPECT_FALSE(empty->isHasStock()) << stock.description();
    }
    // A record holding nothing but a null name gives a model with no title and no id, and an
    // absent status counts as not selected.
    auto bare = TBGoodsModel::statusWithDictionary(Value::dictionary({{"goods_name", Value::null()}}));
    EXPECT_FALSE(bare->goodTitle());
    EXPECT_FALSE(bare->goodID());
    EXPECT_FALSE(bare->selected());
}

TEST_F(OrderLineRowsTest, FrameLaysTheRowOutInEitherMode) {
    // One row per layout: mode, promotion, limit text, then the expected picture x and height in
    // design units.
    struct Case {
        bool operation;
        bool promotion;
        const char* limit;
        double pictureX;
        double height;
    };
    // Worked case four: display mode puts the picture at 30r (cart mode leaves 100r for the check
    // box), the promotion adds a 60r row above, raising 210 to 270, and limit "3" adds 15 for the
    // limit line, giving 270r + 15.
    for (const Case& c : {Case{false, false, "0", 30, 210}, Case{true, false, "0", 100, 210},
                          Case{true, true, "0", 100, 270}, Case{false, true, "3", 30, 270 + 15}}) {
        auto frame = frameOf(line(Value::dictionary({{"goods_limit", c.limit}})), c.operation, c.promotion);
        double top = c.promotion ? 60 * r : 0;
        // The limit line's 15 is added after scaling, so it is not multiplied by r.
        double extra = std::string(c.limit) == "3" ? 15 : 0;
        EXPECT_DOUBLE_EQ(frame->cellHeight(), c.height * r + extra);
        EXPECT_EQ(frame->imageRect(), (kit::Rect{c.pictureX * r, top + 30 * r, 150 * r, 150 * r}));
        EXPECT_EQ(frame->imageButtonRect(), frame->imageRect());
        kit::Rect promotionRow = c.promotion ? kit::Rect(0, 0, screenWidth, 60 * r) : kit::Rect();
        // The check box is 100r square and vertically centred on the 150r picture: both centres
        // lie 105r below top.
        kit::Rect checkBox = c.operation ? kit::Rect(0, top + 55 * r, 100 * r, 100 * r) : kit::Rect();
        EXPECT_EQ(frame->activityInfoRect(), promotionRow);
        EXPECT_EQ(frame->selectRect(), checkBox) << "check box only in the cart";
        // The price is a fixed 70 by 15 box whose right edge is 30r from the screen's right.
        EXPECT_EQ(frame->goodPriceRect(), (kit::Rect{screenWidth - 70 - 30 * r, top + 30 * r, 70, 15}));
        // The title runs from 20r right of the picture to 20r left of the price; with r = 1, a 375
        // wide screen and the picture ending at 180, that is 375 - 70 - 30 - 180 - 40 = 55.
        double titleWidth = screenWidth - 70 - 30 * r - frame->imageRect().maxX() - 40 * r;
        EXPECT_DOUBLE_EQ(frame->goodTitleRect().width(), titleWidth);
        const double textX = frame->imageRect().maxX() + 20 * r, pictureBottom = frame->imageRect().maxY();
        EXPECT_EQ(frame->goodInfoRect(), (kit::Rect{textX, pictureBottom - 15, titleWidth, 15}));
        // The 234r by 54r stepper sits on the picture's bottom, as the 15 high spec line does.
        EXPECT_EQ(frame->countingRect(), (kit::Rect{textX, pictureBottom - 54 * r, 234 * r, 54 * r}));
        EXPECT_EQ(frame->saleRect(), kit::Rect{}) << "in stock";
    }
    // A null stock turns the sold-out rect into a copy of the picture's rect, laid over it.
    auto soldOut = frameOf(line(Value::dictionary({{"goods_stock", Value::null()}})), false);
    EXPECT_EQ(soldOut->saleRect(), soldOut->imageRect());
}

TEST_F(OrderLineRowsTest, LongNamesAreCutToTwoLines) {
    // Twelve copies of a long name are far more than two lines at the title width, so the height
    // stops at longestTitleHeight.
    std::string longName;
    for (int i = 0; i < 12; ++i) longName += "日本原装进口深层保湿面霜";
    auto cut = frameOf(line(Value::dictionary({{"goods_name", longName}})), false);
    EXPECT_DOUBLE_EQ(cut->goodTitleRect().height(), TBBaseGoodsFrame::longestTitleHeight);
    auto shortName = frameOf(line(Value::dictionary({{"goods_name", "面霜"}})), false);
    std::string name = "面霜";
    // A short name keeps its measured height: the text in the 12 point font at the title's own
    // width.
    EXPECT_DOUBLE_EQ(shortName->goodTitleRect().height(),
                     Utility::getTextString(&name, Palette::font(12), static_cast<float>(shortName->goodTitleRect().width())).height);
    EXPECT_LT(shortName->goodTitleRect().height(), TBBaseGoodsFrame::longestTitleHeight);
}

TEST_F(OrderLineRowsTest, CellShowsQuantityOrStepperLimitAndSoldOut) {
    // A cart-mode frame with a limit of 3, first configured without editing.
    auto frame = frameOf(line(Value::dictionary({{"goods_limit", "3"}})), true);
    auto cell = shownCell(frame, false);
    EXPECT_EQ(cell->titleLabel()->text(), "日本进口保湿面霜");
    EXPECT_EQ(cell->priceLabel()->text(), "¥ 128.00");
    // Without editing the count is shown as "x 2" text and the spec line is visible, while the
    // stepper stays hidden.
    EXPECT_EQ(cell->numLabel()->text(), "x 2");
    EXPECT_EQ(cell->infoLabel()->text(), "50ml");
    EXPECT_TRUE(cell->countingView()->isHidden());
    EXPECT_FALSE(cell->limitLabel()->isHidden());
    // A limit of 3 shows the limit label with that number in its text.
    EXPECT_EQ(cell->limitLabel()->text(), "限购3件");
    EXPECT_TRUE(cell->saleNoView()->isHidden());
    // No promotion was attached, so the promotion row is hidden; the box is ticked because status
    // is "1".
    EXPECT_TRUE(cell->rowView()->isHidden());
    EXPECT_TRUE(cell->checkButton()->isSelected());

    // Reconfiguring the same cell with editing on swaps the quantity text and spec for the
    // stepper, placed at the frame's countingRect and starting from goods_num.
    cell->configWithGoodsTableViewCell(frame, true);
    EXPECT_TRUE(cell->numLabel()->isHidden());
    EXPECT_TRUE(cell->infoLabel()->isHidden());
    EXPECT_FALSE(cell->countingView()->isHidden());
    EXPECT_EQ(cell->countingView()->frame(), frame->countingRect());
    EXPECT_EQ(cell->countingView()->currentNum(), Value("2"));

    // A display-mode line without stock but with a promotion: the check box follows the frame's
    // mode, so it hides here, while the sold-out cover and the promotion row appear.
    auto soldOut = frameOf(line(Value::dictionary({{"goods_stock", Value::null()}})), false, true);
    cell->configWithGoodsTableViewCell(soldOut, false);
    EXPECT_FALSE(cell->numLabel()->isHidden());
    EXPECT_EQ(cell->numLabel()->text(), "x 2");
    EXPECT_TRUE(cell->countingView()->isHidden());
    EXPECT_TRUE(cell->limitLabel()->isHidden());
    EXPECT_FALSE(cell->saleNoView()->isHidden());
    EXPECT_EQ(cell->saleNoView()->frame(), soldOut->imageRect());
    EXPECT_FALSE(cell->rowView()->isHidden());
    EXPECT_TRUE(cell->checkButton()->isHidden()) << "no check box in display mode";
}

TEST_F(OrderLineRowsTest, CellReportsItsTapsWithTheGoodsId) {
    // A cart-mode cell with promotion, limit 3 and editing on, so the box, stepper, picture and
    // promotion row are all there to tap.
    auto cell = shownCell(frameOf(line(Value::dictionary({{"goods_limit", "3"}})), true, true), true);
    ASSERT_TRUE(kit::Touch::tap(*cell->checkButton()));
    // The tap clears the ticked box, and the report that follows carries the new state, "select
    // 0".
    EXPECT_FALSE(cell->checkButton()->isSelected());
    ASSERT_TRUE(kit::Touch::tap(*cell->countingView()->plus()));
    ASSERT_TRUE(kit::Touch::tap(*cell->countingView()->reduce()));
    ASSERT_TRUE(kit::Touch::tap(*cell->pictureButton()));
    ASSERT_TRUE(kit::Touch::tap(*cell->rowView()->button()));
    // The reports come in tap order, each carrying goods id 101, except the promotion row, which
    // carries the promotion's sp_id.
    EXPECT_EQ(recorder->said, (std::vector<std::string>{"select 0 101", "plus 3 101", "reduce 2 101", "goods 101", "activity 7"}));

    // With the delegate gone the tap still flips the box back to ticked, with no one to hear of
    // it.
    cell->setDelegate(nullptr);
    ASSERT_TRUE(kit::Touch::tap(*cell->checkButton()));
    EXPECT_TRUE(cell->checkButton()->isSelected()) << "without an owner the box only flips";
}

TEST_F(OrderLineRowsTest, PromotionRowColoursItsDescriptionByMembership) {
    // The member flag is given as the number 1 and as the text "0"; the description's first run
    // takes grey02 for the first and red for the second.
    for (auto [inAct, colour] : {std::pair{Value(1), Palette::grey02()}, std::pair{Value("0"), kit::Color::redColor()}}) {
        auto row = kit::make<GoodsRowView>();
        Value promotion = kPromotion.copy();
        promotion.set("inAct", inAct);
        row->setSourceDic(promotion);
        EXPECT_EQ(row->typeBadge()->currentTitle(), "满减");
        ASSERT_TRUE(row->descLabel()->attributedText());
        const kit::AttributedString& text = *row->descLabel()->attributedText();
        // The description is the promotion's desc after two leading spaces, and the last run is an
        // image attachment rather than text.
        EXPECT_EQ(text.runs().front().text, "  满199减20");
        EXPECT_EQ(text.runs().front().attributes.color, colour);
        EXPECT_TRUE(text.runs().back().attachment) << "ends with the small arrow";
    }
}

TEST_F(OrderLineRowsTest, StoreHeaderShowsCheckNameAndOwnShopMark) {
    auto header = kit::make<GoodsSectionView>();
    header->setDelegate(recorder);
    root->view()->addSubview(header);
    header->setFrame({0, 0, screenWidth, 90 * r});
    // storelist 1 and true in the call show the check box ticked; the own-shop flag 1 shows the
    // mark.
    Value store = Value::dictionary({{"store_id", "0"}, {"store_name", "Kelvora自营"}, {"is_own_shop", 1}, {"storelist", 1}});
    header->configWidthGoodsSectionView(store, true);
    EXPECT_FALSE(header->checkButton()->isHidden());
    EXPECT_TRUE(header->checkButton()->isSelected());
    // The name starts at 100r, leaving room for the box, and the mark follows 20r after the name's
    // end.
    EXPECT_DOUBLE_EQ(header->nameLabel()->frame().x(), 100 * r);
    EXPECT_FALSE(header->ownShopMark()->isHidden());
    EXPECT_DOUBLE_EQ(header->ownShopMark()->frame().x(), header->nameLabel()->frame().maxX() + 20 * r);
    ASSERT_TRUE(kit::Touch::tap(*header->checkButton()));
    // The tap unticks the header and reports store_id "0", hence "store 0 0".
    EXPECT_EQ(recorder->said, (std::vector<std::string>{"store 0 0"}));

    // A null own-shop flag hides the mark; with storelist 2 and false the box hides and the name
    // moves back to 30r.
    store.set("is_own_shop", Value::null());
    store.set("storelist", 2);
    header->configWidthGoodsSectionView(store, false);
    EXPECT_TRUE(header->checkButton()->isHidden());
    EXPECT_DOUBLE_EQ(header->nameLabel()->frame().x(), 30 * r);
    EXPECT_TRUE(header->ownShopMark()->isHidden());
}

TEST_F(OrderLineRowsTest, TotalsRowInTheCartAndAtTheCheckout) {
    std::string sample = "ZhanWeiFu";
    // h is the height of one line of 14 point text with no width limit, the unit the five amount
    // lines are counted in.
    double h = Utility::getTextString(&sample, Palette::font(14), std::numeric_limits<float>::max()).height;
    // The five value labels show, in order, the goods total, discount, tax, freight and total,
    // each as its text after a prefix.
    Value store = Value::dictionary({{"store_id", "3"}, {"totalPrice", "256.00"}, {"discount", "-20.00"}, {"totalTax", "30.00"},
                                     {"freight", "0.00"}, {"total", "266.00"}, {"goods_num", "2"}});
    struct Case {
        bool operation;
        Value isexcess;
        int storelist;
        bool buttonShown, buttonTakesTouches, noticeShown;
        double height;
    };
    // Display mode is 5h + 180r with no button; the cart adds 30r and a 58r button; storelist 2 or
    // an excess flag leaves the button shown but untouchable, and only in the cart does the excess
    // flag add the 130r notice, so the last case is 5h + 210r + 58r + 130r.
    for (const Case& c : {Case{false, Value(1), 1, false, false, false, 5 * h + 180 * r},
                          Case{true, Value(0), 1, true, true, false, 5 * h + 210 * r + 58 * r},
                          Case{true, Value(0), 2, true, false, false, 5 * h + 210 * r + 58 * r},
                          Case{true, Value("1"), 1, true, false, true, 5 * h + 210 * r + 58 * r + 130 * r}}) {
        // Each case starts from a copy, so the flags set for one case do not carry into the next.
        Value record = store.copy();
        record.set("isexcess", c.isexcess);
        record.set("storelist", c.storelist);
        auto cell = kit::make<GoodsAmountTableViewCell>(kit::TableViewCellStyle::Default, GoodsAmountTableViewCell::reuseID);
        cell->configWithGoodsAmountTableViewCell(record, c.operation);
        std::vector<std::string> values;
        for (const auto& label : cell->valueLabels()) values.push_back(label->text());
        EXPECT_EQ(values, (std::vector<std::string>{"¥ 256.00", "- ¥ -20.00", "¥ 30.00", "¥ 0.00", "¥ 266.00"}));
        EXPECT_EQ(!cell->buyButton()->isHidden(), c.buttonShown);
        // The button counts as taking touches only while shown and interaction-enabled; its title
        // colour says the same, accent against grey06.
        EXPECT_EQ(!cell->buyButton()->isHidden() && cell->buyButton()->isUserInteractionEnabled(), c.buttonTakesTouches);
        EXPECT_EQ(!cell->noticeLabel()->isHidden(), c.noticeShown);
        // The selected-count line appears only in the cart and is built from goods_num.
        EXPECT_EQ(!cell->countLabel()->isHidden(), c.operation);
        EXPECT_DOUBLE_EQ(GoodsAmountTableViewCell::cellHeight(record, c.operation), c.height);
        if (c.buttonShown) {
            EXPECT_EQ(cell->buyButton()->currentTitleColor(), c.buttonTakesTouches ? Palette::accent() : Palette::grey06());
        }
        if (c.operation) {
            EXPECT_EQ(cell->countLabel()->attributedText()->string(), "已选商品2件");
        }
    }
}

// The five amount lines stand 30r apart, never touching, and the row is as high as what it holds:
// in the cart the button ends 30r above the row's bottom, at the checkout the last line does.
TEST_F(OrderLineRowsTest, TotalsLinesStandApartAndFillTheirRow) {
    // Only the total and storelist are given; the missing amounts change no positions.
    Value store = Value::dictionary({{"store_id", "3"}, {"total", "266.00"}, {"storelist", 1}});
    auto cell = kit::make<GoodsAmountTableViewCell>(kit::TableViewCellStyle::Default, GoodsAmountTableViewCell::reuseID);
    cell->configWithGoodsAmountTableViewCell(store, true);
    const auto& titles = cell->titleLabels();
    // The first title starts 30r down and each following one 30r below the previous one's bottom,
    // with its value label on the same y.
    EXPECT_DOUBLE_EQ(titles[0]->frame().y(), 30 * r);
    for (std::size_t i = 1; i < titles.size(); ++i) {
        EXPECT_DOUBLE_EQ(titles[i]->frame().y(), titles[i - 1]->frame().maxY() + 30 * r) << i;
        EXPECT_DOUBLE_EQ(cell->valueLabels()[i]->frame().y(), titles[i]->frame().y()) << i;
    }
    EXPECT_NEAR(cell->buyButton()->frame().maxY() + 30 * r, GoodsAmountTableViewCell::cellHeight(store, true), 1e-9);
    EXPECT_NEAR(titles[4]->frame().maxY() + 30 * r, GoodsAmountTableViewCell::cellHeight(store, false), 1e-9);
}

TEST_F(OrderLineRowsTest, CheckoutButtonAsksForALoginFirst) {
    auto cell = kit::make<GoodsAmountTableViewCell>(kit::TableViewCellStyle::Default, GoodsAmountTableViewCell::reuseID);
    cell->setFrame({0, 0, screenWidth, 300});
    // Configured in cart mode with storelist 1, so the buy button is shown and takes touches.
    cell->configWithGoodsAmountTableViewCell(Value::dictionary({{"store_id", "3"}, {"storelist", 1}}), true);
    cell->setDelegate(recorder);
    root->view()->addSubview(cell);
    // Logged out, the tap reports nothing and presents the login screen instead.
    ASSERT_TRUE(kit::Touch::tap(*cell->buyButton()));
    EXPECT_TRUE(recorder->said.empty());
    EXPECT_TRUE(root->presentedViewController()) << "the login screen";
    // The login screen is dismissed and logIn called directly; the second tap then reaches the
    // delegate with store_id "3".
    root->dismissViewController(false);
    advance(1);
    logIn();
    ASSERT_TRUE(kit::Touch::tap(*cell->buyButton()));
    EXPECT_EQ(recorder->said, (std::vector<std::string>{"buy 3"}));
}
