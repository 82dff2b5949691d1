#include "import/svg/SvgFlatten.h"

#include <algorithm>

namespace svg {

float distPtSeg(float x, float y, float px, float py, float qx, float qy)
{
    const float pqx = qx - px, pqy = qy - py;
    float dx = x - px, dy = y - py;
    const float d = pqx * pqx + pqy * pqy;
    float t = pqx * dx + pqy * dy;
    if (d > 0.0f)
        t /= d;
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    dx = px + t * pqx - x;
    dy = py + t * pqy - y;
    return dx * dx + dy * dy;
}

void cubicBez(std::vector<glm::vec2>& points, float x1, float y1, float x2, float y2, float x3,
              float y3, float x4, float y4, float tol, int level)
{
    if (level > 12)
        return;
    const float x12 = (x1 + x2) * 0.5f, y12 = (y1 + y2) * 0.5f;
    const float x23 = (x2 + x3) * 0.5f, y23 = (y2 + y3) * 0.5f;
    const float x34 = (x3 + x4) * 0.5f, y34 = (y3 + y4) * 0.5f;
    const float x123 = (x12 + x23) * 0.5f, y123 = (y12 + y23) * 0.5f;
    const float x234 = (x23 + x34) * 0.5f, y234 = (y23 + y34) * 0.5f;
    const float x1234 = (x123 + x234) * 0.5f, y1234 = (y123 + y234) * 0.5f;
    // Flat when both control points lie within the tolerance of the chord:
    // the curve stays inside their hull. The midpoint alone passes an S
    // whose halves bow to either side of the chord.
    const float d = std::max(distPtSeg(x2, y2, x1, y1, x4, y4), distPtSeg(x3, y3, x1, y1, x4, y4));
    if (d > tol * tol) {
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
        cubicBez(points, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, tol, 0);
    }
    if (closed)
        points.push_back(pts[0]);
}

} // namespace svg
