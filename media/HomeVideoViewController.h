#pragma once
// HomeVideoViewController: the home container's video page ("视频GO"): the category bar over a
// two-column grid of the chosen category's videos, loaded page by page with pull-down refresh
// and pull-up load-more. The bar slides away as the grid scrolls up. A tap hands the video's route
// to the container. Nothing loads before the container first selects the page.

#include <functional>
#include <memory>
#include <string>

#include "catalogue/HomeChildPage.h"
#include "core/ZTScrollingChildViewController.h"
#include "kit/ui/CollectionViewDataSource.h"
#include "kit/ui/CollectionViewDelegate.h"
#include "media/VideoCateHeaderDelegate.h"

namespace kit {
class CollectionView;
}

namespace kelvora {

class VideoCateHeader;
class VideoPageLoader;

class HomeVideoViewController : public ZTScrollingChildViewController,
                                public HomeChildPage,
                                public VideoCateHeaderDelegate,
                                public kit::CollectionViewDataSource,
                                public kit::CollectionViewDelegate {
public:
    HomeVideoViewController();
    std::string typeName() const override { return "HomeVideoViewController"; }

    void viewDidLoad() override;
    void startUpNetworkLoading() override;
    // Loads page currentPage of the current category; completion runs when the load ends.
    void getListData(std::function<void()> completion);
    void videoCateHeader(const std::string& categoryId) override;

    int numberOfItems(kit::CollectionView& collectionView, int section) override;
    std::shared_ptr<kit::CollectionViewCell> cellForItem(kit::CollectionView& collectionView,
                                                         const kit::IndexPath& indexPath) override;
    void didSelectItem(kit::CollectionView& collectionView, const kit::IndexPath& indexPath) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    const std::shared_ptr<kit::CollectionView>& collectionview() const { return _collectionview; }
    const std::shared_ptr<VideoCateHeader>& videoCateHeader() const { return _videoCateHeader; }
    const kit::Value& videoList() const;
    long long currentPage() const { return _currentPage; }
    const std::string& cateID() const { return _cateID; }

private:
    void loadCategories();
    void placeBar();

    std::shared_ptr<kit::CollectionView> _collectionview;
    std::shared_ptr<VideoCateHeader> _videoCateHeader;
    std::shared_ptr<VideoPageLoader> _loader;
    long long _currentPage = 1;
    std::string _cateID;  // "" is every category
};

}  // namespace kelvora
