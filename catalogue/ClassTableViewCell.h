#pragma once
// ClassTableViewCell: a category row: the category's picture with its name, and one button per
// sub-category at the places its layout frame computed. A tapped sub-category goes to the delegate.

#include <memory>

#include "kit/ui/TableViewCell.h"

namespace kit {
class Control;
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class ChildClassDelegate;
class SABaseClassFrame;

class ClassTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "ClassTableViewCell";

    ClassTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    void didCreate() override;
    std::string typeName() const override { return "ClassTableViewCell"; }

    void setCellFrame(std::shared_ptr<SABaseClassFrame> cellFrame);
    const std::shared_ptr<SABaseClassFrame>& cellFrame() const { return _cellFrame; }
    void setDelegate(const std::shared_ptr<ChildClassDelegate>& delegate) { _delegate = delegate; }
    void buttonClick(kit::Control& button);

    const std::shared_ptr<kit::ImageView>& pictureView() const { return _pictureView; }
    const std::shared_ptr<kit::Label>& nameLabel() const { return _nameLabel; }

private:
    void addSubCategoryButtons();

    std::shared_ptr<SABaseClassFrame> _cellFrame;
    std::weak_ptr<ChildClassDelegate> _delegate;
    std::shared_ptr<kit::ImageView> _pictureView;
    std::shared_ptr<kit::Label> _nameLabel;
};

}  // namespace kelvora
