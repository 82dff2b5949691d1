#pragma once
// The slopes a move turning in place may take from the vertex written last
// (angle a0, height z0) so that it passes every vertex left out since then
// within a band: at most `below` under a vertex's height (the cutter would
// go into what the toolpath keeps) and at most `above` over it. The
// controller moves A and Z together linearly, so the move from (a0, z0) to
// the vertex written next is z0 + s (a - a0), and a vertex at (a, z) holds
// s between (z - below - z0) / (a - a0) and (z + above - z0) / (a - a0),
// the bounds swapped where the turn runs backwards.

#include <algorithm>
#include <cmath>
#include <limits>

namespace gcode {

class TurnCorridor
{
public:
    TurnCorridor(double below, double above) : below_(below), above_(above) {}

    // A new start: nothing left out yet.
    void restart(double angle, double height)
    {
        angle_ = angle;
        height_ = height;
        low_ = -std::numeric_limits<double>::infinity();
        high_ = std::numeric_limits<double>::infinity();
    }

    // Leaves out the vertex (angle, height) when the move from the start
    // to (nextAngle, nextHeight) passes it and every vertex left out
    // before within the band; false, and nothing changed, otherwise.
    bool leaveOut(double angle, double height, double nextAngle, double nextHeight)
    {
        const double span = angle - angle_, nextSpan = nextAngle - angle_;
        if (span == 0.0 || nextSpan == 0.0 || (span > 0.0) != (nextSpan > 0.0))
            return false;
        double low = (height - below_ - height_) / span;
        double high = (height + above_ - height_) / span;
        if (span < 0.0)
            std::swap(low, high);
        low = std::max(low, low_);
        high = std::min(high, high_);
        const double slope = (nextHeight - height_) / nextSpan;
        if (!(low <= slope && slope <= high))
            return false;
        low_ = low;
        high_ = high;
        return true;
    }

private:
    double below_;
    double above_;
    double angle_ = 0.0;
    double height_ = 0.0;
    double low_ = -std::numeric_limits<double>::infinity();
    double high_ = std::numeric_limits<double>::infinity();
};

} // namespace gcode
