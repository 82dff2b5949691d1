/*
 * Turns a centre line into a table of evenly spaced points and maps an x back to an index in it.
 * Both sides must use the same 0.1 spacing, build through kSlice and sliceOf through its factor of
 * ten, or lookups drift off their entries.
 */
#include "simulation/heightfield/CenterLineTable.h"

#include <algorithm>
#include <cmath>

namespace CenterLineTable {

std::vector<glm::vec3> build(const std::vector<glm::vec3>& centerLine, float extentX)
{
    const float slices = std::ceil(extentX / kSlice);
    const std::size_t n = slices > 0.0f ? static_cast<std::size_t>(slices) : 0;
    std::vector<glm::vec3> table(n, glm::vec3(0.0f));
    if (centerLine.empty())
        return table;
    for (std::size_t k = 0; k < n; ++k) {
        const float x = static_cast<float>(k) * kSlice;
        auto p = std::find_if(centerLine.begin(), centerLine.end(),
                              [x](const glm::vec3& c) { return !(c.x < x); });
        if (p == centerLine.end() || p == centerLine.begin()) {
            table[k] = glm::vec3(x, 0.0f, 0.0f);
            continue;
        }
        const glm::vec3& q = *(p - 1);
        const float before = std::fabs(x - q.x);
        const float after = std::fabs(x - p->x);
        // With neighbours at x 1.0 and 1.4, x = 1.1 gives t = 0.1 / 0.4 = 0.25, so the entry takes
        // three quarters of q and one quarter of p.
        const float t = before + after > 0.0f ? before / (after + before) : 0.0f;
        table[k] = glm::vec3(x, q.y * (1.0f - t) + p->y * t, q.z * (1.0f - t) + p->z * t);
    }
    return table;
}

std::size_t sliceOf(double x, std::size_t count)
{
    // Times ten rather than over 0.1 (float or double): a path written in
    // tenths, x = k * 0.1, then lands in slice k and not, rounded down, in k - 1.
    const double slice = std::floor(x * 10.0);
    if (!(slice > 0.0))
        return 0;
    // Compared as doubles, before the cast, because converting an out-of-range double to an
    // integer is undefined.
    if (slice >= static_cast<double>(count))
        return count - 1;
    return static_cast<std::size_t>(slice);
}

} // namespace CenterLineTable
