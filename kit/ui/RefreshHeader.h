#pragma once
// kit::RefreshHeader: pull-to-refresh above a list. Pulled down past its height and let go, it
// starts refreshing: it stays in view (the content inset grows by its height) and fires its block
// once; endRefreshing lets the content back up.

#include <memory>

#include "kit/ui/RefreshComponent.h"

namespace kit {

class RefreshHeader : public RefreshComponent {
public:
    static constexpr double defaultHeight = 54;

    explicit RefreshHeader(Block block = {}) : RefreshComponent(defaultHeight, std::move(block)) {}
    std::string typeName() const override { return "RefreshHeader"; }

    // Makes a header for the scroll view (one per scroll view: an earlier one is removed).
    static std::shared_ptr<RefreshHeader> attach(ScrollView& scrollView, Block block);
    // The header of the scroll view, if it has one.
    static std::shared_ptr<RefreshHeader> of(const ScrollView& scrollView);

protected:
    double pulledDistance(const ScrollView& scrollView) const override;
    void place(ScrollView& scrollView) override;
    void reserveSpace(ScrollView& scrollView, bool reserve) override;
    std::string textFor(RefreshState state) const override;
};

}  // namespace kit
