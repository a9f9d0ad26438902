#pragma once
// SUNSlideSwitchView: child screens side by side as the pages of a horizontally paging scroll view,
// with a bar of equally wide title buttons and a short indicator under the selected title. A tap
// on a title scrolls to its page; a swipe that settles on another page selects its title. The bar
// sits at the top (position 0) or at the bottom (any other position), or is hidden, in which case
// the owner moves between the pages itself through rootScrollView (which leaves the selection as
// it was).
//
// Widths derive from the main screen's width, heights from the view's own frame. The owner sets
// the delegate, adds the view to its screen and calls buildUI() once.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/SUNSlideSwitchViewDelegate.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/PanGestureRecognizer.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ScrollViewDelegate.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class SUNSlideSwitchView : public kit::View, public kit::ScrollViewDelegate {
public:
    static constexpr double barHeight = 44;
    static constexpr int firstButtonTag = 100;
    static constexpr int hairlineTag = 9876;
    static constexpr double titleFontSize = 14;
    static constexpr double indicatorWidth = 55;
    static constexpr double indicatorHeight = 3;
    static constexpr double indicatorTop = 41;
    static constexpr double indicatorDuration = 0.25;

    // The bar visible at the top.
    explicit SUNSlideSwitchView(kit::Rect frame = {});
    SUNSlideSwitchView(kit::Rect frame, bool hideTopScrollView, std::uint64_t topViewPosition);
    void didCreate() override;
    std::string typeName() const override { return "SUNSlideSwitchView"; }

    // Asks the delegate for the pages and builds the pages and the bar; page 0 is selected.
    void buildUI();
    // The action of every title button: selects its page.
    void selectNameButton(kit::Button& button);
    // Scrolls the bar so that the button is wholly visible.
    void adjustScrollViewContentX(kit::Button& button);
    void createNameButtons();
    void initValues();

    // A hexadecimal number at the start of the text (as "ff8800" or "0xff8800") as an opaque
    // colour; black when there is none.
    static kit::Color colorFromHexRGB(std::string_view text);

    // Scroll view delegate: only the pages' reports count.
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    // The pages' pan recognizer reports every state of a pan here.
    void scrollHandlePan(kit::PanGestureRecognizer& pan);

    void layoutSubviews() override;

    // Properties.
    std::shared_ptr<kit::ScrollView> rootScrollView() const { return _rootScrollView; }
    std::shared_ptr<kit::ScrollView> topScrollView() const { return _topScrollView; }
    std::shared_ptr<kit::ImageView> selcetImage() const { return _selcetImage; }
    std::int64_t userSelectedChannelID() const { return _userSelectedChannelID; }
    double userContentOffsetX() const { return _userContentOffsetX; }
    const std::vector<std::shared_ptr<kit::ViewController>>& viewArray() const { return _viewArray; }
    kit::Color tabItemNormalColor() const { return _tabItemNormalColor; }
    void setTabItemNormalColor(const kit::Color& color) { _tabItemNormalColor = color; }
    kit::Color tabItemSelectedColor() const { return _tabItemSelectedColor; }
    void setTabItemSelectedColor(const kit::Color& color) { _tabItemSelectedColor = color; }
    kit::Color tabbarBackgroundColor() const { return _tabbarBackgroundColor; }
    void setTabbarBackgroundColor(const kit::Color& color) { _tabbarBackgroundColor = color; }
    bool HideTopScrollView() const { return _HideTopScrollView; }
    std::uint64_t topViewPosition() const { return _topViewPosition; }
    std::shared_ptr<SUNSlideSwitchViewDelegate> slideSwitchViewDelegate() const { return _delegate.lock(); }
    void setSlideSwitchViewDelegate(const std::shared_ptr<SUNSlideSwitchViewDelegate>& delegate) { _delegate = delegate; }

    // The bar's title button of the tag; null when there is none.
    std::shared_ptr<kit::Button> titleButtonWithTag(std::int64_t tag) const;

private:
    void setUpBar();
    void setUpPages();
    void removeEarlierBuild();
    void addPages(std::size_t count);
    std::shared_ptr<kit::Button> makeTitleButton(std::size_t index);
    void addHairline();
    void placeIndicatorUnder(const kit::Button& button);
    void indicatorArrived(std::int64_t tag, bool causedBySwipe);
    void reportSelection();
    double screenWidth() const;
    double titleButtonWidth() const;
    bool isPages(const kit::ScrollView& scrollView) const { return &scrollView == _rootScrollView.get(); }

    std::shared_ptr<kit::ScrollView> _rootScrollView;
    std::shared_ptr<kit::ScrollView> _topScrollView;
    std::shared_ptr<kit::ImageView> _selcetImage;
    std::int64_t _userSelectedChannelID = firstButtonTag;
    double _userContentOffsetX = 0;
    std::vector<std::shared_ptr<kit::ViewController>> _viewArray;
    kit::Color _tabItemNormalColor;
    kit::Color _tabItemSelectedColor;
    kit::Color _tabbarBackgroundColor;
    bool _HideTopScrollView = false;
    std::uint64_t _topViewPosition = 0;
    std::weak_ptr<SUNSlideSwitchViewDelegate> _delegate;

    bool _isBuildUI = false;
    bool _isRootScroll = false;
};

}  // namespace kelvora
