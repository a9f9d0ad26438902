/*
 * Builds every subview once in didCreate; configGoodsDetailView then fills them from one goods
 * record and stacks them from top to bottom. Each layout step places its views below the one
 * before and, from the prices on, advances _viewHeigth, the running bottom edge that the next step
 * reads. The order of the layout calls therefore matters: the name reads the banner's bottom, the
 * prices read the name's, and the advertising, store block, rules and brand read _viewHeigth.
 * Banner picture views are made around the shown page through NearPages and kept by page in
 * _bannerImageViews. This view is the banner's scroll delegate and tap target, and it passes
 * banner and rule taps to its weakly held delegate.
 */
#include "catalogue/GoodsDetailView.h"

#include <cmath>
#include <optional>

#include "catalogue/RulesView.h"
#include "catalogue/UIAboutTaxView.h"
#include "core/AppDelegate.h"
#include "core/NearPages.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "core/ZTPageControl.h"
#include "kit/foundation/Log.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/Utf16.h"

namespace kelvora {

namespace {

// Five spaces separate the price from whatever follows it on the line.
const char* const kFiveBlanks = "     ";
const char* const kReferenceCaption = "国内参考价：";
constexpr double kTaxWidth = 50;
constexpr double kTaxHeight = 30;

// The same bold font draws the price line and measures it, so the measured height matches what is
// drawn.
kit::Font priceFont() { return kit::Font::boldSystemFont(23); }

// Setting zero lines lets a multiline label wrap without limit.
std::shared_ptr<kit::Label> label(double size, const kit::Color& color, bool centred, bool multiline = false) {
    auto made = Palette::label(size, color);
    if (centred) made->setTextAlignment(kit::TextAlignment::Center);
    if (multiline) made->setNumberOfLines(0);
    return made;
}

std::shared_ptr<kit::ImageView> aspectFillImageView() {
    auto made = kit::make<kit::ImageView>();
    made->setContentMode(kit::ContentMode::ScaleAspectFill);
    made->setClipsToBounds(true);
    return made;
}

// A field read as text; nothing when the record lacks it (a missing text measures as nothing).
std::optional<std::string> textOf(const kit::Value& field) {
    // Numbers count as text through stringValue; any other kind of value yields nullopt.
    if (field.isText() || field.isNumber()) return field.stringValue();
    return std::nullopt;
}

// The height Utility measures for a field at a font and width: zero for a missing field.
double measuredHeight(const std::optional<std::string>& text, const kit::Font& at, double width,
                      const kit::AttributedString* attributed = nullptr) {
    return Utility::getTextString(text ? &*text : nullptr, at, static_cast<float>(width), attributed).height;
}

void loadPicture(const std::shared_ptr<kit::ImageView>& view, const kit::Value& address) {
    std::string url = address.stringValue();
    // An empty address starts no download and leaves the view's current image in place.
    if (!url.empty()) kit::ImageDownloader::shared().setImageWithURL(view, url);
}

std::shared_ptr<kit::ImageView> bundleImageView(const char* name) {
    return kit::make<kit::ImageView>(kit::Image::named(name));
}

}  // namespace

GoodsDetailView::GoodsDetailView(kit::Rect frame) : kit::View(frame) {}

void GoodsDetailView::didCreate() { initSubView(); }

void GoodsDetailView::initSubView() {
    double width = kit::Screen::main().bounds().width();
    // The banner is a square whose side is the screen width.
    _bannerView = kit::make<kit::ScrollView>(kit::Rect{{0, 0}, {width, width}});
    _bannerView->setPagingEnabled(true);
    _bannerView->setShowsHorizontalScrollIndicator(false);
    // shared_from_this needs this view to be owned by a shared_ptr by the time didCreate runs.
    _bannerView->setDelegate(std::static_pointer_cast<GoodsDetailView>(shared_from_this()));
    std::weak_ptr<GoodsDetailView> weakSelf = std::static_pointer_cast<GoodsDetailView>(shared_from_this());
    // A weak capture keeps the gesture's closure from holding the view alive.
    _bannerView->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>([weakSelf](kit::GestureRecognizer&) {
        if (auto self = weakSelf.lock()) self->bannerViewTapAction();
    }));
    addSubview(_bannerView);

    _pageControl = kit::make<ZTPageControl>(
        kit::Rect{{0, _bannerView->bottom() - 20 * ratio() - ZTPageControl::dotSide}, {0, ZTPageControl::dotSide}});
    _pageControl->setNormalImage(kit::Image::named("icon_pageControl_normal"));
    _pageControl->setSelectImage(kit::Image::named("icon_pageControl_selected"));
    addSubview(_pageControl);

    _goodsTitleLB = label(16, Palette::grey02(), true, true);
    _priceLB = label(23, Palette::accent(), true);
    // The bold price font replaces the label's regular font of the same size.
    _priceLB->setFont(priceFont());
    _lastPriceLB = label(14, Palette::grey06(), true);
    // The tax view gets its frame only from the platform price layout.
    _aboutTaxViewView = kit::make<UIAboutTaxView>();
    _addressLB = label(14, Palette::grey04(), true);
    _goodsDetailLB = label(14, Palette::grey05(), false, true);
    for (const kit::View::Ptr& view : std::initializer_list<kit::View::Ptr>{
             _goodsTitleLB, _priceLB, _lastPriceLB, _aboutTaxViewView, _addressLB, _goodsDetailLB}) {
        addSubview(view);
    }
    // Subviews are added in this order, so the store views, the rules row and the brand block are
    // stacked above the earlier labels.
    initStoreSubviews();
    _rulesView = kit::make<RulesView>();
    _rulesView->setHidden(true);
    addSubview(_rulesView);
    initBrandSubviews();
}

void GoodsDetailView::initStoreSubviews() {
    _avatarIMG = aspectFillImageView();
    _shopNameLB = label(16, Palette::grey02(), true);
    _shopAddressLB = label(14, Palette::grey04(), true);
    _fansNumLB = label(14, Palette::grey04(), true);
    _iconRenZheng = bundleImageView("icon_renzheng@2x");
    _iconZhengPin = bundleImageView("icon_zhengpin@2x");
    _iconDangbao = bundleImageView("icon_dangbao@2x");
    _renZhengLB = label(12, Palette::grey06(), true);
    _renZhengLB->setText("身份认证");
    _zhengPinLB = label(12, Palette::grey06(), true);
    _zhengPinLB->setText("正品保证");
    _dangBaoLB = label(12, Palette::grey06(), true);
    _dangBaoLB->setText("担保交易");
    for (const kit::View::Ptr& view : std::initializer_list<kit::View::Ptr>{
             _avatarIMG, _shopNameLB, _shopAddressLB, _fansNumLB, _iconRenZheng, _iconZhengPin, _iconDangbao,
             _renZhengLB, _zhengPinLB, _dangBaoLB}) {
        // A zero frame keeps each store view out of sight until a store record lays it out.
        view->setFrame({});
        addSubview(view);
    }
}

void GoodsDetailView::initBrandSubviews() {
    _brandTagLB = label(17, Palette::grey02(), true);
    _brandTagLB->setText("品牌介绍");
    _brandTagIMG = kit::make<kit::ImageView>();
    // Unlike aspectFillImageView, this picture does not clip to its bounds.
    _brandTagIMG->setContentMode(kit::ContentMode::ScaleAspectFill);
    _brandDetailLB = label(14, Palette::grey05(), false, true);
    addSubview(_brandTagLB);
    addSubview(_brandTagIMG);
    addSubview(_brandDetailLB);
}

void GoodsDetailView::configGoodsDetailView(const kit::Value& record) {
    // A record that is not a dictionary becomes an empty one, so every lookup below yields empty
    // values and each part lays out empty.
    const kit::Value goods = record.isDictionary() ? record : kit::Value::dictionary();
    clearOptionalParts();
    layoutBanner(goods);
    layoutName(goods);
    // Only exactly 1 counts as platform-sold, and the store block needs exactly 0. A value such as
    // 2 therefore gets store prices but no store block.
    long long seller = goods["self"].integerValue();
    if (seller == 1) {
        layoutPlatformPrices(goods);
    } else {
        layoutStorePrices(goods);
    }
    layoutAdvertising(goods);
    if (seller == 0) layoutStoreBlock(goods);
    layoutRules(goods);
    layoutBrand(goods);
    // The header's height ends 100 * ratio() below the brand text, and the table header takes this
    // frame.
    setFrame(kit::Rect{{0, 0}, {screenWidth(), _brandDetailLB->bottom() + 100 * ratio()}});
}

double GoodsDetailView::screenWidth() { return kit::Screen::main().bounds().width(); }
double GoodsDetailView::space() { return 30 * ratio(); }
// Width comes from the application frame, minus both margins. If ratio() is 0.5, the margin is 15
// and a 375-point frame leaves 345.
double GoodsDetailView::textWidth() { return kit::Screen::main().applicationFrame().width() - 2 * space(); }

// Views that only some records use start from a zero frame, so a record never inherits another's.
void GoodsDetailView::clearOptionalParts() {
    // The name, price, advertising and brand views are left out here because every record lays
    // them out again.
    for (const kit::View::Ptr& view : std::initializer_list<kit::View::Ptr>{
             _lastPriceLB, _addressLB, _aboutTaxViewView, _avatarIMG, _shopNameLB, _shopAddressLB, _fansNumLB,
             _iconRenZheng, _iconZhengPin, _iconDangbao, _renZhengLB, _zhengPinLB, _dangBaoLB, _rulesView}) {
        view->setFrame({});
    }
    // layoutRules shows the row again only for a record with non-empty rules.
    _rulesView->setHidden(true);
}

void GoodsDetailView::layoutBanner(const kit::Value& record) {
    const kit::Value pictures = record["imagelist"];
    // A record without a picture list keeps the previous pictures, dot count and content size.
    if (!pictures.isArray()) return;
    // Old page views are removed before the map is cleared, so a second record replaces the
    // pictures rather than stacking them.
    for (const auto& [page, old] : _bannerImageViews) old->removeFromSuperview();
    _bannerImageViews.clear();
    _bannerPictures = pictures;
    _pageControl->setPageNum(static_cast<long>(pictures.count()));
    double pageWidth = _bannerView->frame().width();
    // A content height of zero keeps scrolling horizontal only.
    _bannerView->setContentSize(kit::Size{static_cast<double>(pictures.count()) * pageWidth, 0});
    // Making starts around whatever page the banner's current offset points to.
    showBannerPagesBeside(currentBannerPage());
}

void GoodsDetailView::showBannerPagesBeside(std::size_t page) {
    kit::Size pageSize = _bannerView->frame().size;
    // A goods' usual handful of pictures is made and loaded at once (the previewer shows them
    // all); a longer list gets its pages as the banner comes to them.
    NearPages near = NearPages::around(page, _bannerPictures.count());
    for (std::size_t i = near.first; i < near.end; ++i) {
        // Pages made already are skipped, so repeated scroll callbacks create each view once.
        if (_bannerImageViews.count(i)) continue;
        auto picture = aspectFillImageView();
        // Page i sits at x = i × page width; on a 375-wide banner, page 2 starts at 750.
        picture->setFrame(kit::Rect{{static_cast<double>(i) * pageSize.width, 0}, pageSize});
        _bannerImageViews[i] = picture;
        _bannerView->addSubview(picture);
        loadPicture(picture, _bannerPictures[i]["goods_pic"]);
    }
}

void GoodsDetailView::layoutName(const kit::Value& record) {
    auto name = textOf(record["goods_name"]);
    _goodsTitleLB->setText(name.value_or(""));
    double top = _bannerView->bottom() + space();
    // A missing name measures zero high, so the prices move up to one margin below the banner.
    placeText(_goodsTitleLB, top, measuredHeight(name, Palette::font(16), textWidth()));
}

// Sold by the platform: price with the platform mark, struck-through domestic reference price,
// the tax row beside it, and the origin line.
void GoodsDetailView::layoutPlatformPrices(const kit::Value& record) {
    // The trailing blanks leave room before the platform mark appended after them.
    std::string price = "¥ " + record["goods_price"].stringValue() + kFiveBlanks;
    kit::AttributedString priceText(price, priceFont());
    priceText.addColor(Palette::accent(), priceText.wholeRange());
    // The mark is an inline image 49 × 15 at the end of the line, in the price's colour run.
    priceText.appendAttachment(kit::Image::named("icon_self"), kit::Size{49, 15});
    _priceLB->setAttributedText(priceText);
    // Measuring with the attributed text counts the attachment in the line height.
    placeText(_priceLB, _goodsTitleLB->bottom() + space(), measuredHeight(price, priceFont(), textWidth(), &priceText));

    std::string reference = std::string(kReferenceCaption) + "¥ " + record["goods_marketprice"].stringValue();
    kit::AttributedString referenceText(reference, Palette::font(14));
    referenceText.addColor(Palette::grey06(), referenceText.wholeRange());
    // AttributedString ranges count UTF-16 units, so the caption is measured the same way. The
    // strikethrough covers the "¥ " and the reference price after the caption.
    std::size_t captionLength = kit::utf16::length(kReferenceCaption);
    referenceText.addStrikethrough(true, kit::TextRange{captionLength, referenceText.length() - captionLength});
    _lastPriceLB->setAttributedText(referenceText);
    placeText(_lastPriceLB, _priceLB->bottom() + space(),
              measuredHeight(reference, Palette::font(14), textWidth(), &referenceText));

    _addressLB->setText(record["product_area"].stringValue() + kFiveBlanks + record["store_name"].stringValue());
    placeText(_addressLB, _lastPriceLB->bottom() + space(),
              measuredHeight(_addressLB->text(), Palette::font(14), textWidth()));
    // _viewHeigth follows the origin line; the tax view beside the reference line does not move
    // it.
    _viewHeigth = _addressLB->bottom();

    // The tax view is right-aligned inside the margin and centred on the reference line: its top
    // is the line's centre minus 15.
    double taxX = kit::Screen::main().applicationFrame().width() - kTaxWidth - space();
    _aboutTaxViewView->setFrame(
        kit::Rect{{taxX, _lastPriceLB->centerY() - kTaxHeight / 2}, {kTaxWidth, kTaxHeight}});
    std::optional<std::string> tax, rate;
    // Unless open_tax is 1, both values stay nullopt and updateTax is given nothing.
    if (record["open_tax"].integerValue() == 1) {
        tax = textOf(record["tax"]);
        rate = textOf(record["tax_rate"]);
    }
    // Missing values are logged as "(null)".
    kit::Log::write(tax.value_or("(null)") + "," + rate.value_or("(null)"));
    _aboutTaxViewView->updateTax(tax, rate);
}

// Sold by a store (or anything but the platform): one line, the market price struck through
// after the price in small grey.
void GoodsDetailView::layoutStorePrices(const kit::Value& record) {
    std::string price = "¥ " + record["goods_price"].stringValue() + kFiveBlanks;
    std::string text = price + "¥ " + record["goods_marketprice"].stringValue();
    kit::AttributedString priceText(text, priceFont());
    priceText.addColor(Palette::accent(), priceText.wholeRange());
    // The market part starts after the price prefix, blanks included; "¥ 99     " is 9 UTF-16
    // units, so the range runs from 9 to the end.
    std::size_t marketStart = kit::utf16::length(price);
    kit::TextRange market{marketStart, priceText.length() - marketStart};
    priceText.addStrikethrough(true, market);
    // These runs override the bold 23 font and accent colour for the market part only.
    priceText.addFont(Palette::font(14), market);
    priceText.addColor(Palette::grey06(), market);
    _priceLB->setAttributedText(priceText);
    placeText(_priceLB, _goodsTitleLB->bottom() + space(), measuredHeight(text, priceFont(), textWidth(), &priceText));
    _viewHeigth = _priceLB->bottom();
}

void GoodsDetailView::layoutAdvertising(const kit::Value& record) {
    // The advertising text starts 40 * ratio() below whatever price layout ran.
    placeSpacedText(_goodsDetailLB, _viewHeigth + 40 * ratio(), textOf(record["goods_adv"]));
    _viewHeigth = _goodsDetailLB->bottom();
}

void GoodsDetailView::placeText(const std::shared_ptr<kit::Label>& label, double top, double height) {
    // Every text block shares the left margin and textWidth, and only its top and height vary.
    label->setFrame(kit::Rect{{space(), top}, {textWidth(), height}});
}

// A text block at 14 with the letter and line spacing of the advertising and brand texts, as
// high as that spaced text measures.
void GoodsDetailView::placeSpacedText(const std::shared_ptr<kit::Label>& label, double top,
                                      const std::optional<std::string>& text) {
    // Missing text empties the label and gives it zero height, so the next block sits directly at
    // this top.
    if (!text) {
        label->setText("");
        placeText(label, top, 0);
        return;
    }
    // The label and the measurement use the same attributed string, so the height includes the
    // spacing.
    kit::AttributedString spaced = Utility::getAttributedString(&*text, Palette::font(14), 1, 5);
    label->setAttributedText(spaced);
    placeText(label, top, measuredHeight(text, Palette::font(14), textWidth(), &spaced));
}

// The store's picture, name, area and followers, then the three guarantees in one row.
void GoodsDetailView::layoutStoreBlock(const kit::Value& record) {
    double scale = ratio();
    double side = 120 * scale;
    // The avatar is a 120 * ratio() square centred on the screen. A corner radius of half its side
    // makes it a circle.
    _avatarIMG->setFrame(kit::Rect{{(screenWidth() - side) / 2, _viewHeigth + 2 * space()}, {side, side}});
    _avatarIMG->setCornerRadius(60 * scale);
    loadPicture(_avatarIMG, record["store_avatar"]);

    auto name = textOf(record["store_name"]);
    _shopNameLB->setText(name.value_or(""));
    placeText(_shopNameLB, _avatarIMG->bottom() + space(), measuredHeight(name, Palette::font(16), textWidth()));
    auto area = textOf(record["areainfo"]);
    _shopAddressLB->setText(area.value_or(""));
    placeText(_shopAddressLB, _shopNameLB->bottom() + 24 * scale, measuredHeight(area, Palette::font(14), textWidth()));
    _fansNumLB->setText("粉丝：" + record["store_collect"].stringValue());
    // The followers line reuses the area line's height, so a record without an area gives it zero
    // height too.
    placeText(_fansNumLB, _shopAddressLB->bottom() + 24 * scale, _shopAddressLB->height());

    double iconSide = 78 * scale;
    double iconTop = _fansNumLB->bottom() + 2 * space();
    // Icons start at 116 * ratio(), and each next one sits 142 * ratio() past the previous icon's
    // right edge, a step of 220 * ratio(): x = 116, 336 and 556, each times ratio().
    double x = 116 * scale;
    const std::pair<kit::View::Ptr, kit::View::Ptr> guarantees[] = {
        {_iconRenZheng, _renZhengLB}, {_iconZhengPin, _zhengPinLB}, {_iconDangbao, _dangBaoLB}};
    for (const auto& [icon, caption] : guarantees) {
        icon->setFrame(kit::Rect{{x, iconTop}, {iconSide, iconSide}});
        // Each caption starts 25 points left of its icon and is 50 points wider, which centres it
        // under the icon. Its height is a fixed 13, unscaled.
        caption->setFrame(kit::Rect{{x - 25, iconTop + iconSide + 20 * scale}, {iconSide + 50, 13}});
        x = icon->right() + 142 * scale;
    }
    // The block ends at the last guarantee caption; all three captions share one top.
    _viewHeigth = _dangBaoLB->bottom();
}

void GoodsDetailView::layoutRules(const kit::Value& record) {
    std::string rules = record["goods_rules"].stringValue();
    // With no rules the row stays hidden at the zero frame clearOptionalParts gave it, and
    // _viewHeigth does not move.
    if (rules.empty()) return;
    _rulesView->setHidden(false);
    _rulesView->setText(rules);
    _rulesView->setFrame(kit::Rect{{0, _viewHeigth + 2 * space()}, {screenWidth(), 76 * ratio()}});
    _viewHeigth = _rulesView->bottom();
    std::weak_ptr<GoodsDetailView> weakSelf = std::static_pointer_cast<GoodsDetailView>(shared_from_this());
    // The record is captured by value, so a tap reads sp_id from this record.
    _rulesView->setTapActionRule([weakSelf, record] {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto listener = self->delegate()) listener->rulesID(*self, record["sp_id"].stringValue());
    });
}

// The brand block shows even without a brand: the caption, then an empty picture and text.
void GoodsDetailView::layoutBrand(const kit::Value& record) {
    double scale = ratio();
    std::string caption = _brandTagLB->text();
    // The caption's text is fixed in initBrandSubviews, so this block always takes some height.
    placeText(_brandTagLB, _viewHeigth + 2 * space(), measuredHeight(caption, Palette::font(17), textWidth()));
    // Without brandlist the lookups come back empty: no picture loads and the text is zero high,
    // but the picture square still takes its place.
    const kit::Value brand = record["brandlist"];
    double side = 120 * scale;
    _brandTagIMG->setFrame(kit::Rect{{(screenWidth() - side) / 2, _brandTagLB->bottom() + 40 * scale}, {side, side}});
    loadPicture(_brandTagIMG, brand["brandimage"]);
    placeSpacedText(_brandDetailLB, _brandTagIMG->bottom() + 40 * scale, textOf(brand["brand_details"]));
}

unsigned long GoodsDetailView::currentBannerPage() const {
    double pageWidth = _bannerView->frame().width();
    // Truncating the offset, then the quotient, gives whole pages: offset 749 on a 375 width is
    // page 1. A bounce to a negative offset gives page 0.
    double offset = std::trunc(_bannerView->contentOffset().x);
    if (pageWidth <= 0 || offset <= 0) return 0;
    return static_cast<unsigned long>(offset / pageWidth);
}

void GoodsDetailView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    if (&scrollView != _bannerView.get()) return;
    // The dots change only when scrolling comes to rest, not during a drag.
    _pageControl->setCurrentPage(static_cast<long>(currentBannerPage()));
}

void GoodsDetailView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // Every scroll event may create the page views near the new position.
    if (&scrollView == _bannerView.get()) showBannerPagesBeside(currentBannerPage());
}

void GoodsDetailView::bannerViewTapAction() {
    if (auto listener = delegate()) listener->didTapBannerAtIndex(*this, *_bannerView, currentBannerPage());
}

}  // namespace kelvora
