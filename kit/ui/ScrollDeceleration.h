#pragma once
// kit::ScrollDeceleration: how content moves on along one axis after a flick, as on the phone. Its
// velocity decays by the scroll view's deceleration rate each millisecond, so each frame moves it
// less than the one before; past an edge of a bouncing view a critically damped spring brings it
// back to the edge, and a view that does not bounce stops at the edge. Positions are content
// offsets, velocities points per second of the offset.

namespace kit {

class ScrollDeceleration {
public:
    ScrollDeceleration(double position, double velocity, double rate, bool bounces);

    // Moves on by the seconds between two frames, within the edges low..high.
    void step(double seconds, double low, double high);
    double position() const { return _position; }
    double velocity() const { return _velocity; }
    bool isFinished() const { return _finished; }

    // How far a flick at this velocity carries the content where no edge stops it.
    static double distance(double velocity, double rate);
    // Whether a release at this velocity moves the content on at all.
    static bool moves(double velocity, double rate);

private:
    void coast(double seconds, double low, double high);
    void springBack(double seconds, double edge);

    double _position;
    double _velocity;
    double _decay;  // per second: the velocity is multiplied by e^(decay × seconds)
    bool _bounces;
    bool _finished = false;
};

}  // namespace kit
