/*
 * Fits a circle to points by solving a 3 by 3 linear system in a plane through their centroid,
 * then judges the result. The detector runs the fit first, rejects radii out of proportion to the
 * box, and lets the angular gap test decide between the fitted centre and the box centre. Nothing
 * is kept between calls.
 */
#include "toolpath/special/PointCircleFit.h"

#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

double determinant3(const double m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

} // namespace

bool FitCircleFromPoints3D(const std::vector<glm::vec3>& points, const glm::vec3& normal,
                           glm::vec3& center, double& radius, double* rms)
{
    if (points.size() < 3)
        return false;
    // Working relative to the centroid keeps the sums below small, so points far from the origin
    // lose less precision in the squares.
    glm::vec3 g(0.0f);
    for (const glm::vec3& p : points)
        g += p;
    g /= static_cast<float>(points.size());

    // The helper must not be parallel to the normal, or the cross product would vanish. For the
    // normal (0, 0, 1) the helper is x, which gives u = (0, 1, 0) and v = (-1, 0, 0).
    const bool xLargest =
        std::abs(normal.x) >= std::abs(normal.y) && std::abs(normal.x) >= std::abs(normal.z);
    const glm::vec3 helper = xLargest ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(normal, helper));
    const glm::vec3 v = glm::normalize(glm::cross(normal, u));

    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sxr = 0, syr = 0, sr = 0;
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - g;
        const double x = glm::dot(d, u);
        const double y = glm::dot(d, v);
        const double r2 = x * x + y * y;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        sxr += x * r2;
        syr += y * r2;
        sr += r2;
    }
    const double n = static_cast<double>(points.size());
    // Normal equations of x² + y² + Dx + Ey + F = 0, solved by Cramer's rule. The points (±1, 0)
    // and (0, ±1) give sxx = syy = 2 and sr = n = 4, so D = E = 0, F = -1 and the radius is 1.
    const double m[3][3] = {{sxx, sxy, sx}, {sxy, syy, sy}, {sx, sy, n}};
    const double rhs[3] = {-sxr, -syr, -sr};
    const double det = determinant3(m);
    // Collinear or coinciding points bring the determinant to about zero. The negated comparison
    // also refuses NaN, as a zero normal produces.
    if (!(std::abs(det) >= 1e-10))
        return false;
    double solution[3];
    for (int column = 0; column < 3; ++column) {
        double replaced[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                replaced[r][c] = c == column ? rhs[r] : m[r][c];
        solution[column] = determinant3(replaced) / det;
    }
    const double a = -solution[0] / 2.0;
    const double b = -solution[1] / 2.0;
    const double r2 = a * a + b * b - solution[2];
    if (r2 < 0.0)
        return false;
    const double r = std::sqrt(r2);
    radius = r;
    center = g + static_cast<float>(a) * u + static_cast<float>(b) * v;
    const bool usable = std::isfinite(r) && r > 0.0;
    if (rms == nullptr)
        return usable;
    double sum = 0.0;
    // The distance is taken in space, not in the plane, so height along the normal counts too: two
    // rims of radius 3 lying 4 above and below the centroid are 5 away, an error of 2 against the
    // limit of 0.9.
    for (const glm::vec3& p : points) {
        const double e = static_cast<double>(glm::length(p - center)) - r;
        sum += e * e;
    }
    *rms = std::sqrt(sum / n);
    return usable && *rms <= 0.3 * r;
}

bool IsPointsDistributedOverHalfCircle(const std::vector<glm::vec3>& points,
                                       const glm::vec3& center, double tolerance)
{
    if (points.size() < 3)
        return false;
    std::vector<float> angles;
    angles.reserve(points.size());
    for (const glm::vec3& p : points)
        angles.push_back(std::atan2(p.y - center.y, p.x - center.x));
    std::sort(angles.begin(), angles.end());
    // The gap across the ±pi seam, which the loop over sorted neighbours cannot see. Angles of 0,
    // 90 and 180 degrees give 360 + 0 - 180 = 180.
    double gap = 2.0 * Math::kPi + angles.front() - angles.back();
    for (size_t k = 1; k < angles.size(); ++k)
        gap = std::max(gap, static_cast<double>(angles[k] - angles[k - 1]));
    return gap < Math::kPi - tolerance;
}

bool DetectCircleCenterFromPoints(const std::vector<glm::vec3>& points, bool inXZ,
                                  const glm::vec3& boxMin, const glm::vec3& boxMax, double z,
                                  glm::vec3& center, double& radius)
{
    if (points.size() < 3)
        return false;
    const glm::vec3 normal = inXZ ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    glm::vec3 fitted(0.0f);
    double fittedRadius = 0.0;
    double rms = 0.0;
    // Passing rms is what switches on the error limit inside the fit; the value itself is not read
    // here.
    if (!FitCircleFromPoints3D(points, normal, fitted, fittedRadius, &rms))
        return false;
    const double second = inXZ ? boxMax.z - boxMin.z : boxMax.y - boxMin.y;
    // For a 10 by 10 box the extent is 10, so radii from 1 to 20 pass. A box without extent lets
    // no radius pass.
    const double extent = ((boxMax.x - boxMin.x) + second) / 2.0;
    if (!(fittedRadius >= 0.1 * extent && fittedRadius <= 2.0 * extent))
        return false;
    if (IsPointsDistributedOverHalfCircle(points, fitted, Math::kPi / 2.0)) {
        center = inXZ ? glm::vec3(fitted.x, (boxMin.y + boxMax.y) / 2.0f, fitted.z)
                      : glm::vec3(fitted.x, fitted.y, static_cast<float>(z));
    } else {
        center = (boxMin + boxMax) / 2.0f;
    }
    // The radius stays the fitted one even when the centre was taken from the box.
    radius = fittedRadius;
    return true;
}
