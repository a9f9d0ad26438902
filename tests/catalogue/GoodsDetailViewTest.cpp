/*
 * These tests check the goods detail header view and its tab footer away from the page. Records
 * come from the shop server through ZTNetRequest, are passed to configGoodsDetailView, and the
 * view is added to the fixture's root. Frames are then compared with sizes from ratio(), the
 * screen width and Utility's text measuring. The tests cover platform layout (self "1") and store
 * layout (self "0"), other or broken records, the tax row gated by open_tax, the rules row calling
 * the delegate, and the banner's pages with lazy views for long lists. They end with the footer
 * tab bar, which reports only changes of tab.
 */
#include "catalogue/GoodsDetailView.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/GoodsDetailFooterView.h"
#include "catalogue/RulesView.h"
#include "catalogue/UIAboutTaxView.h"
#include "core/AppDelegate.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "core/ZTPageControl.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::GoodsDetailFooterView;
using kelvora::GoodsDetailView;

namespace {

// The listener records each delegate call in order, so tests can check both count and content.
struct HeaderListener : kelvora::GoodsDetailDelegate {
    std::vector<std::string> rules;
    std::vector<unsigned long> bannerTaps;
    void rulesID(GoodsDetailView&, const std::string& id) override { rules.push_back(id); }
    void didTapBannerAtIndex(GoodsDetailView&, kit::ScrollView&, unsigned long index) override {
        bannerTaps.push_back(index);
    }
};

struct TabListener : kelvora::GoodsDetailFooterDelegate {
    std::vector<long> tabs;
    void goodsDetailFooter(long index) override { tabs.push_back(index); }
};

// The height a label should have comes from the same Utility measure, using STHeitiSC-Light at the
// given size. The width is narrowed to float, and an attributed text is passed through when given.
double measured(const std::string& text, double size, double width, const kit::AttributedString* attributed = nullptr) {
    return kelvora::Utility::getTextString(&text, kit::Font::named("STHeitiSC-Light", size), static_cast<float>(width),
                                           attributed)
        .height;
}

// Parts a layout leaves out are expected to keep the default empty rect.
bool zeroFrame(const kit::View& view) { return view.frame() == kit::Rect{}; }

// The runs of an attributed text from a UTF-16 position on all strike through; those before do not.
void expectStruckFrom(const kit::AttributedString& text, std::size_t from) {
    // position counts UTF-16 units through AttributedString::length, so from is a UTF-16 index.
    // For example, 6 skips the six characters of "国内参考价：".
    std::size_t position = 0;
    for (const auto& run : text.runs()) {
        EXPECT_EQ(run.attributes.strikethrough, position >= from) << run.text;
        position += kit::AttributedString(run.text).length();
    }
}

}  // namespace

class GoodsDetailViewTest : public ShopFixture {
protected:
    // s is the margin, 30 points scaled, W is the screen width and E is the content width inside
    // two margins. At ratio 0.5, s is 15 and E is the application frame width minus 30.
    GoodsDetailViewTest() {
        scale = kelvora::ratio();
        s = 30 * scale;
        W = kit::Screen::main().bounds().width();
        E = kit::Screen::main().applicationFrame().width() - 2 * s;
    }

    kit::Value fetchDetail(const std::string& goodsId) {
        kit::Value record;
        kelvora::ZTNetRequest::request().requestAction(
            "", kit::Value::dictionary({{"c", "goods.getGoodDetail"}, {"goodsid", goodsId}}), "", true,
            [&record](kit::Value reply) { record = reply["list"]; });
        EXPECT_TRUE(waitFor([&] { return record.isDictionary(); })) << goodsId;
        return record;
    }

    // The delegate is set before configuring, and the view is configured before it is added to the
    // root.
    std::shared_ptr<GoodsDetailView> header(const kit::Value& record) {
        auto view = kit::make<GoodsDetailView>();
        view->setDelegate(listener);
        view->configGoodsDetailView(record);
        root->view()->addSubview(view);
        return view;
    }

    double scale = 0, s = 0, W = 0, E = 0;
    // The listener is owned here and reset in the rules test to show a header whose owner has
    // gone.
    std::shared_ptr<HeaderListener> listener = std::make_shared<HeaderListener>();
};

TEST_F(GoodsDetailViewTest, PlatformGoodsStackPricesReferenceOriginTaxAndRules) {
    kit::Value record = fetchDetail("101");
    ASSERT_EQ(record["self"].stringValue(), "1");
    // A store name is set so it shows up in the origin line of platform goods.
    record.set("store_name", "花王官方店");
    auto view = header(record);

    auto name = view->goodsTitleLB();
    EXPECT_EQ(name->text(), record["goods_name"].stringValue());
    // The title starts one margin below the W-by-W banner and takes the measured height of its
    // text at 16 points.
    EXPECT_EQ(name->frame(), (kit::Rect{{s, W + s}, {E, measured(name->text(), 16, E)}}));

    auto price = view->priceLB();
    // The price line is "¥ ", the price and five spaces, with the platform mark attached after
    // them.
    std::string priceText = "¥ " + record["goods_price"].stringValue() + "     ";
    ASSERT_TRUE(price->attributedText());
    const auto& priceRuns = price->attributedText()->runs();
    ASSERT_TRUE(priceRuns.back().attachment);  // the platform mark closes the line
    EXPECT_EQ(priceRuns.back().attachment->size, (kit::Size{49, 15}));
    EXPECT_FALSE(priceRuns.back().attachment->image.isNull());
    EXPECT_EQ(price->attributedText()->string(), priceText + "\xEF\xBF\xBC");
    EXPECT_DOUBLE_EQ(price->top(), name->bottom() + s);
    EXPECT_GT(price->height(), 23);

    auto reference = view->lastPriceLB();
    EXPECT_EQ(reference->text(), "国内参考价：¥ " + record["goods_marketprice"].stringValue());
    // The reference price is struck only after the six-character label.
    expectStruckFrom(*reference->attributedText(), 6);
    EXPECT_DOUBLE_EQ(reference->top(), price->bottom() + s);

    auto origin = view->addressLB();
    EXPECT_EQ(origin->text(), "日本     花王官方店");
    EXPECT_EQ(origin->frame(), (kit::Rect{{s, reference->bottom() + s}, {E, measured(origin->text(), 14, E)}}));

    auto tax = view->aboutTaxViewView();
    // The tax view is 50 by 30, centred on the reference line's height, and ends one margin from
    // the right edge.
    EXPECT_EQ(tax->frame().size, (kit::Size{50, 30}));
    EXPECT_DOUBLE_EQ(tax->centerY(), reference->centerY());
    EXPECT_DOUBLE_EQ(tax->right(), W - s);

    auto advertising = view->goodsDetailLB();
    EXPECT_EQ(advertising->text(), record["goods_adv"].stringValue());
    EXPECT_DOUBLE_EQ(advertising->top(), origin->bottom() + 40 * scale);
    // The advertising label is measured with its own attributed text, so attributes that change
    // line height count.
    EXPECT_DOUBLE_EQ(advertising->height(),
                     measured(advertising->text(), 14, E, &*advertising->attributedText()));

    // Platform goods leave every part of the store block at the empty rect.
    for (const auto& storePart : std::vector<kit::View::Ptr>{view->avatarIMG(), view->shopNameLB(), view->fansNumLB(),
                                                              view->iconRenZheng(), view->dangBaoLB()}) {
        EXPECT_TRUE(zeroFrame(*storePart));
    }

    auto rules = view->rulesView();
    EXPECT_FALSE(rules->isHidden());
    EXPECT_EQ(rules->titleLB()->text(), record["goods_rules"].stringValue());
    // The rules row spans the full width and is 76 points scaled tall, with two margins above it.
    // The brand tag follows two margins below it, and the view ends 100 points scaled under the
    // brand detail.
    EXPECT_EQ(rules->frame(), (kit::Rect{{0, advertising->bottom() + 2 * s}, {W, 76 * scale}}));
    EXPECT_DOUBLE_EQ(view->brandTagLB()->top(), rules->bottom() + 2 * s);
    EXPECT_DOUBLE_EQ(view->frame().height(), view->brandDetailLB()->bottom() + 100 * scale);
}

TEST_F(GoodsDetailViewTest, TaxRowGetsAmountAndRateOnlyWhenTaxIsOpen) {
    kit::Value record = fetchDetail("101");
    record.set("tax", "12.50");
    record.set("tax_rate", "11.9");
    struct Case {
        kit::Value openTax;
        std::string amount;
        std::string logged;
    };
    // Only open_tax equal to 1, given as a string or a number, fills the amount and logs tax and
    // rate. Zero and "2" log "(null),(null)".
    const Case cases[] = {{kit::Value(0), "", "(null),(null)"},
                          {kit::Value("1"), "￥12.50", "12.50,11.9"},
                          {kit::Value(1), "￥12.50", "12.50,11.9"},
                          {kit::Value("2"), "", "(null),(null)"}};
    for (const Case& c : cases) {
        record.set("open_tax", c.openTax);
        // Each case builds a fresh header from the same record, changed only in open_tax.
        auto view = header(record);
        EXPECT_EQ(view->aboutTaxViewView()->mainPageTaxNumLabel()->text(), c.amount) << c.openTax.description();
        auto lines = logLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << c.logged;
    }
}

TEST_F(GoodsDetailViewTest, StoreGoodsShowOnePriceLineAndTheStoreBlockWithoutRules) {
    kit::Value record = fetchDetail("201");
    ASSERT_EQ(record["self"].stringValue(), "0");
    ASSERT_EQ(record["goods_rules"].stringValue(), "");
    auto view = header(record);

    auto price = view->priceLB();
    std::string head = "¥ " + record["goods_price"].stringValue() + "     ";
    // Store goods put both prices in one line. The market price is struck from the head's UTF-16
    // length, drawn at 14 points in grey 153, while the line opens at 23 points.
    EXPECT_EQ(price->text(), head + "¥ " + record["goods_marketprice"].stringValue());
    std::size_t marketStart = kit::AttributedString(head).length();
    expectStruckFrom(*price->attributedText(), marketStart);
    const auto& tail = price->attributedText()->runs().back();
    EXPECT_EQ(tail.attributes.font->pointSize(), 14);
    EXPECT_EQ(*tail.attributes.color, kit::Color::fromRGB(153, 153, 153));
    EXPECT_EQ(price->attributedText()->runs().front().attributes.font->pointSize(), 23);
    EXPECT_DOUBLE_EQ(price->top(), view->goodsTitleLB()->bottom() + s);

    // The reference price, origin and tax parts get no frame for store goods.
    for (const auto& platformPart :
         std::vector<kit::View::Ptr>{view->lastPriceLB(), view->addressLB(), view->aboutTaxViewView()}) {
        EXPECT_TRUE(zeroFrame(*platformPart));
    }
    auto advertising = view->goodsDetailLB();
    EXPECT_DOUBLE_EQ(advertising->top(), price->bottom() + 40 * scale);

    auto avatar = view->avatarIMG();
    // The avatar is a circle 120 points scaled across, centred, its corner radius half its side.
    EXPECT_EQ(avatar->frame(), (kit::Rect{{(W - 120 * scale) / 2, advertising->bottom() + 2 * s}, {120 * scale, 120 * scale}}));
    EXPECT_DOUBLE_EQ(avatar->cornerRadius(), 60 * scale);
    EXPECT_EQ(view->shopNameLB()->text(), record["store_name"].stringValue());
    EXPECT_FALSE(view->shopNameLB()->text().empty());
    EXPECT_DOUBLE_EQ(view->shopNameLB()->top(), avatar->bottom() + s);
    EXPECT_EQ(view->shopAddressLB()->text(), record["areainfo"].stringValue());
    EXPECT_DOUBLE_EQ(view->shopAddressLB()->top(), view->shopNameLB()->bottom() + 24 * scale);
    EXPECT_EQ(view->fansNumLB()->text(), "粉丝：" + record["store_collect"].stringValue());
    EXPECT_DOUBLE_EQ(view->fansNumLB()->height(), view->shopAddressLB()->height());

    double iconTop = view->fansNumLB()->bottom() + 2 * s;
    // The icons start 116 points scaled in and each next one is 220 scaled further. At ratio 0.5
    // that gives 58, 168 and 278.
    const double xs[] = {116 * scale, (116 + 78 + 142) * scale, (116 + 78 + 142 + 78 + 142) * scale};
    const std::pair<kit::View::Ptr, std::shared_ptr<kit::Label>> guarantees[] = {
        {view->iconRenZheng(), view->renZhengLB()}, {view->iconZhengPin(), view->zhengPinLB()},
        {view->iconDangbao(), view->dangBaoLB()}};
    const char* captions[] = {"身份认证", "正品保证", "担保交易"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(guarantees[i].first->left(), xs[i], 1e-9);
        EXPECT_DOUBLE_EQ(guarantees[i].first->top(), iconTop);
        EXPECT_EQ(guarantees[i].second->text(), captions[i]);
        EXPECT_FALSE(std::static_pointer_cast<kit::ImageView>(guarantees[i].first)->image().isNull());
        // Each caption starts 25 points left of its icon and (78 + 20) points scaled below the
        // icon's top.
        EXPECT_NEAR(guarantees[i].second->left(), xs[i] - 25, 1e-9);
        EXPECT_DOUBLE_EQ(guarantees[i].second->top(), iconTop + 78 * scale + 20 * scale);
    }
    // The last icon ends 116 points scaled from the right, mirroring the first.
    EXPECT_NEAR(view->iconDangbao()->right() + 116 * scale, W, 1e-9);

    EXPECT_TRUE(view->rulesView()->isHidden());
    EXPECT_DOUBLE_EQ(view->brandTagLB()->top(), view->dangBaoLB()->bottom() + 2 * s);  // no space for rules
    EXPECT_EQ(view->brandDetailLB()->text(), record["brandlist"]["brand_details"].stringValue());
    EXPECT_DOUBLE_EQ(view->frame().height(), view->brandDetailLB()->bottom() + 100 * scale);
}

TEST_F(GoodsDetailViewTest, OtherSellersAndMissingFieldsLeavePartsOutWithoutFailing) {
    kit::Value other = fetchDetail("201");
    // A self value of "2" gets the store price line but neither the store block nor the platform
    // guarantees.
    other.set("self", "2");
    other.set("goods_rules", kit::Value::null());
    auto view = header(other);
    EXPECT_NE(view->priceLB()->text().find("     ¥ "), std::string::npos);  // the store price line
    EXPECT_TRUE(zeroFrame(*view->avatarIMG()));
    EXPECT_TRUE(zeroFrame(*view->iconDangbao()));
    EXPECT_TRUE(view->rulesView()->isHidden());
    EXPECT_DOUBLE_EQ(view->brandTagLB()->top(), view->goodsDetailLB()->bottom() + 2 * s);

    // There are three broken records: imagelist as a string, a bare string record, and a numeric
    // self with an empty brandlist. Each must give no banner pages, an empty title of zero height
    // and hidden rules.
    for (const kit::Value& bare : {kit::Value::dictionary({{"imagelist", "not a list"}}), kit::Value("text"),
                                   kit::Value::dictionary({{"self", 1}, {"brandlist", kit::Value::array()}})}) {
        auto empty = header(bare);
        EXPECT_TRUE(empty->bannerImageViews().empty());
        EXPECT_EQ(empty->pageControl()->pageNum(), 0);
        EXPECT_EQ(empty->goodsTitleLB()->text(), "");
        EXPECT_DOUBLE_EQ(empty->goodsTitleLB()->height(), 0);
        EXPECT_TRUE(empty->rulesView()->isHidden());
        EXPECT_EQ(empty->brandTagLB()->text(), "品牌介绍");  // the brand block is laid out regardless
        EXPECT_DOUBLE_EQ(empty->brandDetailLB()->height(), 0);
        EXPECT_DOUBLE_EQ(empty->frame().height(), empty->brandDetailLB()->bottom() + 100 * scale);
    }
}

TEST_F(GoodsDetailViewTest, RulesRowTapReportsThePromotion) {
    kit::Value record = fetchDetail("101");
    auto view = header(record);
    auto rules = view->rulesView();
    // Moving the view up by the rules row's top brings the row inside the window, so the tap
    // reaches it.
    view->setFrame(kit::Rect{{0, -rules->top()}, view->frame().size});  // bring the row into the window
    ASSERT_TRUE(kit::Touch::tap(*rules));
    ASSERT_EQ(listener->rules.size(), 1u);
    EXPECT_EQ(listener->rules[0], record["sp_id"].stringValue());

    // The view's delegate is left without an owner, and the second tap must not fail.
    listener.reset();  // a header whose owner has gone taps into nothing
    ASSERT_TRUE(kit::Touch::tap(*rules));
}

TEST_F(GoodsDetailViewTest, BannerPagesMoveTheDotsAndTapsReportTheShownPage) {
    kit::Value record = fetchDetail("101");
    auto view = header(record);
    const auto& pictures = view->bannerImageViews();
    ASSERT_EQ(pictures.size(), 3u);  // a short list: every page at once
    for (const auto& [page, picture] : pictures) {
        // Pictures are keyed by page. Each page sits at page × W as a W-by-W square.
        EXPECT_EQ(picture->frame(), (kit::Rect{{static_cast<double>(page) * W, 0}, {W, W}}));
        EXPECT_EQ(picture->contentMode(), kit::ContentMode::ScaleAspectFill);
    }
    EXPECT_EQ(view->bannerView()->contentSize(), (kit::Size{3 * W, 0}));
    EXPECT_EQ(view->pageControl()->pageNum(), 3);
    EXPECT_TRUE(waitFor([&] {
        return std::all_of(pictures.begin(), pictures.end(), [](const auto& p) { return !p.second->image().isNull(); });
    }));

    auto banner = view->bannerView();
    // A tap on the first page reports 0. Each drag goes 20 points past half a page, so the banner
    // moves one page, and the clock advance lets it settle.
    ASSERT_TRUE(kit::Touch::tap(*banner));
    for (long page : {1, 2}) {
        ASSERT_TRUE(kit::ListTouch::drag(*banner, {-W / 2 - 20, 0}));
        advance(1);
        EXPECT_EQ(view->pageControl()->currentPage(), page);
    }
    ASSERT_TRUE(kit::Touch::tap(*banner));
    EXPECT_EQ(listener->bannerTaps, (std::vector<unsigned long>{0, 2}));

    // A second record replaces the pictures instead of stacking them.
    const auto old = pictures;
    // Configuring again must take the old pictures out of the banner and put the new ones in.
    view->configGoodsDetailView(fetchDetail("201"));
    ASSERT_EQ(view->bannerImageViews().size(), 3u);
    for (const auto& [page, picture] : old) EXPECT_EQ(picture->superview(), nullptr);
    for (const auto& [page, picture] : view->bannerImageViews()) EXPECT_EQ(picture->superview(), banner);
}

// A record of a thousand pictures: only the page shown and those beside it get a view and load
// their picture; pages far off are left alone until the banner comes to them.
TEST_F(GoodsDetailViewTest, ABannerOfManyPicturesLoadsOnlyThePagesNearTheShownOne) {
    kit::Value record = fetchDetail("101");
    kit::Value many = kit::Value::array();
    for (int i = 0; i < 1000; ++i) many.append(kit::Value::dictionary({{"goods_pic", "/pictures/" + std::to_string(i)}}));
    record.set("imagelist", many);
    auto view = header(record);
    auto pages = [&] {
        std::vector<std::size_t> made;
        for (const auto& [page, picture] : view->bannerImageViews()) made.push_back(page);
        return made;
    };
    // Only the shown page and its neighbours get views, and page 0 has no left neighbour.
    EXPECT_EQ(pages(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(view->bannerView()->contentSize(), (kit::Size{1000 * W, 0}));
    EXPECT_EQ(view->pageControl()->pageNum(), 1000);
    // The page control counts 1000 pages but draws fewer than 40 dots.
    EXPECT_LT(view->pageControl()->dots().size(), 40u);

    view->bannerView()->setContentOffset({500 * W, 0});
    // Jumping to page 500 adds 499 to 501 and keeps earlier views. Page 999 adds only 998, as
    // there is no page 1000.
    EXPECT_EQ(pages(), (std::vector<std::size_t>{0, 1, 499, 500, 501}));
    EXPECT_EQ(view->bannerImageViews().at(500)->frame(), (kit::Rect{{500 * W, 0}, {W, W}}));
    view->bannerView()->setContentOffset({999 * W, 0});
    EXPECT_EQ(pages(), (std::vector<std::size_t>{0, 1, 499, 500, 501, 998, 999}));
}

TEST_F(GoodsDetailViewTest, TabBarReportsOnlyChangesAndMovesTheUnderline) {
    auto bar = kit::make<GoodsDetailFooterView>();
    bar->setFrame(kit::Rect{{0, 100}, {W, 88 * scale}});
    auto tabs = std::make_shared<TabListener>();
    bar->setDelegate(tabs);
    root->view()->addSubview(bar);

    const std::shared_ptr<kit::Button> buttons[] = {bar->button1(), bar->button2(), bar->button3()};
    const char* titles[] = {"图文详情", "规格参数", "商品评价"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->currentTitle(), titles[i]);
        EXPECT_EQ(buttons[i]->tag(), 100 + i);
        // Each button takes a third of the width and the full bar height, and only the first
        // starts selected.
        EXPECT_EQ(buttons[i]->frame(), (kit::Rect{{i * W / 3, 0}, {W / 3, 88 * scale}}));
        EXPECT_EQ(buttons[i]->isSelected(), i == 0);
    }
    std::string first = titles[0];
    // The underline is as wide as the first title measured unbounded at 14 points. It sits 2
    // points tall at the bar's bottom, centred at W/6.
    double underline = kelvora::Utility::getTextString(&first, kit::Font::named("STHeitiSC-Light", 14),
                                                       std::numeric_limits<float>::max())
                           .width;
    EXPECT_EQ(bar->selectImage()->frame(),
              (kit::Rect{{W / 6 - underline / 2, 88 * scale - 2}, {underline, 2}}));
    // The selected index holds the button tag, so 100 stands for the first tab.
    EXPECT_EQ(bar->lastSelectedIndex(), 100);

    struct Step {
        const char* title;
        std::vector<long> reported;
        int selected;
    };
    // Tapping the selected tab reports nothing. The reported list grows by one only on a change,
    // and the underline follows the selected button's centre without changing width.
    const Step steps[] = {{"图文详情", {}, 0},          // already selected: nothing
                          {"商品评价", {2}, 2},
                          {"商品评价", {2}, 2},
                          {"规格参数", {2, 1}, 1},
                          {"图文详情", {2, 1, 0}, 0}};
    for (const Step& step : steps) {
        ASSERT_TRUE(kit::Touch::tapText(*window, step.title)) << step.title;
        EXPECT_EQ(tabs->tabs, step.reported) << step.title;
        EXPECT_EQ(bar->lastSelectedIndex(), 100 + step.selected);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->isSelected(), i == step.selected) << step.title;
        EXPECT_DOUBLE_EQ(bar->selectImage()->centerX(), buttons[step.selected]->centerX());
        EXPECT_DOUBLE_EQ(bar->selectImage()->width(), underline);
    }
}
