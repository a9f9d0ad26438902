#pragma once
// VideoListViewController: the videos found for a search keyword, in the same grid as the home
// video tab, with pull-down refresh and pull-up load-more. A tap opens the video page.

#include <functional>
#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/CollectionViewDataSource.h"
#include "kit/ui/CollectionViewDelegate.h"
#include "kit/ui/ViewController.h"

namespace kit {
class CollectionView;
}

namespace kelvora {

class VideoPageLoader;

class VideoListViewController : public kit::ViewController,
                                public kit::CollectionViewDataSource,
                                public kit::CollectionViewDelegate {
public:
    VideoListViewController();
    std::string typeName() const override { return "VideoListViewController"; }

    // The search entry {keyword, cate}; the screen adds `c` and `page` to it.
    const kit::Value& configDic() const { return _configDic; }
    void setConfigDic(kit::Value configDic) { _configDic = std::move(configDic); }

    void viewDidLoad() override;
    void getData(std::function<void()> completion);

    int numberOfItems(kit::CollectionView& collectionView, int section) override;
    std::shared_ptr<kit::CollectionViewCell> cellForItem(kit::CollectionView& collectionView,
                                                         const kit::IndexPath& indexPath) override;
    void didSelectItem(kit::CollectionView& collectionView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::CollectionView>& collectionview() const { return _collectionview; }
    const kit::Value& videoItemArray() const;
    long long currentPage() const { return _currentPage; }

private:
    kit::Value _configDic = kit::Value::dictionary();
    std::shared_ptr<kit::CollectionView> _collectionview;
    std::shared_ptr<VideoPageLoader> _loader;
    long long _currentPage = 1;
};

}  // namespace kelvora
