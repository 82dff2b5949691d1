#pragma once
// The hemisphere of the end-to-end height-map tests: radius 10 on a 30 x 30
// mm plate, made in code and mapped at 0.1 mm, with the analytic tip
// heights of 4 mm ball and flat cutters over it and the sampling allowance
// of the ball.

#include "geometry/MathConstants.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"

#include <algorithm>
#include <cmath>

namespace heightmaptest {
namespace hemisphere {

constexpr float kSphere = 10.0f;
constexpr float kCutter = 2.0f; // radius
constexpr float kCell = 0.1f;
constexpr float kRowStep = 0.8f;

// The hemisphere over the plate at z 0, vertices on the true surface (the
// facets lie below it by at most 0.003 mm).
inline Mesh* hemisphereOnPlate()
{
    const int around = 256;
    const int rings = 96;
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    for (int k = 0; k <= rings; ++k) {
        const double lat = (Math::kPi / 2) * double(k) / rings; // 0 at the foot
        for (int a = 0; a < around; ++a) {
            const double lon = 2 * Math::kPi * a / around;
            v.emplace_back(float(kSphere * std::cos(lat) * std::cos(lon)),
                           float(kSphere * std::cos(lat) * std::sin(lon)),
                           float(kSphere * std::sin(lat)));
        }
    }
    const auto at = [&](int k, int a) { return uint32_t(k * around + (a % around)); };
    for (int k = 0; k < rings; ++k)
        for (int a = 0; a < around; ++a)
            idx.insert(idx.end(), {at(k, a), at(k, a + 1), at(k + 1, a + 1), at(k, a),
                                   at(k + 1, a + 1), at(k + 1, a)});
    // The plate, two triangles under the whole square; inside the foot it
    // lies below the hemisphere, which every ray from above meets first.
    const auto corner0 = uint32_t(v.size());
    v.insert(v.end(), {{-15, -15, 0}, {15, -15, 0}, {15, 15, 0}, {-15, 15, 0}});
    idx.insert(idx.end(), {corner0, corner0 + 1, corner0 + 2, corner0, corner0 + 2, corner0 + 3});
    return heightmaptest::meshOf(v, idx, MeshType::Model);
}

// Tip heights of an upright cutter of radius kCutter centred over (x, y).
inline float ballTip(float x, float y)
{
    const double rho = std::hypot(double(x), double(y));
    const double reach = kSphere + kCutter;
    const double centre = rho < reach
                              ? std::max(double(kCutter), std::sqrt(reach * reach - rho * rho))
                              : double(kCutter);
    return float(centre - kCutter);
}

inline float flatTipOfRadius(float x, float y, double radius)
{
    const double rho = std::hypot(double(x), double(y));
    const double nearest = std::max(0.0, rho - radius);
    return nearest < kSphere ? float(std::sqrt(kSphere * kSphere - nearest * nearest)) : 0.0f;
}

inline float flatTip(float x, float y)
{
    return flatTipOfRadius(x, y, kCutter);
}

// The flat footprint's cells reach up to one cell less far than its rim:
// the height under a cutter one cell narrower (one cell times the slope at
// the rim, where the slope stays finite over that cell).
inline float flatReachLoss(float x, float y)
{
    return flatTip(x, y) - flatTipOfRadius(x, y, double(kCutter) - kCell);
}

// How far a ball can stand too low because the grid samples the surface
// next to the contact point instead of at it: up to half a cell diagonal
// (d^2 = cell^2 / 2) from it, the gap between ball and surface there is
// d^2 / (2 cos^2) (1 / r + 1 / R) along the normal, over cos in z, at the
// contact slope. Under 0.002 mm on the dome; it grows only at the foot.
inline float ballSampling(float x, float y)
{
    const double rho = std::hypot(double(x), double(y));
    const double reach = kSphere + kCutter;
    if (rho >= std::sqrt(reach * reach - double(kCutter) * kCutter))
        return 0.0f; // on the plate
    const double c = std::sqrt(1.0 - (rho / reach) * (rho / reach));
    return float(double(kCell) * kCell / (4 * c * c * c) * (1.0 / kCutter + 1.0 / kSphere));
}

inline float surface(float x, float y)
{
    const double rho = std::hypot(double(x), double(y));
    return rho < kSphere ? float(std::sqrt(kSphere * kSphere - rho * rho)) : 0.0f;
}

} // namespace hemisphere
} // namespace heightmaptest
