#pragma once
// What an on-demand player reports to its owner: progress while it plays, and its state.

namespace kit {

class VodPlayerView;

// The player's states, as its state callback gives them.
enum VodPlayerState : int {
    VodPlayerIdle = 0,
    VodPlayerPreparing = 1,  // asking the video cloud for the playing address
    VodPlayerPrepared = 2,   // the address is there: ready to play
    VodPlayerPlaying = 3,
    VodPlayerPaused = 4,
    VodPlayerStopped = 6,
    VodPlayerEnded = 8,      // played to the end
    VodPlayerFailed = 9,     // the video could not be fetched, opened or decoded
};

class VodPlayerDelegate {
public:
    virtual ~VodPlayerDelegate() = default;
    // Current playback time and how far the video has loaded (at most its duration), in seconds.
    virtual void playerProgress(VodPlayerView& player, double currentTime, double playableTime) {
        (void)player, (void)currentTime, (void)playableTime;
    }
    virtual void playerStateChanged(VodPlayerView& player, int state) { (void)player, (void)state; }
};

}  // namespace kit
