#pragma once
// kit::PickerWheelCell: a row of a picker wheel. Its title is centred across the whole row, less a
// narrow padding, so that a wheel sized to its widest title shows every title whole; a title still
// wider than the row shrinks its font rather than lose its end. The row is clear: whatever the
// picker draws behind its wheels (the middle band's hairlines) shows through.

#include "kit/ui/TableViewCell.h"

namespace kit {

class PickerWheelCell : public TableViewCell {
public:
    // Room kept free on each side of the title.
    static constexpr double padding = 4;

    explicit PickerWheelCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    void didCreate() override;
    std::string typeName() const override { return "PickerWheelCell"; }

    void layoutSubviews() override;
};

}  // namespace kit
