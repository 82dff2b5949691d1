/*
 * Lays out a grid of empty rays around the axis and gives checked access to it. The constructor
 * fixes both counts first, then derives the angular step and storage from them; the look-ups rely
 * on those counts matching the size of rays.
 */
#include "toolpath/fouraxis/research/CylindricalDexelMap.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Path4d {

namespace {

constexpr double kMaximumDexelRays = 100000000.0;

void checkDexelRing(const CylindricalDexelMap& map, std::int32_t ring)
{
    if (ring < 0 || ring >= map.z_count)
        throw std::out_of_range("Dexel Z index is out of range");
}

} // namespace

CylindricalDexelMap::CylindricalDexelMap(float zMin, float zMax, float zStep, float referenceRadius,
                                         float arcSpacing)
    : z_min(zMin), z_max(zMax), z_step(std::max(zStep, 0.001f)),
      reference_radius(std::max(referenceRadius, 0.001f)),
      arc_spacing(std::max(arcSpacing, 0.001f)), angle_step(0.0f), z_count(0), angle_count(0)
{
    if (!(zMin <= zMax))
        throw std::invalid_argument("Invalid cylindrical Dexel Z bounds");
    // The counts are whole numbers computed in float; an infinite span or
    // radius, or a NaN step, would make them undefined or exhaust memory.
    const float spans = std::ceil((z_max - z_min) / z_step);
    const float around = std::ceil(reference_radius * Math::kTwoPiF / arc_spacing);
    // The negated comparisons also reject NaN. The product is tested in double before the integer
    // conversions, so both counts fit in 32 bits.
    if (!(spans >= 0.0f) || !(around >= 0.0f) ||
        (double(spans) + 1.0) * std::max(double(around), 3.0) > kMaximumDexelRays)
        throw std::invalid_argument("Cylindrical dexel map exceeds 100000000 rays");
    z_count = std::int32_t(spans) + 1;
    angle_count = std::max(std::int32_t(around), 3);
    angle_step = Math::kTwoPiF / float(angle_count);
    rays.assign(std::size_t(z_count) * std::size_t(angle_count), DexelRay{});
}

float CylindricalDexelMap::ZAt(std::int32_t ring) const
{
    checkDexelRing(*this, ring);
    // With bounds 0 to 1 and step 0.3 there are five rings, and the last would sit at 1.2 without
    // this clamp.
    return std::min(z_min + float(ring) * z_step, z_max);
}

const DexelRay& CylindricalDexelMap::RayRange(std::int32_t ring, std::int32_t ray) const
{
    checkDexelRing(*this, ring);
    // The remainder keeps the sign of ray: with 360 rays, -1 stays -1 and becomes 359 below.
    std::int32_t wrapped = ray % angle_count;
    if (wrapped < 0)
        wrapped += angle_count;
    return rays[std::size_t(ring) * std::size_t(angle_count) + std::size_t(wrapped)];
}

} // namespace Path4d
