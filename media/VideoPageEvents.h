#pragma once
// VideoPageEvents: how the two video pages answer the same events alike: the page showing and going
// (analytics), the player's play, turn and stop over the page's table, and a favourite of the video
// the server took (other screens hear of it, the page's heart and the player's follow). Class
// operations only; the page keeps its own state.

#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kit {
class Button;
class TableView;
class ViewController;
}  // namespace kit

namespace kelvora {

class PlayVideoDelegate;
class PlayVideoView;

class VideoPageEvents {
public:
    static void pageWillAppear(const std::string& videoID);
    static void pageWillDisappear();

    // The play button: the table shows the playing state and the player starts over the header.
    static void play(std::shared_ptr<PlayVideoView>& player, const kit::Value& configDic,
                     const std::shared_ptr<PlayVideoDelegate>& delegate, kit::ViewController& page,
                     kit::TableView& table);
    // The player turned: the navigation bar hides in full screen. True when it is full screen.
    static bool turn(kit::ViewController& page, int orientation);
    // A stop or the end while floating brings the (now hidden) player back into the page.
    static void stop(const std::shared_ptr<PlayVideoView>& player, kit::ViewController& page, kit::TableView& table);

    // The server took a favourite of the video: other screens hear of it.
    static void announceVideoLove(const std::string& videoID, bool love, const kit::Value& reply);
    // The page's record, heart and player follow a favourite the server took.
    static void videoLoved(bool love, kit::Value& configDic, kit::Button& heart, const std::shared_ptr<PlayVideoView>& player);
    // The state asked for goes through the favourite queue; once the server took it, it is
    // announced and `shown` (which may find its page gone) is told.
    using LoveShown = std::function<void(bool love)>;
    static void sendVideoLove(const std::string& videoID, bool love, LoveShown shown);
};

}  // namespace kelvora
