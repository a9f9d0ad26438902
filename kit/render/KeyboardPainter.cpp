/*
 * Paints the on-screen keyboard: a panel over the frame the Keyboard reports, then every key of
 * the view with its centred label.
 */
#include "kit/render/KeyboardPainter.h"

#include "kit/ui/Font.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/KeyboardView.h"

namespace kit {
namespace {

const Color kPanel = Color::fromRGB(209, 212, 217);
const Color kKey = Color::whiteColor();
const Color kFunctionKey = Color::fromRGB(171, 178, 188);
const Color kPressedKey = Color::fromRGB(140, 146, 156);
const Color kActionKey = Color::fromRGB(0, 122, 255);
const Color kKeyText = Color::blackColor();

}  // namespace

void KeyboardPainter::paint(PaintContext& context, const KeyboardView& keyboard) {
    Rect frame = Keyboard::frame();
    // An empty frame draws nothing.
    if (frame.isEmpty()) return;
    context.fillRect(frame, kPanel);
    std::string defaultReturn = KeyboardView::returnLabel(ReturnKeyType::Default);
    for (const auto& key : keyboard.keys()) {
        bool named = (key.action == KeyboardView::Action::Return && key.label != defaultReturn) ||
                     key.action == KeyboardView::Action::Dismiss;
        // Fill priority runs from a key whose label matches the pressed label, to a named key in
        // blue, to function keys, to white. Named means Return with a label other than the
        // default's, or Dismiss.
        Color fill = key.label == keyboard.pressedLabel() ? kPressedKey
                     : named                              ? kActionKey
                     : key.isFunction()                   ? kFunctionKey
                                                          : kKey;
        context.fillRect(key.frame, fill, 5);
        // Return, Space, Page and Dismiss keys show words and use 15 point; all other keys use 22.
        bool worded = key.action == KeyboardView::Action::Return || key.action == KeyboardView::Action::Space ||
                      key.action == KeyboardView::Action::Page || key.action == KeyboardView::Action::Dismiss;
        Font font = Font::systemFont(worded ? 15 : 22);
        // Named keys have white text over their blue fill; all others have black.
        context.drawCenteredText(key.label, font, key.frame, named ? Color::whiteColor() : kKeyText);
    }
}

}  // namespace kit
