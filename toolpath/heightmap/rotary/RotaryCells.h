#pragma once
// How the rotary members find their way on the cylinder map: the cell
// under a point (its angle round the axis and its axial position), the
// depth there, and placing a point at a radius and angle about the axis.
// The axis is the line y = cylinderOrigin.y, z = cylinderOrigin.z of the
// work frame; angle 0 points along +z and angles grow towards +y.

#include "geometry/MathConstants.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fbvh::rotary {

// The surface depth of a map cell: 0 outside the map, capped at R + the
// margin when the engine caps heights, and 0 where no surface lies (above
// 10000), so such a cell reads as the outer cylinder.
inline float surfaceDepth(const FBVH& engine, const HeightMap<glm::vec3>& map, int column, int row)
{
    float d = 0.0f;
    if (column >= 0 && row >= 0 && column < map.width && row < map.height)
        d = map.data[std::size_t(row) * std::size_t(map.width) + std::size_t(column)].z;
    if (engine.capHeights)
        d = std::min(d, float(engine.cylinderDiameter * 0.5 + double(engine.heightCapMargin)));
    return d > 10000.0f ? 0.0f : d;
}

// The column nearest to an angle (radians), wrapped round the map.
inline int columnOfAngle(double radians, int columns)
{
    if (columns <= 0 || !std::isfinite(radians))
        return 0;
    const double turns = radians / Math::kTwoPi;
    const auto c = long(std::lround((turns - std::floor(turns)) * double(columns)));
    return int(c % columns);
}

// The row nearest to an axial position of the work frame.
inline int rowOfAxial(const FBVH& engine, float x)
{
    const double r = std::round(double(x - engine.cylinderStart.x) / double(engine.cellSize));
    if (!std::isfinite(r) || r < -1.0e9 || r > 1.0e9)
        return -1;
    return int(r);
}

// The angle (radians) an angle flag stands for, whole turns and the
// operation's base angle removed.
inline double angleOfFlag(const FBVH& engine, int flag)
{
    const long long thousandths = (long long)flag - (long long)engine.angleBase;
    const long long within = ((thousandths % 360000) + 360000) % 360000;
    return double(within) / 360000.0 * Math::kTwoPi;
}

// The distance of a work-frame point from the axis.
inline float radialHeight(const FBVH& engine, const glm::vec4& p)
{
    return std::hypot(p.y - engine.cylinderOrigin.y, p.z - engine.cylinderOrigin.z);
}

// (y, z) of the point at `radius` and `radians` about the axis.
inline glm::vec2 aboutAxis(const FBVH& engine, double radius, double radians)
{
    return glm::vec2(float(double(engine.cylinderOrigin.y) + radius * std::sin(radians)),
                     float(double(engine.cylinderOrigin.z) + radius * std::cos(radians)));
}

// The sampling ray of a map cell: its start on the outer cylinder, that
// start's distance from the axis, the unit direction towards the axis and
// the cell's angle in degrees.
struct RayCell
{
    glm::vec3 start{0.0f};
    float radius = 0.0f;
    glm::vec3 inward{0.0f};
    float degrees = 0.0f;
};

// The cell of (column, row), each clamped to the last one of the engine's
// map; an index past the end of the samples throws std::out_of_range, or
// wraps round them when `wrapIndex` is set.
inline RayCell rayCell(const FBVH& engine, int column, int row, bool wrapIndex = false)
{
    const int width = engine.heightMap ? engine.heightMap->width : 0;
    const int height = engine.heightMap ? engine.heightMap->height : 0;
    const long long c = std::min(column, width - 1);
    const long long r = std::min(row, height - 1);
    long long index = r * (long long)width + c;
    const auto count = (long long)engine.cylinderRays.size();
    if (wrapIndex && count > 0)
        index %= count;
    if (index < 0 || index >= count)
        throw std::out_of_range("A cylinder map cell lies outside the sampling rays.");
    const glm::vec4& s = engine.cylinderRays[std::size_t(index)];
    RayCell cell;
    cell.start = glm::vec3(s.x + engine.cylinderStart.x, s.y + engine.cylinderOrigin.y,
                           s.z + engine.cylinderOrigin.z);
    cell.radius = std::hypot(s.y, s.z);
    if (cell.radius > 0.0f)
        cell.inward = glm::vec3(0.0f, -s.y / cell.radius, -s.z / cell.radius);
    cell.degrees = s.w;
    return cell;
}

} // namespace fbvh::rotary
