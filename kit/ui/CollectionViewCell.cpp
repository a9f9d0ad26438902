/*
 * Builds a cell's view stack and keeps its selection look in step with two flags. The content view
 * tracks the cell's size; a background view sits at the bottom; a selected-background view is
 * inserted just below the content view while the cell is selected or highlighted and removed
 * otherwise.
 */
#include "kit/ui/CollectionViewCell.h"

namespace kit {

// refreshSelectionLook and layoutSubviews both use _contentView, so it is made here first.
void CollectionViewCell::didCreate() {
    _contentView = make<View>(bounds());
    _contentView->setAutoresizingMask(Autoresizing::FlexibleSize);
    addSubview(_contentView);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (_backgroundView) _backgroundView->removeFromSuperview();
    _backgroundView = std::move(view);
    if (_backgroundView) {
        _backgroundView->setFrame(bounds());
        // Index 0 keeps the background behind the content view and any selected background.
        insertSubviewAt(_backgroundView, 0);
    }
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (_selectedBackgroundView) _selectedBackgroundView->removeFromSuperview();
    _selectedBackgroundView = std::move(view);
    refreshSelectionLook();
}

void CollectionViewCell::setSelected(bool selected) {
    _selected = selected;
    refreshSelectionLook();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    refreshSelectionLook();
}

void CollectionViewCell::refreshSelectionLook() {
    // Without a selected-background view neither flag changes anything on screen.
    if (!_selectedBackgroundView) return;
    if (_selected || _highlighted) {
        _selectedBackgroundView->setFrame(bounds());
        // The frame is reset on each insert because the bounds may have changed while the view was
        // detached.
        insertSubviewBelow(_selectedBackgroundView, _contentView.get());
    } else {
        _selectedBackgroundView->removeFromSuperview();
    }
}

void CollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews() {
    _contentView->setFrame(bounds());
    if (_backgroundView) _backgroundView->setFrame(bounds());
    if (_selectedBackgroundView) _selectedBackgroundView->setFrame(bounds());
}

}  // namespace kit
