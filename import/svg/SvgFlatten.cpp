#include "import/svg/SvgFlatten.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace svg {

namespace {

// The squared distance from (x, y) to the segment p-q, in the number type
// the caller measures in.
template <typename Number>
Number squaredDistanceToSegment(Number x, Number y, Number px, Number py, Number qx, Number qy)
{
    const Number pqx = qx - px, pqy = qy - py;
    Number dx = x - px, dy = y - py;
    const Number d = pqx * pqx + pqy * pqy;
    Number t = pqx * dx + pqy * dy;
    if (d > Number(0))
        t /= d;
    t = std::clamp(t, Number(0), Number(1));
    dx = px + t * pqx - x;
    dy = py + t * pqy - y;
    return dx * dx + dy * dy;
}

} // namespace

float distPtSeg(float x, float y, float px, float py, float qx, float qy)
{
    return squaredDistanceToSegment(x, y, px, py, qx, qy);
}

namespace {

double distPtSegWide(double x, double y, double px, double py, double qx, double qy)
{
    return squaredDistanceToSegment(x, y, px, py, qx, qy);
}

// The tolerance a cubic can be flattened to: no finer than a few steps
// between neighbouring floats at its size, which no subdivision resolves
// (a drawing past some 20 000 px would otherwise run out of levels and
// lose its curves).
float reachableTolerance(const glm::vec2* p, float tol)
{
    float size = 0.0f;
    for (int k = 0; k < 4; ++k)
        size = std::max({size, std::abs(p[k].x), std::abs(p[k].y)});
    return std::max(tol, size * 4.0f * std::numeric_limits<float>::epsilon());
}

} // namespace

void cubicBez(std::vector<glm::vec2>& points, float x1, float y1, float x2, float y2, float x3,
              float y3, float x4, float y4, float tol, int level)
{
    if (level > 12)
        return;
    // Halves summed rather than the sum halved: the same number wherever
    // the sum is a float, and no overflow where two huge coordinates meet.
    auto mid = [](float a, float b) { return a * 0.5f + b * 0.5f; };
    const float x12 = mid(x1, x2), y12 = mid(y1, y2);
    const float x23 = mid(x2, x3), y23 = mid(y2, y3);
    const float x34 = mid(x3, x4), y34 = mid(y3, y4);
    const float x123 = mid(x12, x23), y123 = mid(y12, y23);
    const float x234 = mid(x23, x34), y234 = mid(y23, y34);
    const float x1234 = mid(x123, x234), y1234 = mid(y123, y234);
    // Flat when both control points lie within the tolerance of the chord:
    // the curve stays inside their hull. The midpoint alone passes an S
    // whose halves bow to either side of the chord.
    // A squared distance past a float is measured again in doubles.
    auto near = [&](float x, float y) {
        const float d = distPtSeg(x, y, x1, y1, x4, y4);
        if (std::isfinite(d))
            return d <= tol * tol;
        return distPtSegWide(x, y, x1, y1, x4, y4) <= double(tol) * double(tol);
    };
    if (!(near(x2, y2) && near(x3, y3))) {
        cubicBez(points, x1, y1, x12, y12, x123, y123, x1234, y1234, tol, level + 1);
        cubicBez(points, x1234, y1234, x234, y234, x34, y34, x4, y4, tol, level + 1);
    } else {
        points.emplace_back(x4, y4);
    }
}

void drawPath(std::vector<glm::vec2>& points, const glm::vec2* pts, int npts, bool closed,
              float tol)
{
    if (npts <= 0)
        return;
    points.push_back(pts[0]);
    for (int i = 0; i < npts - 1; i += 3) {
        if (i + 3 >= npts)
            break; // an incomplete last group draws nothing
        const glm::vec2* p = &pts[i];
        cubicBez(points, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y,
                 reachableTolerance(p, tol), 0);
    }
    if (closed)
        points.push_back(pts[0]);
}

} // namespace svg
