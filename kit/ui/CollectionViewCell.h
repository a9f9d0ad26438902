/*
 * Declares a cell with content, background and selected-background views; selection and highlight
 * are plain flags whose virtual setters each refresh the selected background.
 */
#pragma once
// kit::CollectionViewCell: one item of a collection view; what it shows goes into its content view.

#include <memory>

#include "kit/ui/CollectionReusableView.h"

namespace kit {

class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(Rect frame = {}) : CollectionReusableView(frame) {}
    void didCreate() override;
    std::string typeName() const override { return "CollectionViewCell"; }

    const std::shared_ptr<View>& contentView() const { return _contentView; }
    std::shared_ptr<View> backgroundView() const { return _backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> selectedBackgroundView() const { return _selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void refreshSelectionLook();

    // Made in didCreate, so it is null until then.
    std::shared_ptr<View> _contentView;
    std::shared_ptr<View> _backgroundView;
    // In the view tree only while _selected or _highlighted is true; it is dropped from it
    // otherwise.
    std::shared_ptr<View> _selectedBackgroundView;
    bool _selected = false;
    // Both flags are cleared by prepareForReuse, so a dequeued cell starts unselected.
    bool _highlighted = false;
};

}  // namespace kit
