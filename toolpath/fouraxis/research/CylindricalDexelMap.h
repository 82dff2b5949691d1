#pragma once
// Material around the rotary axis as radial dexels: the axis range cut into
// rings at a fixed step, each ring into rays at a fixed angular step, each
// ray holding its intervals of radius where material lies. Coordinates in
// mm in the planning frame (the rotary axis is Z), angles in radians.
//
// So far the record, its construction and the two look-ups the rest
// planner's contour file reads; the interval arithmetic, loading and ring
// tracing come with the research planners.

#include <cstdint>
#include <vector>

namespace Path4d {

struct RadialInterval
{
    float inner = 0.0f; // where the material starts, mm from the axis
    float outer = 0.0f; // where it ends
};

// One ray's intervals: `count` of them from `first` in the storage.
struct DexelRay
{
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

class CylindricalDexelMap
{
public:
    // An empty map. The steps and the radius are raised to at least 0.001;
    // rings = ceil((zMax - zMin) / zStep) + 1, rays = ceil(2 pi radius /
    // arcSpacing), at least 3. Throws std::invalid_argument "Invalid
    // cylindrical Dexel Z bounds" unless zMin <= zMax (NaN included), and
    // "Cylindrical dexel map exceeds 100000000 rays" for a map that large.
    CylindricalDexelMap(float zMin, float zMax, float zStep, float referenceRadius,
                        float arcSpacing);

    // min(z_min + ring * z_step, z_max). Throws std::out_of_range "Dexel Z
    // index is out of range" for a ring outside [0, z_count).
    float ZAt(std::int32_t ring) const;
    // The ray record of (ring, ray); the ray is wrapped into [0,
    // angle_count), the ring checked as by ZAt.
    const DexelRay& RayRange(std::int32_t ring, std::int32_t ray) const;

    float z_min;
    float z_max;
    float z_step;
    float reference_radius;
    float arc_spacing;
    float angle_step; // 2 pi / angle_count
    std::int32_t z_count;
    std::int32_t angle_count;
    std::vector<DexelRay> rays; // ring by ring: index ring * angle_count + ray
    std::vector<RadialInterval> intervals;
};

} // namespace Path4d
