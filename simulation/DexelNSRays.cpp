// Ray and cylinder intersections of the older dexel model, in single
// precision.
#include "simulation/DexelNS.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace DexelNS {

// Drops the parts of d and w along a, which leaves the perpendicular parts only when a has unit
// length, and solves the resulting quadratic for t. With o (-5, 0, 0), d (1, 0, 0), c at zero, a
// along Z and r 2, A is 1, B is -10, Q is 21 and disc is 16, so t is 7 and 3. An h of zero or less
// means a cylinder without ends.
std::vector<float> rayCylinderIntersection(const glm::vec3& o, const glm::vec3& d,
                                           const glm::vec3& c, const glm::vec3& a, float r, float h)
{
    const glm::vec3 w = o - c;
    const glm::vec3 dp = d - glm::dot(d, a) * a;
    const glm::vec3 wp = w - glm::dot(w, a) * a;
    const float A = glm::dot(dp, dp);
    const float Q = glm::dot(wp, wp) - r * r;
    if (std::fabs(A) < 0.000001f) {
        return std::fabs(Q) < 0.000001f ? std::vector<float>{0.0f} : std::vector<float>{};
    }
    const float B = 2.0f * glm::dot(dp, wp);
    const float disc = B * B - 4.0f * A * Q;
    if (disc < 0.0f) {
        return {};
    }
    std::vector<float> result;
    // The larger root is tried first, so when both are kept the list runs from far to near.
    for (const float t :
         {(std::sqrt(disc) - B) / (2.0f * A), (-B - std::sqrt(disc)) / (2.0f * A)}) {
        if (t >= 0.0f) {
            result.push_back(t);
        }
    }
    if (h > 0.0f) {
        // Ray parameters of the base plane and of the plane h above it, used for hits whose height
        // falls outside the cylinder.
        const float tb = glm::dot(w, a) / -glm::dot(d, a);
        const float tt = glm::dot(o - (c + h * a), a) / -glm::dot(d, a);
        for (float& t : result) {
            const float along = glm::dot(o + t * d - c, a);
            if (along >= 0.0f && along <= h) {
                continue;
            }
            t = (tt >= 0.0f && tt < tb) ? tt : tb;
        }
    }
    return result;
}

std::optional<std::pair<glm::vec3, glm::vec3>> intersectRayWithCylinder(const glm::vec3& p,
                                                                        const glm::vec3& q, float r,
                                                                        const glm::vec3& o,
                                                                        const glm::vec3& d)
{
    const glm::vec3 axis = q - p;
    const float len = glm::length(axis);
    if (!(len > 0.0f)) {
        return std::nullopt;
    }
    const glm::vec3 n = axis / len;
    const glm::vec3 w = o - p;
    const float nd = glm::dot(n, d);
    float tmin = 0.0f;
    float tmax = 0.0f;
    // Parameters of the two end planes. An origin 3 below p with len 4 and nd 1 gives 3 and 7; one
    // 10 above p with nd -1 gives 10 and 6, which min and max put in order. A ray square to the
    // axis leaves both at 0, read further down as no limit from the ends.
    if (nd != 0.0f) {
        const float s = nd > 0.0f ? 1.0f : -1.0f;
        const float ta = std::fabs(glm::dot(w, n) / nd);
        const float tb = (len * s + std::fabs(glm::dot(w, n))) / std::fabs(nd);
        tmin = std::min(ta, tb);
        tmax = std::max(ta, tb);
    }
    const glm::vec3 cross = glm::cross(d, n);
    if (glm::dot(cross, cross) != 0.0f) {
        // The cross product is square to both lines, so this is the distance between the ray's
        // line and the axis line.
        if (std::fabs(glm::dot(glm::normalize(cross), w)) > r) {
            return std::nullopt;
        }
        const float e = glm::dot(d, axis);
        const float len2 = len * len;
        const float A = glm::dot(d, d) * len2 - e * e;
        if (A == 0.0f) {
            return std::nullopt;
        }
        // B is half the usual linear coefficient, so the roots need no factors of 2 and 4. A
        // negative discriminant turns into NaN in the square root and is rejected below, together
        // with a ray that only touches the side.
        const float B = glm::dot(w, d) * len2 - e * glm::dot(w, axis);
        const float Q = (glm::dot(w, w) - r * r) * len2 - glm::dot(w, axis) * glm::dot(w, axis);
        const float s = std::sqrt(B * B - A * Q);
        if (s == 0.0f || std::isnan(s)) {
            return std::nullopt;
        }
        const float t1 = (-B - s) / A;
        const float t2 = (s - B) / A;
        const float entry = tmin == 0.0f ? t1 : std::max(tmin, t1);
        const float exit = tmax == 0.0f ? t2 : std::min(tmax, t2);
        return std::make_pair(o + entry * d, o + exit * d);
    }
    const glm::vec3 radial = w - glm::dot(w, n) * n;
    if (glm::length(radial) <= r) {
        return std::make_pair(o + tmin * d, o + tmax * d);
    }
    return std::nullopt;
}

// Keeps the axis e at its own length, so heights along it run from 0 to dd instead of 0 to the
// length. A zero a means that ray and axis are parallel.
std::optional<std::pair<glm::vec3, glm::vec3>>
intersectRayWithCylinderGist1(const glm::vec3& p, const glm::vec3& q, float r, const glm::vec3& o,
                              const glm::vec3& d)
{
    const glm::vec3 e = q - p;
    const glm::vec3 m = o - p;
    const float md = glm::dot(m, e);
    const float nd = glm::dot(d, e);
    const float dd = glm::dot(e, e);
    const float nn = glm::dot(d, d);
    const float mn = glm::dot(m, d);
    const float k = glm::dot(m, m) - r * r;
    const float a = dd * nn - nd * nd;
    const float g = dd * k - md * md;
    if (a != 0.0f) {
        const float b = dd * mn - nd * md;
        const float disc = b * b - a * g;
        if (disc < 0.0f) {
            return std::nullopt;
        }
        float t[2] = {(-b - std::sqrt(disc)) / a, (std::sqrt(disc) - b) / a};
        bool capFailed[2] = {false, false};
        for (int i = 0; i < 2; ++i) {
            const float height = md + t[i] * nd;
            if (height >= 0.0f && height <= dd) {
                continue;
            }
            if (height < 0.0f) {
                // Slides the hit along the ray to the base plane and keeps it only if it lands
                // within r of p. When nd is 0 the division gives an infinity, the comparison fails
                // and the end counts as missed.
                const float tc = -md / nd;
                if (k + 2.0f * tc * mn + tc * tc * nn <= 0.0f) {
                    t[i] = tc;
                } else {
                    capFailed[i] = true;
                }
            } else {
                const float tc = (dd - md) / nd;
                if (k + dd - 2.0f * md + 2.0f * tc * (mn - nd) + tc * tc * nn <= 0.0f) {
                    t[i] = tc;
                } else {
                    capFailed[i] = true;
                }
            }
        }
        if (capFailed[0] && capFailed[1]) {
            return std::nullopt;
        }
        return std::make_pair(o + t[0] * d, o + t[1] * d);
    }
    // g is dd times the squared distance from the axis less r squared, so a positive value puts a
    // parallel ray outside the cylinder.
    if (g > 0.0f) {
        return std::nullopt;
    }
    float entry = 0.0f;
    float exit = -nd;
    if (md < 0.0f) {
        entry = -mn / nn;
        exit = entry + nd;
    } else if (md > dd) {
        entry = (nd - mn) / nn;
        exit = entry - nd;
    }
    return std::make_pair(o + entry * d, o + exit * d);
}

} // namespace DexelNS
