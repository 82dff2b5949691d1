/*
 * Stores radial material intervals for a grid of rings and rays in one flat list, with a first and
 * count record per ray. The constructor fixes the grid and leaves every ray empty; Assign then
 * replaces all intervals at once. Look-ups go through RayIndex, which rejects a bad ring but wraps
 * the ray around the circle. The members are public, so code that edits rays or intervals directly
 * must keep the records and the list in step.
 */
#include "toolpath/fouraxis/rest/CylindricalDexelMap.h"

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
    // Written as a negation so that a NaN bound is refused too.
    if (!(zMin <= zMax))
        throw std::invalid_argument("Invalid cylindrical Dexel Z bounds");
    // The counts are whole numbers computed in float; an infinite span or
    // radius, or a NaN step, would make them undefined or exhaust memory.
    const float spans = std::ceil((z_max - z_min) / z_step);
    const float around = std::ceil(reference_radius * Math::kTwoPiF / arc_spacing);
    // This must run before the casts below, since converting a NaN or too large float to an
    // integer is undefined. The product is formed in double, so it cannot overflow an integer.
    if (!(spans >= 0.0f) || !(around >= 0.0f) ||
        (double(spans) + 1.0) * std::max(double(around), 3.0) > kMaximumDexelRays)
        throw std::invalid_argument("Cylindrical dexel map exceeds 100000000 rays");
    // One ring more than the spans, so both ends are covered: 0 to 10 at step 3 gives 4 spans and
    // 5 rings at 0, 3, 6, 9 and 10, the last one clamped by ZAt.
    z_count = std::int32_t(spans) + 1;
    angle_count = std::max(std::int32_t(around), 3);
    // The step follows from the whole ray count, so the rays close the circle exactly. Radius 10
    // with spacing 1 gives 63 rays, slightly closer together than asked.
    angle_step = Math::kTwoPiF / float(angle_count);
    rays.assign(std::size_t(z_count) * std::size_t(angle_count), DexelRay{});
}

std::int32_t CylindricalDexelMap::WrapAngle(std::int32_t ray) const
{
    // The remainder keeps the sign of ray: with 8 rays, -1 gives -1 and becomes 7.
    std::int32_t wrapped = ray % angle_count;
    if (wrapped < 0)
        wrapped += angle_count;
    return wrapped;
}

float CylindricalDexelMap::AngleAt(std::int32_t ray) const
{
    return float(WrapAngle(ray)) * angle_step;
}

float CylindricalDexelMap::ZAt(std::int32_t ring) const
{
    checkDexelRing(*this, ring);
    return std::min(z_min + float(ring) * z_step, z_max);
}

std::size_t CylindricalDexelMap::RayIndex(std::int32_t ring, std::int32_t ray) const
{
    checkDexelRing(*this, ring);
    return std::size_t(ring) * std::size_t(angle_count) + std::size_t(WrapAngle(ray));
}

const DexelRay& CylindricalDexelMap::RayRange(std::int32_t ring, std::int32_t ray) const
{
    return rays[RayIndex(ring, ray)];
}

const RadialInterval* CylindricalDexelMap::RayIntervals(std::int32_t ring, std::int32_t ray) const
{
    const DexelRay& r = RayRange(ring, ray);
    // The pointer leads into the shared storage, so it must not be kept across an Assign;
    // CopyRayIntervals gives an independent list.
    return r.count == 0 ? nullptr : intervals.data() + r.first;
}

CylindricalDexelMap::Intervals CylindricalDexelMap::CopyRayIntervals(std::int32_t ring,
                                                                     std::int32_t ray) const
{
    const DexelRay& r = RayRange(ring, ray);
    const auto begin = intervals.begin() + std::ptrdiff_t(r.first);
    return Intervals(begin, begin + std::ptrdiff_t(r.count));
}

void CylindricalDexelMap::CheckIntervalCount(std::uint64_t total, std::uint64_t limit)
{
    if (total > std::min(limit, kMaximumIntervals))
        throw std::length_error("Cylindrical Dexel map exceeds the supported interval count");
}

void CylindricalDexelMap::Assign(const std::vector<Intervals>& rayIntervals)
{
    Assign(rayIntervals, kMaximumIntervals);
}

void CylindricalDexelMap::Assign(const std::vector<Intervals>& rayIntervals,
                                 std::uint64_t intervalLimit)
{
    if (rayIntervals.size() != rays.size())
        throw std::invalid_argument("Dexel ray assignment has the wrong size");
    std::uint64_t total = 0;
    for (const Intervals& list : rayIntervals)
        total += list.size();
    // The total is taken before normalising, which can only shorten a list, so the storage never
    // has to grow below and the offsets fit 32 bits.
    CheckIntervalCount(total, intervalLimit);

    // Both checks above come before any change. The storage keeps its
    // capacity when it is large enough, else it is replaced by one of
    // exactly the total.
    if (intervals.capacity() >= total) {
        intervals.clear();
    } else {
        std::vector<RadialInterval> storage;
        storage.reserve(std::size_t(total));
        intervals.swap(storage);
    }
    Intervals cleaned;
    for (std::size_t i = 0; i < rayIntervals.size(); ++i) {
        cleaned = rayIntervals[i];
        NormalizeIntervals(cleaned, 0.00001f);
        // The offset is read before the ray's own intervals are appended. Cleaned lists of 2, 0
        // and 1 intervals give the records (0, 2), (2, 0) and (2, 1).
        rays[i].first = std::uint32_t(intervals.size());
        rays[i].count = std::uint32_t(cleaned.size());
        intervals.insert(intervals.end(), cleaned.begin(), cleaned.end());
    }
}

std::size_t CylindricalDexelMap::StorageBytes() const
{
    const std::size_t bytes =
        rays.capacity() * sizeof(DexelRay) + intervals.capacity() * sizeof(RadialInterval);
    return bytes - bytes % 8;
}

} // namespace Path4d
