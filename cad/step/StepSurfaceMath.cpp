/*
 * Holds independent, stateless vector and fitting routines: a common direction of vectors whose
 * signs may differ, a 3x3 linear solve, a perpendicularity test and an algebraic sphere fit. Each
 * reports degenerate input through its return value, and thresholds are written as negated
 * comparisons so that NaN fails them too.
 */
#include "cad/step/StepSurfaceMath.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace StepFaceSelection {

// Flips each vector into the half-space of the first before summing, so opposite signs do not
// cancel: (0, 0, 1) and (0, 0, -1) sum to (0, 0, 2) and give agreement 1. For unit vectors the
// return value is the smallest |cosine| to the first one. A return of 0 from either early exit
// leaves `direction` untouched.
double consensusDirection(const std::vector<glm::dvec3>& vectors, glm::dvec3& direction)
{
    if (vectors.empty())
        return 0.0;
    const glm::dvec3& first = vectors.front();
    glm::dvec3 sum(0.0);
    double agreement = 1.0;
    for (const glm::dvec3& b : vectors) {
        const double d = glm::dot(b, first);
        sum += d < 0.0 ? -b : b;
        agreement = std::min(agreement, std::abs(d));
    }
    const double lengthSquared = glm::dot(sum, sum);
    if (!(lengthSquared > 1e-20))
        return 0.0;
    direction = sum / std::sqrt(lengthSquared);
    return agreement;
}

// Gauss-Jordan elimination on a copy of the 3x4 system, whose last column is the right-hand side.
// `x` is written only on success.
bool solveLinear3x3(const double (&m)[3][4], double (&x)[3])
{
    double a[3][4];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = m[r][c];
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        // The limit is absolute, so the scale of the coefficients decides what counts as singular.
        if (!(std::abs(a[pivot][col]) > 1e-14))
            return false;
        if (pivot != col)
            for (int c = 0; c < 4; ++c)
                std::swap(a[pivot][c], a[col][c]);
        // The pivot is copied because the first pass of the loop overwrites it with 1; `f` below
        // is copied for the same reason.
        const double p = a[col][col];
        for (int c = col; c < 4; ++c)
            a[col][c] /= p;
        for (int r = 0; r < 3; ++r) {
            if (r == col)
                continue;
            const double f = a[r][col];
            for (int c = col; c < 4; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 3; ++r)
        x[r] = a[r][3];
    return true;
}

// Accepts the normalised candidate when it is nearly perpendicular to all the normals. With unit
// normals, a threshold of 0.01 demands at least about 89.4 degrees. An empty list of normals
// accepts any candidate of sufficient length, and `direction` changes only on success.
bool acceptRulingDirection(const glm::dvec3& candidate, const std::vector<glm::dvec3>& normals,
                           double threshold, glm::dvec3& direction)
{
    const double lengthSquared = glm::dot(candidate, candidate);
    if (!(lengthSquared > 1e-20))
        return false;
    const glm::dvec3 c = candidate / std::sqrt(lengthSquared);
    for (const glm::dvec3& n : normals)
        if (std::abs(glm::dot(n, c)) > threshold)
            return false;
    direction = c;
    return true;
}

bool fitSphereAlgebraic(const std::vector<glm::dvec3>& points, glm::dvec3& centre, double& radius,
                        double& maxDeviation)
{
    const std::size_t n = points.size();
    // The sphere equation has four unknowns, so fewer points cannot fix it.
    if (n < 4)
        return false;
    // Centred and scaled coordinates keep the normal equations conditioned.
    glm::dvec3 mean(0.0);
    for (const glm::dvec3& p : points)
        mean += p;
    mean /= static_cast<double>(n);
    double scale = 0.0;
    for (const glm::dvec3& p : points)
        scale = std::max(scale, glm::length(p - mean));
    if (!(scale > 1e-12) || !std::isfinite(scale))
        return false;

    // Rows [x y z 1] times (D E F G) = -(x^2 + y^2 + z^2).
    double a[4][5] = {};
    for (const glm::dvec3& p : points) {
        const glm::dvec3 q = (p - mean) / scale;
        const double row[4] = {q.x, q.y, q.z, 1.0};
        const double rhs = -glm::dot(q, q);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                a[r][c] += row[r] * row[c];
            a[r][4] += row[r] * rhs;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        // Coplanar points leave a pivot near zero, since no single sphere is determined by them.
        if (!(std::abs(a[pivot][col]) > 1e-12))
            return false;
        for (int c = 0; c < 5; ++c)
            std::swap(a[pivot][c], a[col][c]);
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const double f = a[r][col] / a[col][col];
            for (int c = col; c < 5; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    double s[4];
    for (int r = 0; r < 4; ++r)
        s[r] = a[r][4] / a[r][r];
    // Completing the square gives centre -D/2, -E/2, -F/2 and squared radius |c|^2 - G. Centre (1,
    // 0, 0) with radius 2 has D = -2 and G = -3, giving back 1 and 1 + 3 = 4.
    const glm::dvec3 c(-s[0] / 2.0, -s[1] / 2.0, -s[2] / 2.0);
    const double r2 = glm::dot(c, c) - s[3];
    if (!(r2 > 1e-12) || !std::isfinite(r2))
        return false;
    // Undoes the centring and scaling, so the deviation is measured against the original points in
    // their own units.
    centre = mean + c * scale;
    radius = std::sqrt(r2) * scale;
    maxDeviation = 0.0;
    for (const glm::dvec3& p : points)
        maxDeviation = std::max(maxDeviation, std::abs(glm::length(p - centre) - radius));
    return std::isfinite(radius) && std::isfinite(maxDeviation);
}

} // namespace StepFaceSelection
