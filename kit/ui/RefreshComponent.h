#pragma once
// kit::RefreshComponent: what the pull-to-refresh header and the load-more footer share: a strip
// attached to a scroll view, a state, a status text and the block each pull fires. A pull past
// the strip's height arms it (Pulling); letting go while armed starts refreshing and fires the
// block once; nothing fires again until endRefreshing. A hidden strip ignores pulls.

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"

namespace kit {

class Label;

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

class RefreshComponent : public View {
public:
    using Block = std::function<void()>;

    explicit RefreshComponent(double height, Block block);
    ~RefreshComponent() override;
    void didCreate() override;

    void setRefreshingBlock(Block block) { _block = std::move(block); }
    RefreshState state() const { return _state; }
    bool isRefreshing() const { return _state == RefreshState::Refreshing; }
    // Starts refreshing (firing the block) unless it already is.
    void beginRefreshing();
    void endRefreshing();
    // How many times the block has fired.
    int refreshCount() const { return _refreshCount; }
    std::shared_ptr<Label> statusLabel() const { return _statusLabel; }
    std::shared_ptr<ScrollView> scrollView() const { return _scrollView.lock(); }

protected:
    // What the strips' own attach and of do: one strip of a kind per scroll view.
    template <class Strip>
    static std::shared_ptr<Strip> attachNew(ScrollView& scrollView, Block block) {
        if (auto old = firstOf<Strip>(scrollView)) old->removeFromSuperview();
        auto strip = make<Strip>(std::move(block));
        strip->RefreshComponent::attach(scrollView);
        return strip;
    }
    template <class Strip>
    static std::shared_ptr<Strip> firstOf(const ScrollView& scrollView) {
        for (auto& view : scrollView.subviews())
            if (auto strip = std::dynamic_pointer_cast<Strip>(view)) return strip;
        return nullptr;
    }

    void attach(ScrollView& scrollView);
    void setState(RefreshState state);
    // How far the content is pulled past the strip's edge (positive when pulled).
    virtual double pulledDistance(const ScrollView& scrollView) const = 0;
    virtual void place(ScrollView& scrollView) = 0;
    virtual void reserveSpace(ScrollView& scrollView, bool reserve) = 0;
    virtual std::string textFor(RefreshState state) const = 0;
    virtual bool acceptsPulls() const { return _state == RefreshState::Idle || _state == RefreshState::Pulling; }

private:
    void scrollViewChanged(ScrollView& scrollView, ScrollEvent event);

    double _stripHeight;
    Block _block;
    RefreshState _state = RefreshState::Idle;
    int _refreshCount = 0;
    bool _spaceReserved = false;
    std::weak_ptr<ScrollView> _scrollView;
    int _observerToken = 0;
    std::shared_ptr<Label> _statusLabel;
};

}  // namespace kit
