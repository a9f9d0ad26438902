#pragma once
// NormalBigTableViewCell: the store row: a round picture with the store's name and, below it,
// "region/粉丝：count". Other screens may also set the three views themselves.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class NormalBigTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "NormalBigTableViewCell";

    explicit NormalBigTableViewCell(kit::TableViewCellStyle style = kit::TableViewCellStyle::Default,
                                    std::string reuseIdentifier = NormalBigTableViewCell::reuseIdentifier);
    void didCreate() override;
    std::string typeName() const override { return "NormalBigTableViewCell"; }

    // Fills the row from a store record (store_avatar, store_name, area_info, store_collect).
    void configWithNormalBigTableViewCell(const kit::Value& record);

    const std::shared_ptr<kit::ImageView>& icon() const { return _icon; }
    const std::shared_ptr<kit::Label>& titleLable() const { return _titleLable; }
    const std::shared_ptr<kit::Label>& infoLabel() const { return _infoLabel; }

private:
    void initSubview();

    std::shared_ptr<kit::ImageView> _icon;
    std::shared_ptr<kit::Label> _titleLable;
    std::shared_ptr<kit::Label> _infoLabel;
};

}  // namespace kelvora
