#pragma once
// ZTPopoverScreenView: the full-screen filter pop-over of a category's goods list, over the main
// window. Two tabs: "品牌" (one brand, ScreenBrandView) and "综合" (price range and attribute values,
// ScreenOtherView), each loaded for the category (goods.getBrand, goods.getColligate) on its first
// visit. The choice {brand, pmin, pmax, zhid} is edited on a copy of the list's: "重置" clears it
// here and in the list at once (the pop-over stays), "确认" hands it to the list and closes, the
// close button closes without handing anything over.

#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/View.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

namespace kelvora {

class ScreenBrandView;
class ScreenOtherView;

class ZTPopoverScreenView : public kit::View {
public:
    static constexpr double animationDuration = 0.35;
    enum Tab { brandTab = 0, otherTab = 1 };

    ZTPopoverScreenView(kit::Rect frame, std::string gcid, const kit::Value& selectDic);
    std::string typeName() const override { return "ZTPopoverScreenView"; }
    void didCreate() override;

    void show();
    void dismiss();
    void animatedIn();
    void animatedOut();
    void titleClick(kit::Control& tab);
    void resetClick();
    void confirmClick();

    const std::string& gcid() const { return _gcid; }
    const kit::Value& selectDic() const { return _selectDic; }
    const kit::Value& brandArr() const { return _brandArr; }
    const kit::Value& otherArr() const { return _otherArr; }
    const std::shared_ptr<kit::Button>& resetBT() const { return _resetBT; }
    const std::shared_ptr<kit::Button>& confirmBT() const { return _confirmBT; }
    const std::shared_ptr<kit::View>& tempView() const { return _tempView; }
    void setTapActionResetBlock(std::function<void()> block) { _tapActionResetBlock = std::move(block); }
    void setTapActionConfirmBlock(std::function<void(const kit::Value&)> block) { _tapActionConfirmBlock = std::move(block); }

private:
    std::shared_ptr<ZTPopoverScreenView> self();
    std::shared_ptr<kit::Button> tabButton(const std::string& title, int tag, double x);
    void buildBottomButtons();
    void observeKeyboard();
    void placeBottomButtons(double keyboardTop);
    kit::Rect tabArea() const;
    void showBrandTab();
    void showOtherTab();
    void loadBrands(const std::shared_ptr<ScreenBrandView>& tab);
    void loadAttributes(const std::shared_ptr<ScreenOtherView>& tab);

    std::string _gcid;
    kit::Value _selectDic;
    kit::Value _brandArr;  // nil until loaded
    kit::Value _otherArr;  // nil until loaded
    std::shared_ptr<kit::Button> _brandBT;
    std::shared_ptr<kit::Button> _otherBT;
    std::shared_ptr<kit::Button> _resetBT;
    std::shared_ptr<kit::Button> _confirmBT;
    std::shared_ptr<kit::View> _tempView;
    double _buttonLift = 0;  // how far the bottom buttons stand raised over a keyboard
    std::function<void()> _tapActionResetBlock;
    std::function<void(const kit::Value&)> _tapActionConfirmBlock;
};

}  // namespace kelvora
