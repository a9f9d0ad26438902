/*
 * A table row cell: a white view holding a content view, a bottom separator line, text and detail
 * labels and an image view made on first request, an optional accessory, an editing control and a
 * delete button. Each lazy subview is added to the content view and asks for layout.
 * layoutSubviews places the content view between the editing indent and the accessory, shifted
 * left by the delete button or a swipe. layoutStyleViews then places the labels inside it
 * according to the cell style. Selection and highlight share refreshSelectionLook, and
 * prepareForReuse returns swipe, selection, highlight, delete button, alpha and visibility to rest
 * before the cell serves another row.
 */
#include "kit/ui/TableViewCell.h"

#include <algorithm>

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

namespace kit {

namespace {
// Room kept on the right for a disclosure indicator or a checkmark, the left indent while editing,
// and the separator line's thickness, in frame units.
constexpr double disclosureWidth = 33;
constexpr double checkmarkWidth = 39;
constexpr double editingIndent = 38;
constexpr double separatorThickness = 0.5;
const Color selectedGray{217.0 / 255, 217.0 / 255, 217.0 / 255, 1};
}  // namespace

// The cell starts 320 by 44 until a frame is set; its subviews are built in didCreate rather than
// here.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), _style(style), _reuseIdentifier(std::move(reuseIdentifier)) {}

void TableViewCell::didCreate() {
    setBackgroundColor(Color::whiteColor());
    // The content view starts at the cell's bounds; layoutSubviews resizes it for indent,
    // accessory and swipe.
    _contentView = make<View>(bounds());
    addSubview(_contentView);
    _separator = make<View>();
    // The same gray as the table's default separator color.
    _separator->setBackgroundColor(Color{200.0 / 255, 199.0 / 255, 204.0 / 255, 1});
    _separator->setUserInteractionEnabled(false);
    addSubview(_separator);
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!_textLabel) {
        _textLabel = make<Label>();
        // The Subtitle style uses a 16 main font; every other style uses 17.
        _textLabel->setFont(Font::systemFont(_style == TableViewCellStyle::Subtitle ? 16 : 17));
        _contentView->addSubview(_textLabel);
        setNeedsLayout();
    }
    return _textLabel;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    // The Default style has no detail label, so this returns null on every call and callers must
    // check.
    if (_style == TableViewCellStyle::Default) return nullptr;
    if (!_detailTextLabel) {
        _detailTextLabel = make<Label>();
        // Subtitle gets a small 12 detail under the text; Value1 gets a gray, right-aligned detail
        // for the right column.
        bool small = _style == TableViewCellStyle::Subtitle;
        _detailTextLabel->setFont(Font::systemFont(small ? 12 : 17));
        if (_style == TableViewCellStyle::Value1) {
            _detailTextLabel->setTextColor(Color::fromRGB(142, 142, 147));
            _detailTextLabel->setTextAlignment(TextAlignment::Right);
        }
        _contentView->addSubview(_detailTextLabel);
        setNeedsLayout();
    }
    return _detailTextLabel;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!_imageView) {
        _imageView = make<ImageView>();
        _contentView->addSubview(_imageView);
        setNeedsLayout();
    }
    return _imageView;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    _accessoryType = type;
    // The old indicator is always dropped; a new one is made only when no accessory view is set,
    // because a custom view takes its place. The indicator carries its glyph only as an
    // accessibility label.
    if (_accessoryIndicator) _accessoryIndicator->removeFromSuperview();
    _accessoryIndicator.reset();
    if (type != TableViewCellAccessoryType::None && !_accessoryView) {
        _accessoryIndicator = make<View>();
        _accessoryIndicator->setAccessibilityLabel(type == TableViewCellAccessoryType::Checkmark ? "✓" : "›");
        addSubview(_accessoryIndicator);
    }
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (_accessoryView) _accessoryView->removeFromSuperview();
    _accessoryView = std::move(view);
    if (_accessoryView) addSubview(_accessoryView);
    // Reapplies the current type, so the indicator goes away when a view arrives and comes back
    // when the view is cleared.
    setAccessoryType(_accessoryType);
}

// Example: a 60-wide accessory view takes 60 plus defaultMargin; a checkmark takes 39; any other
// type but None takes 33.
double TableViewCell::accessoryWidth() const {
    if (_accessoryView) return _accessoryView->width() + defaultMargin;
    switch (_accessoryType) {
    case TableViewCellAccessoryType::None: return 0;
    case TableViewCellAccessoryType::Checkmark: return checkmarkWidth;
    default: return disclosureWidth;
    }
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (_backgroundView) _backgroundView->removeFromSuperview();
    _backgroundView = std::move(view);
    // Index 0 keeps the background behind the content view and every other subview.
    if (_backgroundView) insertSubviewAt(_backgroundView, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (_selectedBackgroundView) _selectedBackgroundView->removeFromSuperview();
    _selectedBackgroundView = std::move(view);
    refreshSelectionLook();
}

void TableViewCell::setSelected(bool selected, bool) {
    _selected = selected;
    refreshSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    _highlighted = highlighted;
    refreshSelectionLook();
}

void TableViewCell::refreshSelectionLook() {
    // Lit means selected or highlighted, unless the selection style is None. A custom selected
    // background wins; otherwise a gray default is made once and reused.
    bool lit = (_selected || _highlighted) && _selectionStyle != TableViewCellSelectionStyle::None;
    std::shared_ptr<View> look = _selectedBackgroundView;
    if (!look && lit) {
        if (!_defaultSelectedBackground) {
            _defaultSelectedBackground = make<View>();
            _defaultSelectedBackground->setBackgroundColor(selectedGray);
        }
        look = _defaultSelectedBackground;
    }
    // Takes the gray default off whenever it is not the view in use, so setting a custom view
    // later leaves no gray behind.
    if (_defaultSelectedBackground && look != _defaultSelectedBackground) _defaultSelectedBackground->removeFromSuperview();
    if (!look) return;
    if (lit) {
        look->setFrame(bounds());
        insertSubviewBelow(look, _contentView.get());
    } else {
        look->removeFromSuperview();
    }
    if (_textLabel) _textLabel->setHighlighted(lit);
    if (_detailTextLabel) _detailTextLabel->setHighlighted(lit);
}

void TableViewCell::setSeparatorInset(const EdgeInsets& inset) {
    _separatorInset = inset;
    setNeedsLayout();
}

void TableViewCell::applyTableStyle(const EdgeInsets& separatorInset, const Color& separatorColor, bool showsSeparator) {
    // Returns early when inset, color and visibility already match, so repeated calls cost no
    // layout.
    if (_tableSeparatorInset == separatorInset && _separator->backgroundColor() == separatorColor &&
        _separator->isHidden() == !showsSeparator)
        return;
    _tableSeparatorInset = separatorInset;
    _separator->setBackgroundColor(separatorColor);
    _separator->setHidden(!showsSeparator);
    setNeedsLayout();
}

void TableViewCell::setEditing(bool editing, bool) {
    // Returns early when unchanged, so the editing control is never added twice.
    if (_editing == editing) return;
    _editing = editing;
    if (editing) {
        _editingControl = make<Button>(Rect{0, 0, editingIndent, 44});
        _editingControl->setAccessibilityLabel("Delete");
        // The action captures the cell weakly because the cell owns the button that owns the
        // action.
        std::weak_ptr<View> weak = weak_from_this();
        _editingControl->addAction([weak](Control&) {
            auto self = std::static_pointer_cast<TableViewCell>(weak.lock());
            if (self && self->_editingControlAction) self->_editingControlAction();
        }, ControlEvent::TouchUpInside);
        addSubview(_editingControl);
    } else {
        if (_editingControl) _editingControl->removeFromSuperview();
        _editingControl.reset();
        // Leaving editing also takes down any delete confirmation.
        hideDeleteConfirmation();
    }
    setNeedsLayout();
    // Lays out at once rather than waiting for the next layout pass, so the indent shows
    // immediately.
    layoutSubviews();
}

void TableViewCell::setEditingControlAction(std::function<void()> action) { _editingControlAction = std::move(action); }

void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onDelete) {
    // Any earlier button is removed first, so only one delete button shows at a time.
    hideDeleteConfirmation();
    _deleteButton = make<Button>();
    _deleteButton->setTitle(title);
    _deleteButton->setTitleColor(Color::whiteColor());
    _deleteButton->setBackgroundColor(Color::fromRGB(255, 59, 48));
    _deleteButton->addAction([onDelete = std::move(onDelete)](Control&) {
        if (onDelete) onDelete();
    }, ControlEvent::TouchUpInside);
    addSubview(_deleteButton);
    setNeedsLayout();
    layoutSubviews();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!_deleteButton) return;
    _deleteButton->removeFromSuperview();
    _deleteButton.reset();
    setNeedsLayout();
    layoutSubviews();
}

// Null ends following; layoutSubviews reads the translation against the delete button's resting
// position.
void TableViewCell::followSwipe(std::optional<double> translation) {
    _swipeTranslation = translation;
    setNeedsLayout();
    layoutSubviews();
}

void TableViewCell::prepareForReuse() {
    // Labels, image, accessory and editing state are not reset here and stay as the last row left
    // them.
    _swipeTranslation.reset();
    setSelected(false);
    setHighlighted(false);
    hideDeleteConfirmation();
    setAlpha(1);
    setHidden(false);
}

void TableViewCell::layoutSubviews() {
    Rect area = bounds();
    if (_backgroundView) _backgroundView->setFrame(area);
    // Example: a 320-wide cell, editing, with a disclosure: left 38, right 287, content width 249.
    double left = _editing ? editingIndent : 0;
    double right = area.width() - accessoryWidth();
    // The row slides left to uncover the delete button, which keeps to the row's right edge.
    double shift = _deleteButton ? deleteButtonWidth : 0;
    // A leftward drag is negative: with no button shown, a translation of -30 gives a shift of 30.
    // Either way the shift stays between 0 and deleteButtonWidth.
    if (_swipeTranslation) shift = std::clamp(shift - *_swipeTranslation, 0.0, deleteButtonWidth);
    if (_deleteButton) _deleteButton->setFrame({area.width() - shift, 0, deleteButtonWidth, area.height()});
    if (_editingControl) _editingControl->setFrame({0, 0, editingIndent, area.height()});
    Rect content{left - shift, 0, std::max(0.0, right - left), area.height()};
    _contentView->setFrame(content);
    if (_accessoryView) {
        _accessoryView->setRight(area.width() - defaultMargin);
        _accessoryView->setCenterY(area.height() / 2);
    }
    // The indicator fills everything from the content view's right edge to the cell's edge.
    if (_accessoryIndicator) _accessoryIndicator->setFrame({right, 0, area.width() - right, area.height()});
    EdgeInsets inset = separatorInset();
    _separator->setFrame({inset.left, area.height() - separatorThickness,
                          std::max(0.0, area.width() - inset.left - inset.right), separatorThickness});
    layoutStyleViews(_contentView->bounds());
    // Selected backgrounds are framed only while they are subviews of this cell, that is, while
    // lit.
    if (_selectedBackgroundView && _selectedBackgroundView->superviewPointer() == this)
        _selectedBackgroundView->setFrame(area);
    if (_defaultSelectedBackground && _defaultSelectedBackground->superviewPointer() == this)
        _defaultSelectedBackground->setFrame(area);
}

// Positions are taken within the content view's bounds, so editing indent and swipe shift never
// enter here.
void TableViewCell::layoutStyleViews(const Rect& content) {
    double x = defaultMargin;
    // An image view with an image takes the image's size, centered vertically, and the text starts
    // a margin after it. An image view without an image collapses to zero size.
    if (_imageView && _imageView->image()) {
        Size size = _imageView->image().size();
        _imageView->setFrame({x, (content.height() - size.height) / 2, size.width, size.height});
        x = _imageView->right() + defaultMargin;
    } else if (_imageView) {
        _imageView->setFrame({x, 0, 0, 0});
    }
    double right = content.width() - defaultMargin;
    double available = std::max(0.0, right - x);
    auto fitted = [](const std::shared_ptr<Label>& label) {
        return label ? label->sizeThatFits({0, 0}) : Size{};
    };
    switch (_style) {
    case TableViewCellStyle::Default:
        if (_textLabel) _textLabel->setFrame({x, 0, available, content.height()});
        break;
    case TableViewCellStyle::Value1: {
        Size detail = fitted(_detailTextLabel);
        // Example: available 260 and a detail 80 wide give the text 260 - 86 = 174. The 6-point
        // gap applies only when a detail has width.
        double detailWidth = std::min(detail.width, available);
        double textWidth = std::max(0.0, available - (detailWidth > 0 ? detailWidth + 6 : 0));
        // A text of several lines wraps in the room the detail leaves, within the row's height.
        Size text = _textLabel ? _textLabel->sizeThatFits({textWidth, 0}) : Size{};
        text.height = std::min(text.height, content.height());
        if (_detailTextLabel)
            _detailTextLabel->setFrame({right - detailWidth, (content.height() - detail.height) / 2, detailWidth, detail.height});
        if (_textLabel)
            _textLabel->setFrame({x, (content.height() - text.height) / 2, std::min(text.width, textWidth), text.height});
        break;
    }
    case TableViewCellStyle::Value2: {
        // Value2 puts the text in a fixed 67-wide right-aligned column, then the detail after a 6
        // gap.
        double column = 67;
        if (_textLabel) {
            _textLabel->setTextAlignment(TextAlignment::Right);
            _textLabel->setFrame({x, 0, column, content.height()});
        }
        if (_detailTextLabel)
            _detailTextLabel->setFrame({x + column + 6, 0, std::max(0.0, available - column - 6), content.height()});
        break;
    }
    case TableViewCellStyle::Subtitle: {
        Size text = fitted(_textLabel);
        Size detail = fitted(_detailTextLabel);
        // Text and detail are centered as one block: in a 44-high row, a text 20 high and a detail
        // 15 high start at 4.5.
        double top = (content.height() - text.height - detail.height) / 2;
        if (_textLabel) _textLabel->setFrame({x, top, available, text.height});
        if (_detailTextLabel) _detailTextLabel->setFrame({x, top + text.height, available, detail.height});
        break;
    }
    }
}

}  // namespace kit
