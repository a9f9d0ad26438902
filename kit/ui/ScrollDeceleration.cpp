#include "kit/ui/ScrollDeceleration.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// The spring past an edge: its stiffness sets how far a flick overshoots and how soon it is back.
constexpr double kSpring = 12;
// Motion ends when what is left of it is under half a point.
constexpr double kRest = 0.5;

double decayOf(double rate) {
    rate = std::clamp(rate, 0.5, 0.99999);
    return 1000 * std::log(rate);
}

}  // namespace

ScrollDeceleration::ScrollDeceleration(double position, double velocity, double rate, bool bounces)
    : _position(position), _velocity(velocity), _decay(decayOf(rate)), _bounces(bounces) {}

double ScrollDeceleration::distance(double velocity, double rate) { return velocity / -decayOf(rate); }

bool ScrollDeceleration::moves(double velocity, double rate) { return std::abs(distance(velocity, rate)) >= kRest; }

void ScrollDeceleration::step(double seconds, double low, double high) {
    if (_finished || seconds <= 0) return;
    if (_position < low || _position > high) {
        if (!_bounces) {
            _position = std::clamp(_position, low, high);
            _velocity = 0;
            _finished = true;
            return;
        }
        springBack(seconds, _position < low ? low : high);
        return;
    }
    coast(seconds, low, high);
}

void ScrollDeceleration::coast(double seconds, double low, double high) {
    double factor = std::exp(_decay * seconds);
    _position += _velocity * (factor - 1) / _decay;
    _velocity *= factor;
    if (!_bounces && (_position < low || _position > high)) {
        _position = std::clamp(_position, low, high);
        _velocity = 0;
        _finished = true;
        return;
    }
    // Past an edge the next frames spring back; inside, a motion too small to see ends.
    bool inside = _position >= low && _position <= high;
    if (inside && std::abs(_velocity / _decay) < kRest) _finished = true;
}

// x(t) = (x0 + (v0 + k x0) t) e^(-k t): the edge reached without oscillating.
void ScrollDeceleration::springBack(double seconds, double edge) {
    double x = _position - edge;
    double b = _velocity + kSpring * x;
    double fade = std::exp(-kSpring * seconds);
    double moved = (x + b * seconds) * fade;
    _velocity = (b - kSpring * (x + b * seconds)) * fade;
    _position = edge + moved;
    if (std::abs(moved) < kRest && std::abs(_velocity) < kSpring * kRest * 4) {
        _position = edge;
        _velocity = 0;
        _finished = true;
    }
}

}  // namespace kit
