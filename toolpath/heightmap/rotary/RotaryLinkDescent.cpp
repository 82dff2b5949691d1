/*
 * Records for each cell how deep the tip has stood and combines that with the stock box's reach
 * about the axis into the depth a rapid may descend to. Only positions already passed to stood
 * count, so the answer depends on when it is asked for.
 */
#include "toolpath/heightmap/rotary/RotaryLinkDescent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fbvh::rotary {

namespace {

constexpr float kNever = -std::numeric_limits<float>::infinity();

} // namespace

ClearedRays::ClearedRays(int columns, int rows)
    : columns_(std::max(columns, 0)), rows_(std::max(rows, 0)),
      deepest_(std::size_t(columns_) * std::size_t(rows_), kNever)
{
}

void ClearedRays::stood(int column, int row, float depth)
{
    // An infinite depth would mark the entire ray as cleared, so it is dropped like a cell off the
    // grid.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_ || !std::isfinite(depth))
        return;
    float& d = deepest_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
    d = std::max(d, depth);
}

float ClearedRays::deepest(int column, int row) const
{
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return kNever;
    return deepest_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
}

double stockReach(const FBVH& e)
{
    const glm::AABB& box = e.localStockBox;
    if (box.isEmpty())
        return std::numeric_limits<double>::infinity();
    // The farther face counts, as the box need not be centred: offsets of -10 and 30 give 30.
    const double y = std::max(std::fabs(double(box.min.y) - double(e.cylinderOrigin.y)),
                              std::fabs(double(box.max.y) - double(e.cylinderOrigin.y)));
    const double z = std::max(std::fabs(double(box.min.z) - double(e.cylinderOrigin.z)),
                              std::fabs(double(box.max.z) - double(e.cylinderOrigin.z)));
    return std::hypot(y, z);
}

float provenClearDepth(const FBVH& e, const ClearedRays& cleared, int column, int row,
                       float rayRadius)
{
    const double reach = stockReach(e);
    // A ray starting 60 from the axis with a reach of 50 gives 10; a start inside the reach gives
    // a negative depth.
    const float outside = std::isfinite(reach) ? float(double(rayRadius) - reach) : kNever;
    return std::max(cleared.deepest(column, row), outside);
}

} // namespace fbvh::rotary
