#pragma once
// The quantity stepper: a background picture with a minus button at its left end, a plus button at
// its right end and the quantity between them. Quantity and bounds are kept as the server's texts
// and read as numbers (leading integer, 0 when there is none): minus stops at 1, plus at the smaller
// of the purchase limit (when its truth value is YES) and the stock. Each change is reported to
// one of two blocks; taps at a bound do nothing.

#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace kelvora {

class CountingNumView : public kit::View {
public:
    using TapAction = std::function<void(const std::string& number)>;

    explicit CountingNumView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "CountingNumView"; }

    void setFrame(const kit::Rect& frame) override;

    const kit::Value& currentNum() const { return _currentNum; }
    // Shows the text; calls no block and checks no bound.
    void setCurrentNum(const kit::Value& number);
    const kit::Value& limitNum() const { return _limitNum; }
    void setLimitNum(const kit::Value& limit) { _limitNum = limit; }  // nil, "" or "0": no limit
    const kit::Value& totalNum() const { return _totalNum; }
    void setTotalNum(const kit::Value& total) { _totalNum = total; }

    const TapAction& TapActionReduceBlock() const { return _TapActionReduceBlock; }
    void setTapActionReduceBlock(TapAction block) { _TapActionReduceBlock = std::move(block); }
    const TapAction& TapActionPlusBlock() const { return _TapActionPlusBlock; }
    void setTapActionPlusBlock(TapAction block) { _TapActionPlusBlock = std::move(block); }

    // The buttons' actions.
    void reduceClick(kit::Control& sender);
    void plusClick(kit::Control& sender);

    const std::shared_ptr<kit::ImageView>& image() const { return _image; }
    const std::shared_ptr<kit::Button>& reduce() const { return _reduce; }
    const std::shared_ptr<kit::Button>& plus() const { return _plus; }
    const std::shared_ptr<kit::Label>& num() const { return _num; }

private:
    void initSubview();
    using Action = void (CountingNumView::*)(kit::Control&);
    std::shared_ptr<kit::Button> makeButton(const char* label, Action action);
    long long upperBound() const;
    void changeNumberTo(long long number, const TapAction& report);

    kit::Value _currentNum;
    kit::Value _limitNum;
    kit::Value _totalNum;
    TapAction _TapActionReduceBlock;
    TapAction _TapActionPlusBlock;
    std::shared_ptr<kit::ImageView> _image;
    std::shared_ptr<kit::Button> _reduce;
    std::shared_ptr<kit::Button> _plus;
    std::shared_ptr<kit::Label> _num;
};

}  // namespace kelvora
