#pragma once
// GoodsDetailView: the goods page's table header. From one goods detail record it stacks, top to
// bottom: a square picture banner with page dots, the name, the prices (platform goods with the
// struck-through domestic reference price, the tax row and the origin; store goods with the
// market price struck through on the price line), the advertising text, for store goods the
// store block with its three guarantees, the promotion rules row when there are rules, and the
// brand block; then it sets its own height.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/GoodsDetailDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ScrollViewDelegate.h"
#include "kit/ui/View.h"

namespace kit {
class ImageView;
class Label;
class ScrollView;
}  // namespace kit

namespace kelvora {

class RulesView;
class UIAboutTaxView;
class ZTPageControl;

class GoodsDetailView : public kit::View, public kit::ScrollViewDelegate {
public:
    explicit GoodsDetailView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "GoodsDetailView"; }

    // Fills and lays out every part from the record and sets the header's frame. Meant to run
    // once; a later call replaces the banner's pictures rather than stacking them.
    void configGoodsDetailView(const kit::Value& record);

    // Banner: the page dots follow the page the banner came to rest on.
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    // Banner: the pages coming into view get their pictures.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    // Banner tap: tells the delegate the page now shown.
    void bannerViewTapAction();

    std::shared_ptr<GoodsDetailDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<GoodsDetailDelegate>& delegate) { _delegate = delegate; }
    // The banner's picture views made so far, by page: all of a goods' usual few pictures; of a
    // long list, a page gets its view (and its picture starts loading) when it or a page beside it
    // is shown, so a record of a great many pictures loads only those the shopper comes to.
    const std::map<std::size_t, std::shared_ptr<kit::ImageView>>& bannerImageViews() const { return _bannerImageViews; }
    double viewHeigth() const { return _viewHeigth; }

    const std::shared_ptr<kit::ScrollView>& bannerView() const { return _bannerView; }
    const std::shared_ptr<ZTPageControl>& pageControl() const { return _pageControl; }
    const std::shared_ptr<kit::Label>& goodsTitleLB() const { return _goodsTitleLB; }
    const std::shared_ptr<kit::Label>& priceLB() const { return _priceLB; }
    const std::shared_ptr<kit::Label>& lastPriceLB() const { return _lastPriceLB; }
    const std::shared_ptr<UIAboutTaxView>& aboutTaxViewView() const { return _aboutTaxViewView; }
    const std::shared_ptr<kit::Label>& addressLB() const { return _addressLB; }
    const std::shared_ptr<kit::Label>& goodsDetailLB() const { return _goodsDetailLB; }
    const std::shared_ptr<kit::ImageView>& avatarIMG() const { return _avatarIMG; }
    const std::shared_ptr<kit::Label>& shopNameLB() const { return _shopNameLB; }
    const std::shared_ptr<kit::Label>& shopAddressLB() const { return _shopAddressLB; }
    const std::shared_ptr<kit::Label>& fansNumLB() const { return _fansNumLB; }
    const std::shared_ptr<kit::ImageView>& iconRenZheng() const { return _iconRenZheng; }
    const std::shared_ptr<kit::ImageView>& iconZhengPin() const { return _iconZhengPin; }
    const std::shared_ptr<kit::ImageView>& iconDangbao() const { return _iconDangbao; }
    const std::shared_ptr<kit::Label>& renZhengLB() const { return _renZhengLB; }
    const std::shared_ptr<kit::Label>& zhengPinLB() const { return _zhengPinLB; }
    const std::shared_ptr<kit::Label>& dangBaoLB() const { return _dangBaoLB; }
    const std::shared_ptr<RulesView>& rulesView() const { return _rulesView; }
    const std::shared_ptr<kit::Label>& brandTagLB() const { return _brandTagLB; }
    const std::shared_ptr<kit::ImageView>& brandTagIMG() const { return _brandTagIMG; }
    const std::shared_ptr<kit::Label>& brandDetailLB() const { return _brandDetailLB; }

private:
    static double screenWidth();
    static double space();      // the side margin, 30 design points
    static double textWidth();  // a text block's width between the margins
    void initSubView();
    void initStoreSubviews();
    void initBrandSubviews();
    void clearOptionalParts();
    void placeText(const std::shared_ptr<kit::Label>& label, double top, double height);
    void placeSpacedText(const std::shared_ptr<kit::Label>& label, double top, const std::optional<std::string>& text);
    void layoutBanner(const kit::Value& record);
    void layoutName(const kit::Value& record);
    void layoutPlatformPrices(const kit::Value& record);
    void layoutStorePrices(const kit::Value& record);
    void layoutAdvertising(const kit::Value& record);
    void layoutStoreBlock(const kit::Value& record);
    void layoutRules(const kit::Value& record);
    void layoutBrand(const kit::Value& record);
    unsigned long currentBannerPage() const;
    void showBannerPagesBeside(std::size_t page);

    std::weak_ptr<GoodsDetailDelegate> _delegate;
    kit::Value _bannerPictures;  // the record's picture list
    std::map<std::size_t, std::shared_ptr<kit::ImageView>> _bannerImageViews;
    double _viewHeigth = 0;

    std::shared_ptr<kit::ScrollView> _bannerView;
    std::shared_ptr<ZTPageControl> _pageControl;
    std::shared_ptr<kit::Label> _goodsTitleLB;
    std::shared_ptr<kit::Label> _priceLB;
    std::shared_ptr<kit::Label> _lastPriceLB;
    std::shared_ptr<UIAboutTaxView> _aboutTaxViewView;
    std::shared_ptr<kit::Label> _addressLB;
    std::shared_ptr<kit::Label> _goodsDetailLB;
    std::shared_ptr<kit::ImageView> _avatarIMG;
    std::shared_ptr<kit::Label> _shopNameLB;
    std::shared_ptr<kit::Label> _shopAddressLB;
    std::shared_ptr<kit::Label> _fansNumLB;
    std::shared_ptr<kit::ImageView> _iconRenZheng;
    std::shared_ptr<kit::ImageView> _iconZhengPin;
    std::shared_ptr<kit::ImageView> _iconDangbao;
    std::shared_ptr<kit::Label> _renZhengLB;
    std::shared_ptr<kit::Label> _zhengPinLB;
    std::shared_ptr<kit::Label> _dangBaoLB;
    std::shared_ptr<RulesView> _rulesView;
    std::shared_ptr<kit::Label> _brandTagLB;
    std::shared_ptr<kit::ImageView> _brandTagIMG;
    std::shared_ptr<kit::Label> _brandDetailLB;
};

}  // namespace kelvora
