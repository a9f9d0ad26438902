#pragma once
// ScreenOtherView: the "综合" tab of the filter pop-over: a price range (two fields, taken as
// typed once a field stops editing) and the category's attribute groups, three value buttons to a
// row. One value per group: choosing another value of a group replaces the group's value and
// moves it to the end. Every change reports the whole choice {pmin, pmax, zhid, ...}.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/TextFieldDelegate.h"
#include "kit/ui/View.h"

namespace kit {
class Button;
class Control;
class ScrollView;
class TextField;
}  // namespace kit

namespace kelvora {

class ScreenOtherView : public kit::View, public kit::TextFieldDelegate {
public:
    using SelectBlock = std::function<void(const kit::Value& choice)>;

    ScreenOtherView(kit::Rect frame, const kit::Value& selectDic);
    std::string typeName() const override { return "ScreenOtherView"; }
    void didCreate() override;

    // Takes a copy of a filter choice (its chosen values and prices).
    void configSelectDic(const kit::Value& choice);
    // Attribute group records {sid, sname, svalue: [{zid, zname}]}; builds the content.
    void setSourceArr(const kit::Value& groups);
    void buttonClick(kit::Control& button);
    void textFieldDidEndEditing(kit::TextField& textField) override;
    void handleSingleTap();

    const std::shared_ptr<kit::ScrollView>& scrollview() const { return _scrollview; }
    const std::shared_ptr<kit::TextField>& minTF() const { return _minTF; }
    const std::shared_ptr<kit::TextField>& maxTF() const { return _maxTF; }
    const kit::Value& sourceArr() const { return _sourceArr; }
    const kit::Value& selectDic() const { return _selectDic; }
    const std::vector<std::shared_ptr<kit::Button>>& valueButtons() const { return _valueButtons; }
    void setTapActionSelectBlock(SelectBlock block) { _tapActionSelectBlock = std::move(block); }

private:
    void buildPriceRow();
    std::shared_ptr<kit::TextField> priceField(kit::Rect frame, const std::string& text);
    // The group's title and value buttons from y; answers the y of the next group.
    double buildGroup(std::size_t index, double y, double lineHeight);
    bool isChosen(const std::string& name) const;
    void reportChoice();

    kit::Value _initialChoice;
    std::shared_ptr<kit::ScrollView> _scrollview;
    std::shared_ptr<kit::View> _content;  // what setSourceArr built
    std::shared_ptr<kit::TextField> _minTF;
    std::shared_ptr<kit::TextField> _maxTF;
    kit::Value _sourceArr = kit::Value::array();
    kit::Value _selectDic = kit::Value::dictionary();
    kit::Value _selectArr = kit::Value::array();  // the array stored under `zhid`
    std::string _minPrice;
    std::string _maxPrice;
    std::vector<std::shared_ptr<kit::Button>> _valueButtons;
    SelectBlock _tapActionSelectBlock;
};

}  // namespace kelvora
