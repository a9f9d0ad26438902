#pragma once
// A row of the description tab: the key and its value, placed by the layout frame.

#include <memory>

#include "catalogue/SABaseDescribeFrame.h"
#include "kit/ui/TableViewCell.h"

namespace kit {
class Label;
}

namespace kelvora {

class DescribeTableViewCell : public kit::TableViewCell {
public:
    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "DescribeTableViewCell"; }

    void setCellFrame(const std::shared_ptr<SABaseDescribeFrame>& cellFrame);
    const std::shared_ptr<kit::Label>& keyLB() const { return _keyLB; }
    const std::shared_ptr<kit::Label>& valueLB() const { return _valueLB; }

private:
    std::shared_ptr<kit::Label> _keyLB;
    std::shared_ptr<kit::Label> _valueLB;
};

}  // namespace kelvora
