/*
 * Builds the category bar from an array of category records, one button per record in a
 * four-column grid of fixed-height rows, with a dot on each inner column boundary. Each button's
 * tag maps back to its record. A tap clears the previously marked button through that tag, marks
 * the new one, and hands the record's vc_id to a weakly held delegate. The height getter returns
 * the bar height, which is computed only by setSourceArr.
 */
#include "media/VideoCateHeader.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

namespace {

constexpr int kColumns = 4;
constexpr const char* kMeasuredName = "全部";

}  // namespace

VideoCateHeader::VideoCateHeader() { setBackgroundColor(kit::Color::whiteColor()); }

std::shared_ptr<kit::Button> VideoCateHeader::createButtonStencil() {
    auto button = kit::make<kit::Button>();
    button->setTitleColor(Palette::grey06());
    button->setTitleColor(Palette::accent(), kit::ControlState::Selected);
    button->titleLabel()->setFont(Palette::font(13));
    return button;
}

std::shared_ptr<kit::Label> VideoCateHeader::createPointStencil() {
    auto dot = kit::make<kit::Label>();
    dot->setBackgroundColor(Palette::grey06());
    return dot;
}

// Sizes are computed in single precision, as the bar's layout always was.
void VideoCateHeader::setSourceArr(const kit::Value& categories) {
    // The subview list is copied first, because each removal changes subviews() while the loop
    // runs.
    for (const auto& old : std::vector<std::shared_ptr<kit::View>>(subviews())) old->removeFromSuperview();
    _buttons.clear();
    // The old buttons are gone, so no earlier tag may still count as selected.
    _lastSelectedIndex = -1;
    // Input that is not an array lays out an empty bar.
    _sourceArr = categories.isArray() ? categories : kit::Value::array();
    auto r = static_cast<float>(ratio());
    float columnWidth = static_cast<float>(kit::Screen::main().width()) / kColumns;
    std::string measured = kMeasuredName;
    // Every row is as high as one line of the fixed measured name in the 13-point font, whatever
    // the actual names are; the very large width keeps that line from wrapping.
    auto h = static_cast<float>(Utility::getTextString(&measured, Palette::font(13), 1e6f).height);
    float top = 30 * r;
    float step = h + 24 * r;
    float dotSide = 8 * r;
    _height = 0;
    auto self = std::static_pointer_cast<VideoCateHeader>(shared_from_this());
    const kit::Value::ArrayStorage& records = _sourceArr.items();
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto button = createButtonStencil();
        button->setTitle(records[i]["vc_name"].stringValue());
        // For example, the record at index 5 goes to column 1, row 1: x = columnWidth and y = top
        // + step.
        float x = static_cast<float>(i % kColumns) * columnWidth;
        float y = top + static_cast<float>(i / kColumns) * step;
        button->setFrame(kit::Rect{x, y, columnWidth, h});
        // Tags run from ButtonTagBase upward, so tag − ButtonTagBase gives back the record index,
        // and viewWithTag finds the previously marked button.
        button->setTag(ButtonTagBase + static_cast<int>(i));
        button->addAction(kit::weakAction(self, &VideoCateHeader::buttonDidClicked), kit::ControlEvent::TouchUpInside);
        addSubview(button);
        _buttons.push_back(button);
        // A dot follows columns 0 to 2 and is centred on the button's right edge, which places it
        // between two columns; the fourth column gets none.
        if (i % kColumns != kColumns - 1) {
            auto dot = createPointStencil();
            kit::Rect frame = button->frame();
            dot->setFrame(kit::Rect{frame.maxX() - dotSide / 2, frame.midY() - dotSide / 2, dotSide, dotSide});
            addSubview(dot);
        }
        _height = static_cast<float>(button->frame().maxY());
    }
    // Adds the bottom margin. With no records the bar is just 30r high.
    _height = static_cast<float>(_height) + 30 * r;
}

void VideoCateHeader::buttonDidClicked(kit::Control& button) {
    // The chosen button first loses its mark, so a tap on it chooses it again.
    if (auto previous = std::dynamic_pointer_cast<kit::Control>(viewWithTag(_lastSelectedIndex))) {
        previous->setSelected(false);
    }
    button.setSelected(!button.isSelected());
    _lastSelectedIndex = button.tag();
    // A tag below ButtonTagBase converts to a huge unsigned value, so the bounds check below turns
    // it away as well.
    std::size_t index = static_cast<std::size_t>(button.tag() - ButtonTagBase);
    if (index >= _sourceArr.count()) return;
    // Nothing is sent once the delegate is gone, because it is held only weakly.
    if (auto target = delegate()) target->videoCateHeader(_sourceArr[index]["vc_id"].stringValue());
}

}  // namespace kelvora
