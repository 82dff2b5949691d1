#pragma once
// How a box b stands to the level box L of a pocket (L.min.z the floor,
// L.max.z the level top, its x-y extent the footprint), in single
// precision with the box tolerance t.

#include "geometry/Aabb.h"

#include <cmath>

namespace LevelBox {

constexpr float kTolerance = 0.001f;

inline bool valid(const glm::AABB& b)
{
    return b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z;
}
inline bool risesAboveFloor(const glm::AABB& b, const glm::AABB& L)
{
    return (L.min.z <= b.min.z && L.min.z < b.max.z) || b.max.z > L.min.z + kTolerance;
}
inline bool strictlyInside(const glm::AABB& b, const glm::AABB& L)
{
    return b.min.x > L.min.x && b.min.y > L.min.y && b.max.x < L.max.x && b.max.y < L.max.y;
}
inline bool sameFootprint(const glm::AABB& b, const glm::AABB& L)
{
    return b.min.x == L.min.x && b.min.y == L.min.y && b.max.x == L.max.x && b.max.y == L.max.y;
}
inline bool nearFootprint(const glm::AABB& b, const glm::AABB& L)
{
    return std::fabs(b.min.x - L.min.x) < kTolerance && std::fabs(b.min.y - L.min.y) < kTolerance &&
           std::fabs(b.max.x - L.max.x) < kTolerance && std::fabs(b.max.y - L.max.y) < kTolerance;
}
inline bool flat(const glm::AABB& b)
{
    return std::fabs(b.max.z - b.min.z) < kTolerance;
}
inline bool atLevelTop(const glm::AABB& b, const glm::AABB& L)
{
    return std::fabs(b.min.z - L.max.z) < kTolerance;
}
inline bool insideWidened(const glm::AABB& b, const glm::AABB& L)
{
    return b.min.x >= L.min.x - kTolerance && b.min.y >= L.min.y - kTolerance &&
           b.max.x <= L.max.x + kTolerance && b.max.y <= L.max.y + kTolerance;
}
inline bool touchesWidened(const glm::AABB& b, const glm::AABB& L)
{
    return b.max.x >= L.min.x - kTolerance && b.min.x <= L.max.x + kTolerance &&
           b.max.y >= L.min.y - kTolerance && b.min.y <= L.max.y + kTolerance;
}

} // namespace LevelBox
