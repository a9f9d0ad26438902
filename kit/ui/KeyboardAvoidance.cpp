/*
 * Remembers one scroll view, and the points added to its bottom inset, in a static Room. reveal
 * finds the field's nearest scroll-view ancestor, sets that extra inset to the part the keyboard
 * covers, and scrolls so the field sits in the part above the keyboard. release subtracts the
 * extra inset and pulls the offset back into range.
 */
#include "kit/ui/KeyboardAvoidance.h"

#include <algorithm>
#include <memory>

#include "kit/ui/Keyboard.h"
#include "kit/ui/ScrollView.h"

namespace kit {
namespace {

struct Room {
    std::weak_ptr<View> scrollView;
    double added = 0;  // points added to the bottom inset
};

Room& room() {
    static Room given;
    return given;
}

ScrollView* enclosingScrollView(View& field) {
    for (View* view = field.superviewPointer(); view; view = view->superviewPointer())
        if (auto scroll = dynamic_cast<ScrollView*>(view)) return scroll;
    return nullptr;
}

void giveRoom(ScrollView& scroll, double covered) {
    EdgeInsets inset = scroll.contentInset();
    // Adds only the difference from what was added before, so repeated reveals don't stack:
    // covering 100 and then 150 adds 100 and then 50.
    inset.bottom += covered - room().added;
    room().added = covered;
    scroll.setContentInset(inset);
}

// How far the content must move up (negative: down) for the field to show inside the area.
double shiftToShow(const Rect& field, const Rect& area) {
    // When the field sticks out below, the shift is capped so that the field's top is not pushed
    // above the area's top.
    if (field.maxY() > area.maxY()) return std::min(field.maxY() - area.maxY(), field.y() - area.y());
    if (field.y() < area.y()) return field.y() - area.y();
    return 0;
}

}  // namespace

void KeyboardAvoidance::reveal(View& field) {
    if (!Keyboard::isVisible()) return;
    ScrollView* scroll = enclosingScrollView(field);
    if (!scroll) return;
    // Moving to another scroll view first gives back the previous one's room.
    if (room().scrollView.lock().get() != scroll) {
        release();
        room().scrollView = scroll->weak_from_this();
    }
    Rect area = scroll->convertRectTo(scroll->bounds(), nullptr);
    double keyboardTop = Keyboard::frame().y();
    giveRoom(*scroll, std::clamp(area.maxY() - keyboardTop, 0.0, area.height()));
    Rect above{area.x(), area.y(), area.width(), std::max(0.0, std::min(area.maxY(), keyboardTop) - area.y())};
    double shift = shiftToShow(field.convertRectTo(field.bounds(), nullptr), above);
    if (shift == 0) return;
    Point offset = scroll->contentOffset();
    scroll->setContentOffset(scroll->clampedOffset({offset.x, offset.y + shift}), true);
}

void KeyboardAvoidance::release() {
    auto view = room().scrollView.lock();
    auto scroll = std::dynamic_pointer_cast<ScrollView>(view);
    if (scroll && room().added != 0) {
        giveRoom(*scroll, 0);
        Point offset = scroll->contentOffset();
        Point kept = scroll->clampedOffset(offset);
        if (kept != offset) scroll->setContentOffset(kept, true);
    }
    reset();
}

void KeyboardAvoidance::reset() { room() = Room{}; }

}  // namespace kit
