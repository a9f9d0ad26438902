#pragma once
// kit::TableViewCell: one row of a table. Its content view holds what the row shows; the styles
// give it a text label, a detail label and an image view, laid out as the platform lays them out.
// A cell with a reuse identifier returns to its table's queue when its row scrolls away and comes
// back (after prepareForReuse) for another row.

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/View.h"

namespace kit {

class Button;
class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
public:
    static constexpr double defaultMargin = 15;
    // The delete confirmation's width: how far a swiped row slides open.
    static constexpr double deleteButtonWidth = 74;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    void didCreate() override;
    std::string typeName() const override { return "TableViewCell"; }

    TableViewCellStyle style() const { return _style; }
    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    const std::shared_ptr<View>& contentView() const { return _contentView; }

    // Made on first use, inside the content view.
    std::shared_ptr<Label> textLabel();
    // Null for the default style, which has no detail.
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellAccessoryType accessoryType() const { return _accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    std::shared_ptr<View> accessoryView() const { return _accessoryView; }
    void setAccessoryView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return _selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { _selectionStyle = style; }
    std::shared_ptr<View> backgroundView() const { return _backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> selectedBackgroundView() const { return _selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // The separator under the row runs from its left inset to the width less its right inset;
    // unset, the table's inset applies.
    EdgeInsets separatorInset() const { return _separatorInset.value_or(_tableSeparatorInset); }
    void setSeparatorInset(const EdgeInsets& inset);
    EdgeInsets layoutMargins() const { return _layoutMargins; }
    void setLayoutMargins(const EdgeInsets& margins) { _layoutMargins = margins; }
    bool preservesSuperviewLayoutMargins() const { return _preservesMargins; }
    void setPreservesSuperviewLayoutMargins(bool preserves) { _preservesMargins = preserves; }
    const std::shared_ptr<View>& separatorView() const { return _separator; }

    // Edit mode shows a delete control at the left; the delete confirmation shows a button at
    // the right whose tap deletes the row.
    bool isEditing() const { return _editing; }
    virtual void setEditing(bool editing, bool animated = false);
    bool showsDeleteConfirmation() const { return _deleteButton != nullptr; }
    std::shared_ptr<Button> deleteConfirmationButton() const { return _deleteButton; }
    std::shared_ptr<Button> editingControl() const { return _editingControl; }

    // Back to a clean state before the cell serves another row.
    virtual void prepareForReuse();

    void layoutSubviews() override;

    // Used by TableView.
    void applyTableStyle(const EdgeInsets& separatorInset, const Color& separatorColor, bool showsSeparator);
    void showDeleteConfirmation(const std::string& title, std::function<void()> onDelete);
    void hideDeleteConfirmation();
    // While a finger drags the row sideways (kit::RowSwipe): the row follows the finger's way
    // (points, negative to the left) from where it stood, shut or open, and never past either;
    // nullopt when the finger lifts, and the row stands where it stands.
    void followSwipe(std::optional<double> translation);
    void setEditingControlAction(std::function<void()> action);

private:
    void layoutStyleViews(const Rect& content);
    double accessoryWidth() const;
    void refreshSelectionLook();

    TableViewCellStyle _style;
    std::string _reuseIdentifier;
    std::shared_ptr<View> _contentView;
    std::shared_ptr<Label> _textLabel;
    std::shared_ptr<Label> _detailTextLabel;
    std::shared_ptr<ImageView> _imageView;
    TableViewCellAccessoryType _accessoryType = TableViewCellAccessoryType::None;
    std::shared_ptr<View> _accessoryView;
    std::shared_ptr<View> _accessoryIndicator;  // for the built-in accessory types
    TableViewCellSelectionStyle _selectionStyle = TableViewCellSelectionStyle::Default;
    std::shared_ptr<View> _backgroundView;
    std::shared_ptr<View> _selectedBackgroundView;
    std::shared_ptr<View> _defaultSelectedBackground;
    bool _selected = false;
    bool _highlighted = false;
    std::optional<EdgeInsets> _separatorInset;
    EdgeInsets _tableSeparatorInset{0, defaultMargin, 0, 0};
    EdgeInsets _layoutMargins{8, defaultMargin, 8, defaultMargin};
    bool _preservesMargins = true;
    std::shared_ptr<View> _separator;
    bool _editing = false;
    std::shared_ptr<Button> _deleteButton;
    std::optional<double> _swipeTranslation;
    std::shared_ptr<Button> _editingControl;
    std::function<void()> _editingControlAction;
};

}  // namespace kit
