#pragma once
// GoodsSpecView: the bottom sheet on which the shopper picks one value per specification group
// and a quantity, then confirms. It loads the specification record (goods.addToCart), reloads it
// after every value tap with the chosen value identifiers so the server names the matching
// variant, and on confirm puts that variant in the cart (cart.add) and tells its delegate. When
// the add's answer is lost, the cart is read again and tells whether it was made.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/GoodsSpecDelegate.h"
#include "core/BaseView.h"
#include "kit/foundation/Value.h"

namespace kit {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace kit

namespace kelvora {

class CountingNumView;

class GoodsSpecView : public BaseView {
public:
    // The frame is the caller's view bounds; sourceDic is {c: "goods.addToCart", goodsid}.
    GoodsSpecView(kit::Rect frame, const kit::Value& sourceDic);
    void didCreate() override;
    std::string typeName() const override { return "GoodsSpecView"; }

    const kit::Value& sourceDic() const { return _sourceDic; }
    void setSourceDic(const kit::Value& sourceDic) { _sourceDic = sourceDic; }
    const std::string& num() const { return _num; }
    void setNum(std::string num) { _num = std::move(num); }
    std::shared_ptr<GoodsSpecDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<GoodsSpecDelegate>& delegate) { _delegate = delegate; }

    // Sends goods.addToCart; a non-empty array of value identifiers becomes specid and cmid.
    void requestData(const kit::Value& valueIds);
    void configData(const kit::Value& record);
    void closeClick();
    void buttonClick(kit::Button& button);
    void confirmClick();

    // The variant the confirm puts in the cart ("" until a record has arrived).
    const std::string& goodsId() const { return _goods_id; }
    bool adding() const { return _adding; }  // a cart.add is on its way
    const kit::Value& selectArr() const { return _selectArr; }
    const std::shared_ptr<kit::ImageView>& goodsImage() const { return _goodsImage; }
    const std::shared_ptr<kit::Label>& titleLable() const { return _titleLable; }
    const std::shared_ptr<kit::Label>& priceDetailLabel() const { return _priceDetailLabel; }
    const std::shared_ptr<kit::Label>& selectDetialLable() const { return _selectDetialLable; }
    const std::shared_ptr<kit::ScrollView>& scrollview() const { return _scrollview; }
    const std::shared_ptr<kit::Button>& confirmBT() const { return _confirmBT; }
    const std::shared_ptr<kit::Button>& closeButton() const { return _closeButton; }
    const std::shared_ptr<CountingNumView>& countingView() const { return _countingView; }
    const std::shared_ptr<kit::Label>& limitLabel() const { return _limitLabel; }
    const std::shared_ptr<kit::Label>& numTitleLable() const { return _numTitleLable; }

private:
    void initSubView();
    void showPrice(const kit::Value& record);
    void showChosen(const kit::Value& record);
    double layoutGroups(const kit::Value& speclist);
    std::shared_ptr<kit::Button> valueButton(const kit::Value& value, int group);
    void layoutQuantity(const kit::Value& record, double top, bool inScrollArea);
    void added();
    void readCartAfterLostAdd();
    static bool cartHolds(const kit::Value& cart, const std::string& goodsId);

    kit::Value _sourceDic;
    std::string _num = "1";
    std::weak_ptr<GoodsSpecDelegate> _delegate;
    double _space = 0;
    kit::Value _specArr = kit::Value::array();
    kit::Value _selectArr = kit::Value::array();
    std::string _commonid;
    std::string _goods_id;
    unsigned _latestRequest = 0;  // only the newest request's reply is applied
    bool _adding = false;         // a cart.add is on its way: a second confirm would add twice

    std::shared_ptr<kit::ImageView> _goodsImage;
    std::shared_ptr<kit::Button> _closeButton;
    std::shared_ptr<kit::Label> _titleLable;
    std::shared_ptr<kit::Label> _priceDetailLabel;
    std::shared_ptr<kit::Label> _selectDetialLable;
    std::shared_ptr<kit::ScrollView> _scrollview;
    std::shared_ptr<kit::Button> _confirmBT;
    std::shared_ptr<kit::Label> _numTitleLable;
    std::shared_ptr<CountingNumView> _countingView;
    std::shared_ptr<kit::Label> _limitLabel;
};

}  // namespace kelvora
