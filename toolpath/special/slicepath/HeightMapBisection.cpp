/*
 * Tests a cutter position against a height map by laying the cutter's footprint grid over the map
 * cells and stopping at the first cell that stands too high.
 */
#include "toolpath/special/slicepath/HeightMapBisection.h"

#include <cmath>

bool checkPointCollision(const glm::vec3& point, const std::vector<float>& heightMap, int width,
                         int height, const glm::vec3& origin,
                         const std::vector<glm::vec3>& footprint, float radius, int N, float cell,
                         float z)
{
    // Written as a negation so that a NaN cell size is refused too.
    if (N <= 0 || !(cell > 0.0f))
        return false;
    const float fx = (point.x - radius - origin.x) / cell;
    const float fy = (point.y - radius - origin.y) / cell;
    // A position off any map the integers can index touches nothing.
    if (!(std::fabs(fx) < 1e9f) || !(std::fabs(fy) < 1e9f))
        return false;
    const long long gx = static_cast<long long>(fx), gy = static_cast<long long>(fy);
    const auto cells = static_cast<long long>(heightMap.size());
    const auto footprintSize = static_cast<long long>(footprint.size());
    for (long long k = 0; k < N; ++k)
        for (long long m = 0; m < N; ++m) {
            const long long row = gy + k, col = gx + m;
            if (row < 0 || row >= height || col < 0 || col >= width)
                continue;
            const long long at = row * width + col;
            // Either array may be shorter than its stated dimensions, so both indices are checked
            // before reading.
            if (at >= cells || k * N + m >= footprintSize)
                continue;
            // Footprint heights are relative to the tip. An entry of 1.5 with z -4 puts the cutter
            // at -2.5 there: a model height of -2.5 passes, -2.4 collides.
            if (heightMap[static_cast<std::size_t>(at)] >
                footprint[static_cast<std::size_t>(k * N + m)].z + z)
                return true;
        }
    return false;
}
