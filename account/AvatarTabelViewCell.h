#pragma once
// AvatarTabelViewCell: the profile's first row: "头像" and the avatar picture, a circle.

#include <memory>

#include "kit/ui/TableViewCell.h"

namespace kit {
class ImageView;
}

namespace kelvora {

class AvatarTabelViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "AvatarTabelViewCell";

    AvatarTabelViewCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, reuseIdentifier) {}
    void didCreate() override;
    std::string typeName() const override { return "AvatarTabelViewCell"; }
    void layoutSubviews() override;

    const std::shared_ptr<kit::ImageView>& avatar() const { return _avatar; }

private:
    std::shared_ptr<kit::ImageView> _avatar;
};

}  // namespace kelvora
