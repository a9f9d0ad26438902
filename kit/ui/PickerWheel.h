#pragma once
// kit::PickerWheel: one wheel of a picker (the area picker's, the date picker's): a column of
// titled rows, one of them chosen, drawn in the chosen colour on the wheel's middle line. A person
// turns it by tapping a row, or by dragging or flicking it: whenever the wheel comes to rest after
// a drag (at the lift, or when a flick has run out) it settles on the row nearest the middle line,
// and that row is chosen just as a tapped one is. Every choice a person makes goes to the pick
// handler, once; a row chosen from code (selectRow, setTitles) is reported to no one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/TableView.h"

namespace kit {

class PickerWheel : public TableView {
public:
    static constexpr double rowHeight = 36;
    using PickHandler = std::function<void(PickerWheel& wheel, int row)>;

    explicit PickerWheel(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "PickerWheel"; }

    // New rows; the chosen row stays when it still exists, else the nearest one that does.
    void setTitles(std::vector<std::string> titles);
    const std::vector<std::string>& titles() const { return _titles; }
    int rowCount() const { return static_cast<int>(_titles.size()); }
    std::string titleForRow(int row) const;
    int selectedRow() const { return _selected; }
    // From code: the row is chosen and brought to the middle line; nobody hears of it.
    void selectRow(int row);
    void setPickHandler(PickHandler handler) { _onPick = std::move(handler); }

    const Font& font() const { return _font; }
    void setFont(const Font& font);
    void setChosenColor(const Color& color) { _chosenColor = color; }
    void setOtherColor(const Color& color) { _otherColor = color; }
    // The width a row needs to show its widest title whole in the wheel's font.
    double widestTitleWidth() const;

    // Widths for wheels standing side by side across the width: each gets the width its titles
    // need and an even share of what is left. When the needs do not fit, the first wheel still
    // gets its own and the others share the rest in proportion to theirs (their titles shrink).
    static std::vector<double> columnWidths(const std::vector<double>& needs, double width);

    // The content offset that puts the row on the middle line.
    double offsetForRow(int row) const;
    // The row whose middle lies nearest the middle line at that content offset.
    int rowNearest(double offsetY) const;

    void layoutSubviews() override;

private:
    class Rows;
    friend class Rows;

    // A person's choice, by a tap or by a settled drag.
    void choose(int row);
    // The drag is over and the wheel stands still: the row on the middle line is chosen.
    void settle();
    void centreChosenRow();
    void styleCell(TableViewCell& cell, int row) const;

    std::shared_ptr<Rows> _rows;
    std::vector<std::string> _titles;
    int _selected = 0;
    Font _font = Font::systemFont(17);
    Color _chosenColor = Color::blackColor();
    Color _otherColor = Color::fromWhite(0.4);
    PickHandler _onPick;
};

}  // namespace kit
