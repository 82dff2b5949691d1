#pragma once
// Proof that the rapid descent ending a roughing link meets no stock that
// is still standing, not only no part: the cutter stands on a cell's ray
// with its shank pointing away from the axis, so a tip lowered down that
// ray to a depth where the cutter already stood (or outside the stock's
// reach about the axis) moves only through space it has cleared before
// (or that never held stock). Below that depth the descent is a feed.

#include "toolpath/heightmap/engine/Fbvh.h"

#include <vector>

namespace fbvh::rotary {

// The deepest tip the program so far has put on each cell's ray.
class ClearedRays
{
public:
    ClearedRays(int columns, int rows);
    // The tip stood on the cell's ray at this depth below its start.
    void stood(int column, int row, float depth);
    // The deepest such depth; minus infinity where the cutter never stood.
    float deepest(int column, int row) const;

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> deepest_;
};

// The distance of the stock box's farthest corner from the axis; infinity
// when the engine knows no stock.
double stockReach(const FBVH& engine);

// How deep below the start of the cell's ray (at `rayRadius` from the axis)
// a rapid descent is proven clear: the deepest tip stood there, or the
// depth where the ray enters the stock's reach, whichever is deeper; minus
// infinity when neither is known.
float provenClearDepth(const FBVH& engine, const ClearedRays& cleared, int column, int row,
                       float rayRadius);

} // namespace fbvh::rotary
