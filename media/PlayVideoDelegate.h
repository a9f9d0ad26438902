#pragma once

namespace kelvora {

class PlayVideoView;

// What a player view tells the video page that owns it. Orientation 1 is the picture inside the
// page, 3 and 4 full screen (landscape left and right).
class PlayVideoDelegate {
public:
    virtual ~PlayVideoDelegate() = default;
    virtual void playVideoView(int orientation) { (void)orientation; }
    // The love button asks to add (YES) or remove (NO) the video from the favourites.
    virtual void playVideoViewAtLove(bool love) { (void)love; }
    // The player has been removed: the page shows its cover again.
    virtual void playVideoViewatStop() {}
};

}  // namespace kelvora
