#pragma once

namespace kelvora {

// What the control bar's buttons and slider ask of the player view under it.
class VideoToolDelegate {
public:
    virtual ~VideoToolDelegate() = default;
    virtual void videoToolAtBack() {}
    virtual void videoToolAtClose() {}
    // The play button's selected state before the tap: YES (paused) asks to play.
    virtual void videoToolAtPlay(bool selected) { (void)selected; }
    virtual void videoToolAtCode(bool selected) { (void)selected; }
    virtual void videoToolAtCapture() {}
    virtual void videoToolAtLove(bool love) { (void)love; }
    virtual void videoToolAtShare() {}
    virtual void videoToolAtZoom(bool selected) { (void)selected; }
    virtual void videoToolAtSlider(float value) { (void)value; }
};

}  // namespace kelvora
