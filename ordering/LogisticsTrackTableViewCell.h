#pragma once
// LogisticsTrackTableViewCell: one step of the parcel's time line: its text and time, a line
// under it, and in the left margin the icon (the first, latest step) or a grey dot (the others).

#include <memory>

#include "kit/ui/ImageView.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "ordering/SBLogisticsTrackFrame.h"

namespace kelvora {

class LogisticsTrackTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseID = "LogisticsTrackTableViewCell";

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "LogisticsTrackTableViewCell"; }

    void setCellFrame(std::shared_ptr<SBLogisticsTrackFrame> cellFrame);
    void setIndexPath(const kit::IndexPath& indexPath);

    const std::shared_ptr<kit::Label>& titleLB() const { return _titleLB; }
    const std::shared_ptr<kit::Label>& timeLB() const { return _timeLB; }
    const std::shared_ptr<kit::Label>& point() const { return _point; }
    const std::shared_ptr<kit::ImageView>& icon() const { return _icon; }

private:
    std::shared_ptr<SBLogisticsTrackFrame> _cellFrame;
    std::shared_ptr<kit::Label> _titleLB, _timeLB, _point, _line;
    std::shared_ptr<kit::ImageView> _icon;
};

}  // namespace kelvora
