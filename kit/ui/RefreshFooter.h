#pragma once
// kit::RefreshFooter: load-more below a list. It sits after the content (or at the bottom of the
// visible area when the content is shorter); pulled up past its height and let go, it starts
// refreshing and fires its block once. endRefreshingWithNoMoreData stops it for good, until
// resetNoMoreData.

#include <memory>

#include "kit/ui/RefreshComponent.h"

namespace kit {

class RefreshFooter : public RefreshComponent {
public:
    static constexpr double defaultHeight = 44;

    explicit RefreshFooter(Block block = {}) : RefreshComponent(defaultHeight, std::move(block)) {}
    std::string typeName() const override { return "RefreshFooter"; }

    static std::shared_ptr<RefreshFooter> attach(ScrollView& scrollView, Block block);
    static std::shared_ptr<RefreshFooter> of(const ScrollView& scrollView);

    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

protected:
    double pulledDistance(const ScrollView& scrollView) const override;
    void place(ScrollView& scrollView) override;
    void reserveSpace(ScrollView& scrollView, bool reserve) override;
    std::string textFor(RefreshState state) const override;
};

}  // namespace kit
