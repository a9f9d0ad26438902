/*
 * Builds a header or footer as a grey view holding one full-size content view; the title label
 * joins that content view on first request and is placed by layoutSubviews.
 */
#include "kit/ui/TableViewHeaderFooterView.h"

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace kit {

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : _reuseIdentifier(std::move(reuseIdentifier)) {}

void TableViewHeaderFooterView::didCreate() {
    setBackgroundColor(Color::fromRGB(247, 247, 247));
    _contentView = make<View>(bounds());
    addSubview(_contentView);
}

std::shared_ptr<Label> TableViewHeaderFooterView::textLabel() {
    if (!_textLabel) {
        _textLabel = make<Label>();
        _textLabel->setFont(Font::systemFont(14));
        _textLabel->setTextColor(Color::fromRGB(109, 109, 114));
        _contentView->addSubview(_textLabel);
        // Without this the new label would keep its unset frame until something else asked for
        // layout.
        setNeedsLayout();
    }
    return _textLabel;
}

void TableViewHeaderFooterView::layoutSubviews() {
    _contentView->setFrame(bounds());
    // The label fills the height and is inset by the cell margin of 15 on both sides; a view 20
    // wide gives 20 − 30 = −10, clamped to 0.
    if (_textLabel)
        _textLabel->setFrame({TableViewCell::defaultMargin, 0, std::max(0.0, width() - 2 * TableViewCell::defaultMargin), height()});
}

}  // namespace kit
