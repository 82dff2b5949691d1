// Evenly spaced points on a straight move, for ramps, links and gap fills.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <cmath>

namespace fbvh {

// Gives n + 1 points with both ends included: a length of 10 and n = 4 make a step of 2.5 and five
// points. A negative n gives an empty list; w is 0 in each point, whatever the inputs carry.
std::vector<glm::vec4> FBVH::samplePointsBetween3D(const glm::vec4& a, const glm::vec4& b, int n)
{
    std::vector<glm::vec4> points;
    if (n < 0)
        return points;
    const double dx = double(b.x - a.x);
    const double dy = double(b.y - a.y);
    const double dz = double(b.z - a.z);
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    points.reserve(std::size_t(n) + 1);
    // Keeps both divisions below from a zero divisor; the count stays n + 1.
    if (length < 1e-22 || n == 0) {
        points.assign(std::size_t(n) + 1, glm::vec4(a.x, a.y, a.z, 0.0f));
        return points;
    }
    const double ux = dx / length;
    const double uy = dy / length;
    const double uz = dz / length;
    const double step = length / double(n);
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) * step;
        points.emplace_back(float(double(a.x) + ux * t), float(double(a.y) + uy * t),
                            float(double(a.z) + uz * t), 0.0f);
    }
    return points;
}

} // namespace fbvh
