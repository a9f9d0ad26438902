/*
 * Places a PlayVideoView either in its page, at pageRect, or over the main window, at
 * floatingRect. floatOver and dockIn reparent the view without a visible jump and then animate it
 * to its new place; putBack moves it without animation. play makes the player on first use and
 * starts it each time.
 */
#include "media/FloatingPlayer.h"

#include "core/AppDelegate.h"
#include "core/Utility.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "media/PlayVideoView.h"

namespace kelvora {

namespace {

void move(const std::shared_ptr<kit::View>& view, kit::Rect frame) {
    std::weak_ptr<kit::View> weakView = view;
    // The view is held weakly, so a view released before the animation block runs is not touched.
    kit::Animation::animate(FloatingPlayer::MoveDuration, 0, kit::AnimationOptions::None, [weakView, frame] {
        if (auto moving = weakView.lock()) moving->setFrame(frame);
    });
}

// Moves the view under a new parent without moving it on screen.
void reparent(const std::shared_ptr<kit::View>& view, kit::View& parent) {
    // The frame is converted from the old superview into the new parent's coordinates; a view
    // without a superview keeps its frame as it is.
    kit::Rect frame = view->superview() ? view->superview()->convertRectTo(view->frame(), &parent) : view->frame();
    parent.addSubview(view);
    view->setFrame(frame);
}

}  // namespace

kit::Rect FloatingPlayer::pageRect() { return kit::Rect{0, kit::NavigationBar::fullHeight, kit::Screen::main().width(), 400 * ratio()}; }

kit::Rect FloatingPlayer::floatingRect() {
    double width = kit::Screen::main().width();
    // On a screen 375 wide, the floating frame starts at x 125 and is 250 wide, two thirds of the
    // page picture's height, 50 points above the bottom.
    double height = 400 * ratio() * 2 / 3;
    return kit::Rect{width / 3, kit::Screen::main().height() - height - 50, width * 2 / 3, height};
}

void FloatingPlayer::play(std::shared_ptr<PlayVideoView>& player, const kit::Value& configDic,
                          const std::shared_ptr<PlayVideoDelegate>& delegate, const std::shared_ptr<kit::View>& page) {
    // The caller's pointer is filled on the first play only; later calls just restart the existing
    // player.
    if (!player) {
        player = kit::make<PlayVideoView>(pageRect(), configDic);
        player->setDelegate(delegate);
        page->addSubview(player);
    }
    player->startPlayer();
}

void FloatingPlayer::floatOver(const std::shared_ptr<PlayVideoView>& player) {
    auto window = Utility::mainWindow();
    // Nothing happens without a player or a main window.
    if (!player || !window) return;
    reparent(player, *window);
    move(player, floatingRect());
}

void FloatingPlayer::dockIn(const std::shared_ptr<PlayVideoView>& player, const std::shared_ptr<kit::View>& page) {
    if (!player || !page) return;
    // Reparents only when the player is elsewhere; the move is animated either way.
    if (player->superview() != page) reparent(player, *page);
    move(player, pageRect());
}

void FloatingPlayer::putBack(const std::shared_ptr<PlayVideoView>& player, const std::shared_ptr<kit::View>& page) {
    // Already in the page, or missing player or page: nothing changes. Otherwise it jumps into
    // place without conversion or animation.
    if (!player || !page || player->superview() == page) return;
    page->addSubview(player);
    player->setFrame(pageRect());
}

}  // namespace kelvora
