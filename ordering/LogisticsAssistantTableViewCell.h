#pragma once
// LogisticsAssistantTableViewCell: one shipping message: its time above a white card with the
// parcel's state, the goods picture with the number of goods on its lower band, the latest step,
// and "查看详情" with an arrow. The card lets taps through to the row.

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/Control.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

class LogisticsAssistantTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseID = "LogisticsAssistantTableViewCell";
    static double rowHeight();

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "LogisticsAssistantTableViewCell"; }

    void setSourceDic(const kit::Value& message);
    const kit::Value& sourceDic() const { return _sourceDic; }

    const std::shared_ptr<kit::Label>& timeLB() const { return _timeLB; }
    const std::shared_ptr<kit::Label>& statusLB() const { return _statusLB; }
    const std::shared_ptr<kit::Label>& contentLB() const { return _contentLB; }
    const std::shared_ptr<kit::Label>& numLB() const { return _numLB; }
    const std::shared_ptr<kit::ImageView>& image() const { return _image; }

private:
    void makeCard(double cardWidth);

    kit::Value _sourceDic;
    std::shared_ptr<kit::Label> _timeLB, _statusLB, _contentLB, _numLB;
    std::shared_ptr<kit::ImageView> _image;
    std::shared_ptr<kit::Control> _control;
};

}  // namespace kelvora
