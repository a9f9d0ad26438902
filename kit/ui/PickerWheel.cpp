/*
 * Builds a picker wheel on a table view. The private Rows object is its data source and delegate:
 * it gives row counts and styled cells from the titles, turns taps into choose, moves a drag's
 * resting offset onto a row, and calls settle once the motion stops. Insets of half the spare
 * height let offsetForRow and rowNearest map rows to the middle line. Only choose calls the pick
 * handler; selectRow and setTitles restyle and recentre without it.
 */
#include "kit/ui/PickerWheel.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/Label.h"
#include "kit/ui/PickerWheelCell.h"
#include "kit/ui/TextMeasure.h"

namespace kit {

namespace {
const char* const kReuseID = "PickerWheelRow";
}  // namespace

// The wheel's rows and its touches: the wheel owns this and is its table's data source and
// delegate through it.
class PickerWheel::Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(PickerWheel& wheel) : _wheel(wheel) {}

    int numberOfRows(TableView&, int) override { return _wheel.rowCount(); }

    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& indexPath) override {
        // Cells come from the PickerWheelCell class that didCreate registers.
        auto cell = table.dequeueReusableCell(kReuseID, indexPath);
        _wheel.styleCell(*cell, indexPath.row);
        return cell;
    }

    void didSelectRow(TableView& table, const IndexPath& indexPath) override {
        // The table keeps no selection of its own; the chosen row lives in the wheel's _selected.
        table.deselectRow(indexPath, false);
        _wheel.choose(indexPath.row);
    }

    // The drag's resting place is moved to the nearest row, so the wheel glides onto it.
    void scrollViewWillEndDragging(ScrollView&, Point, Point& target) override {
        // Example: with rowHeight 36 and a top inset of 72, a target of y 10 gives (10+72)/36 ≈
        // 2.28, so row 2, and y becomes 72-72 = 0.
        target.y = _wheel.offsetForRow(_wheel.rowNearest(target.y));
    }

    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override {
        // With no deceleration the lift is the resting point; otherwise
        // scrollViewDidEndDecelerating settles.
        if (!willDecelerate) _wheel.settle();
    }

    void scrollViewDidEndDecelerating(ScrollView&) override { _wheel.settle(); }

private:
    PickerWheel& _wheel;  // owns this
};

PickerWheel::PickerWheel(Rect frame) : TableView(frame) {}

void PickerWheel::didCreate() {
    TableView::didCreate();
    // Rows must exist before setDataSource and setDelegate take it; the wheel holds the shared
    // pointer, so it lasts as long as the wheel.
    _rows = std::make_shared<Rows>(*this);
    // Rows are set to the static rowHeight, which the offset arithmetic in offsetForRow and
    // rowNearest relies on.
    setRowHeight(rowHeight);
    setSeparatorStyle(TableViewSeparatorStyle::None);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(Color::clearColor());
    registerClass<PickerWheelCell>(kReuseID);
    setDataSource(_rows);
    setDelegate(_rows);
}

std::string PickerWheel::titleForRow(int row) const {
    return row >= 0 && row < rowCount() ? _titles[static_cast<std::size_t>(row)] : std::string();
}

void PickerWheel::setTitles(std::vector<std::string> titles) {
    _titles = std::move(titles);
    // Example: chosen row 5 with 3 new titles becomes 2; with no titles it becomes 0.
    _selected = std::clamp(_selected, 0, std::max(0, rowCount() - 1));
    reloadData();
    centreChosenRow();
}

void PickerWheel::selectRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    _selected = row;
    // Only the visible cells are restyled now; the others get their colour from styleCell when
    // they are dequeued.
    for (const IndexPath& shown : indexPathsForVisibleRows()) {
        if (auto cell = cellForRow(shown)) styleCell(*cell, shown.row);
    }
    centreChosenRow();
}

void PickerWheel::setFont(const Font& font) {
    _font = font;
    reloadData();
}

double PickerWheel::widestTitleWidth() const {
    double widest = 0;
    for (const std::string& title : _titles) widest = std::max(widest, TextMeasure::size(title, _font).width);
    // Rounded up and padded on both sides, matching the title label's inset in PickerWheelCell.
    return std::ceil(widest) + 2 * PickerWheelCell::padding;
}

std::vector<double> PickerWheel::columnWidths(const std::vector<double>& needs, double width) {
    double total = 0;
    for (double need : needs) total += need;
    std::vector<double> widths(needs);
    if (needs.empty()) return widths;
    // Example: needs 100 and 50 in 210 leave 60, so each gets 30 more: 130 and 80.
    if (total <= width) {
        double share = (width - total) / static_cast<double>(needs.size());
        for (double& w : widths) w += share;
        return widths;
    }
    // Example: needs 100, 60 and 40 in 150: the first keeps 100, and the remaining 50 is split
    // 60:40 into 30 and 20.
    widths[0] = std::min(needs[0], width);
    double rest = total - needs[0];
    for (std::size_t i = 1; i < widths.size(); ++i) {
        // When the later needs are all zero they get nothing instead of dividing by zero.
        widths[i] = rest > 0 ? (width - widths[0]) * needs[i] / rest : 0;
    }
    return widths;
}

// Row 0 gives minus the top inset, which scrolls the inset into view so that row 0 sits on the
// middle line.
double PickerWheel::offsetForRow(int row) const { return row * rowHeight - contentInset().top; }

int PickerWheel::rowNearest(double offsetY) const {
    double row = std::round((offsetY + contentInset().top) / rowHeight);
    // Clamped to the existing rows; an empty wheel gives 0.
    return static_cast<int>(std::clamp(row, 0.0, static_cast<double>(std::max(0, rowCount() - 1))));
}

// Margins above the first row and below the last let each of them reach the middle line.
void PickerWheel::layoutSubviews() {
    // Example: a height of 180 gives a margin of 72, so the middle line's row spans 72 to 108.
    double margin = std::max(0.0, (bounds().height() - rowHeight) / 2);
    if (contentInset().top != margin || contentInset().bottom != margin) {
        setContentInset({margin, 0, margin, 0});
        // A new inset moves the offset of the middle line, so the chosen row is recentred unless a
        // person is moving the wheel.
        if (!isDragging() && !isDecelerating()) centreChosenRow();
    }
    TableView::layoutSubviews();
}

void PickerWheel::choose(int row) {
    if (row < 0 || row >= rowCount()) return;
    selectRow(row);
    // The handler runs after selectRow, so selectedRow already reports the new row.
    if (_onPick) _onPick(*this, row);
}

// rowNearest clamps, so an overscrolled wheel settles on its first or last row.
void PickerWheel::settle() { choose(rowNearest(contentOffset().y)); }

void PickerWheel::centreChosenRow() { setContentOffset({0, offsetForRow(_selected)}); }

void PickerWheel::styleCell(TableViewCell& cell, int row) const {
    auto title = cell.textLabel();
    title->setText(titleForRow(row));
    title->setFont(_font);
    title->setTextColor(row == _selected ? _chosenColor : _otherColor);
}

}  // namespace kit
