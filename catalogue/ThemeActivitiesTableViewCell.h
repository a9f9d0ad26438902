/*
 * Declares the activity card cell. It caches the SBThemeActivitiesFrame it shows and one handle
 * per subview, all exposed read-only. The subviews are created in didCreate, so they are null
 * before it runs.
 */
#pragma once
// ThemeActivitiesTableViewCell: one card of the theme activity list, laid out by its frame.

#include <memory>
#include <string>

#include "catalogue/SBThemeActivitiesFrame.h"
#include "kit/ui/TableViewCell.h"

namespace kit {
class Control;
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class ThemeActivitiesTableViewCell : public kit::TableViewCell {
public:
    // The identifier the list screen uses both when registering and when dequeuing this cell.
    static constexpr const char* reuseIdentifier = "ThemeActivitiesTableViewCell";
    // Text of the footer label, set once when the subviews are built.
    static constexpr const char* promptText = "查看详情";

    // Both defaults fit dequeuing under reuseIdentifier with the default style.
    explicit ThemeActivitiesTableViewCell(kit::TableViewCellStyle style = kit::TableViewCellStyle::Default,
                                          std::string reuseIdentifier = ThemeActivitiesTableViewCell::reuseIdentifier);
    void didCreate() override;
    std::string typeName() const override { return "ThemeActivitiesTableViewCell"; }

    // The frame last passed to setCellFrame, even when it was null or had no model.
    const std::shared_ptr<SBThemeActivitiesFrame>& cellFrame() const { return _cellFrame; }
    // Fills the card from the frame's model and places every subview.
    void setCellFrame(std::shared_ptr<SBThemeActivitiesFrame> cellFrame);

    const std::shared_ptr<kit::Label>& timeLB() const { return _timeLB; }
    const std::shared_ptr<kit::Control>& control() const { return _control; }
    const std::shared_ptr<kit::ImageView>& image() const { return _image; }
    const std::shared_ptr<kit::Label>& titleLB() const { return _titleLB; }
    const std::shared_ptr<kit::Label>& contentLB() const { return _contentLB; }
    const std::shared_ptr<kit::Label>& lineLB() const { return _lineLB; }
    const std::shared_ptr<kit::Label>& lableLB() const { return _lableLB; }
    const std::shared_ptr<kit::ImageView>& arrow() const { return _arrow; }

private:
    void initSubview();
    void placeSubviews();

    // Supplies both the texts, through its status model, and every subview's rect.
    std::shared_ptr<SBThemeActivitiesFrame> _cellFrame;
    std::shared_ptr<kit::Label> _timeLB;
    std::shared_ptr<kit::Control> _control;
    std::shared_ptr<kit::ImageView> _image;
    std::shared_ptr<kit::Label> _titleLB;
    std::shared_ptr<kit::Label> _contentLB;
    std::shared_ptr<kit::Label> _lineLB;
    std::shared_ptr<kit::Label> _lableLB;
    std::shared_ptr<kit::ImageView> _arrow;
};

}  // namespace kelvora
