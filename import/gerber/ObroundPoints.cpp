/*
 * Computes arcs and obround outlines as plain point lists. obroundOutline joins two half-turns
 * sampled by arcPoints around the origin, the straight sides being the gaps between them, then
 * shifts and scales the result. Both work on their arguments alone and keep no state.
 */
#include "import/gerber/ObroundPoints.h"

#include "geometry/MathConstants.h"

#include <cmath>

namespace {

// One degree as the older code computed it, from pi cut to seven decimals.
constexpr double kDegreeStep = Math::kPiTo7Places / 180.0;

void appendPoints(std::vector<glm::dvec2>& to, const std::vector<glm::dvec2>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

std::vector<glm::dvec2> arcPoints(bool counterClockwise, double cx, double cy, double r, double a0,
                                  double a1, double scale)
{
    if (counterClockwise) {
        if (a1 < a0)
            a1 += 2.0 * Math::kPi;
    } else if (a0 < a1) {
        a1 -= 2.0 * Math::kPi;
    }
    const double direction = counterClockwise ? 1.0 : -1.0;
    // The step falls just short of a true degree, so a half-turn gives n = 180 and stops a hair
    // before a1; the exact end is then added, 182 points in all.
    const int n = static_cast<int>(std::fabs(a1 - a0) / kDegreeStep);
    std::vector<glm::dvec2> points;
    points.reserve(static_cast<std::size_t>(n) + 2);
    const glm::dvec2 centre = glm::dvec2(cx, cy) * scale;
    double last = a0;
    for (int k = 0; k <= n; ++k) {
        last = a0 + direction * k * kDegreeStep;
        points.push_back(centre + r * scale * glm::dvec2(std::cos(last), std::sin(last)));
    }
    if (last != a1)
        points.push_back(centre + r * scale * glm::dvec2(std::cos(a1), std::sin(a1)));
    return points;
}

std::vector<glm::dvec2> obroundOutline(double cx, double cy, double w, double h, double scale)
{
    std::vector<glm::dvec2> points;
    if (w < h) {
        const double r = w / 2.0;
        const double d = (h - w) / 2.0;
        // For w = 2 and h = 6, r is 1 and d is 2: from (1, 2) down to (1, -2), round the bottom to
        // (-1, -2), up to (-1, 2) and over the top back to (1, 2).
        points.emplace_back(r, d);
        appendPoints(points, arcPoints(false, 0.0, -d, r, 0.0, Math::kPi, 1.0));
        appendPoints(points, arcPoints(false, 0.0, d, r, Math::kPi, 0.0, 1.0));
    } else if (w > h) {
        const double r = h / 2.0;
        const double d = (w - h) / 2.0;
        points.emplace_back(-d, r);
        appendPoints(points, arcPoints(false, d, 0.0, r, Math::kPi / 2.0, -Math::kPi / 2.0, 1.0));
        appendPoints(points, arcPoints(false, -d, 0.0, r, -Math::kPi / 2.0, Math::kPi / 2.0, 1.0));
    } else {
        points = arcPoints(true, 0.0, 0.0, h / 2.0, 0.0, 2.0 * Math::kPi, 1.0);
    }
    for (glm::dvec2& q : points)
        q = (q + glm::dvec2(cx, cy)) * scale;
    return points;
}
