#pragma once
// ScreenBrandView: the "品牌" tab of the filter pop-over: the category's brands grouped under the
// initial letter of their name (A to Z, then an empty "#"), with a letter index. A tap puts the
// check mark on a brand and reports its brand_id; tapping it again keeps it chosen.

#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"

namespace kelvora {

class ScreenBrandView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    using BrandBlock = std::function<void(const std::string& brandID)>;
    static constexpr const char* sectionLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ#";

    explicit ScreenBrandView(kit::Rect frame = {}) : kit::View(frame) {}
    std::string typeName() const override { return "ScreenBrandView"; }
    void didCreate() override;

    // Brand records {brand_id, brand_name}.
    void setBrandArr(const kit::Value& brands);
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const kit::Value& sortDic() const { return _sortDic; }
    const std::string& brandID() const { return _brandID; }
    void setBrandID(const std::string& brandID) { _brandID = brandID; }
    void setTapActionBrandBlock(BrandBlock block) { _tapActionBrandBlock = std::move(block); }

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::string titleForHeader(kit::TableView& tableView, int section) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    std::vector<std::string> sectionIndexTitles(kit::TableView& tableView) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    kit::Value brandAt(const kit::IndexPath& indexPath) const;
    static std::string letterOf(int section);

    std::shared_ptr<kit::TableView> _tableview;
    kit::Value _sortDic = kit::Value::dictionary();
    std::string _brandID;
    BrandBlock _tapActionBrandBlock;
};

}  // namespace kelvora
