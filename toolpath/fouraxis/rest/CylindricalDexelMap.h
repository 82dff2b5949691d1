#pragma once
// Material around the rotary axis as radial dexels: the axis range cut into
// rings at a fixed step, each ring into rays at a fixed angular step, each
// ray holding its sorted, merged intervals of radius where material lies.
// Coordinates in mm in the planning frame (the rotary axis is Z), angles in
// radians. Besides the look-ups the class offers the interval arithmetic on
// radial interval lists, the bulk loading of all rays and the tracing of a
// ring's material boundary into closed contours.

#include <glm/vec2.hpp>

#include <cstddef>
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
    using Intervals = std::vector<RadialInterval>;
    using Contour = std::vector<glm::dvec2>;

    // The storage is addressed by the rays' 32-bit `first`.
    static constexpr std::uint64_t kMaximumIntervals = 4294967295u;

    // An empty map. The steps and the radius are raised to at least 0.001;
    // rings = ceil((zMax - zMin) / zStep) + 1, rays = ceil(2 pi radius /
    // arcSpacing), at least 3. Throws std::invalid_argument "Invalid
    // cylindrical Dexel Z bounds" unless zMin <= zMax (NaN included), and
    // "Cylindrical dexel map exceeds 100000000 rays" for a map that large.
    CylindricalDexelMap(float zMin, float zMax, float zStep, float referenceRadius,
                        float arcSpacing);

    // ray mod angle_count in [0, angle_count), negative rays included.
    std::int32_t WrapAngle(std::int32_t ray) const;
    float AngleAt(std::int32_t ray) const;
    // min(z_min + ring * z_step, z_max). Throws std::out_of_range "Dexel Z
    // index is out of range" for a ring outside [0, z_count); so do the
    // other ring look-ups below.
    float ZAt(std::int32_t ring) const;
    std::size_t RayIndex(std::int32_t ring, std::int32_t ray) const;
    // The ray record of (ring, ray); the ray is wrapped into [0,
    // angle_count), the ring checked as by ZAt.
    const DexelRay& RayRange(std::int32_t ring, std::int32_t ray) const;
    // The ray's first interval, null for an empty ray.
    const RadialInterval* RayIntervals(std::int32_t ring, std::int32_t ray) const;
    Intervals CopyRayIntervals(std::int32_t ring, std::int32_t ray) const;

    // The boundary of ring's material in its plane: outer loops counter-
    // clockwise, holes clockwise, each point once. Radii within the
    // tolerance of the axis are taken as the axis. Throws std::out_of_range
    // "Dexel contour Z index is out of range" and std::runtime_error "Open
    // boundary while tracing Dexel interval topology".
    std::vector<Contour> LayerContours(std::int32_t ring, float tolerance) const;

    // Replaces the whole storage: one list per ray in RayIndex order, each
    // normalised with tolerance 0.00001. Throws std::invalid_argument
    // "Dexel ray assignment has the wrong size" and std::length_error
    // "Cylindrical Dexel map exceeds the supported interval count" when the
    // lists hold more than kMaximumIntervals in all; the map is then
    // unchanged.
    void Assign(const std::vector<Intervals>& rayIntervals);
    // As above with a lower interval limit.
    void Assign(const std::vector<Intervals>& rayIntervals, std::uint64_t intervalLimit);

    // The bytes the two lists reserve, cut down to a multiple of 8.
    std::size_t StorageBytes() const;

    // Drops non-finite intervals and those not longer than the tolerance,
    // sorts by inner then outer, and merges those within the tolerance.
    static void NormalizeIntervals(Intervals& list, float tolerance);
    static Intervals UnionIntervals(const Intervals& a, const Intervals& b, float tolerance);
    // The parts of a (in its given order) not covered by b, normalised.
    static Intervals DifferenceIntervals(const Intervals& a, const Intervals& b, float tolerance);
    // The empty ranges between the axis and the outermost material.
    static Intervals RadialOcclusionGaps(const Intervals& list, float tolerance);
    static float IntervalLength(const Intervals& list);
    // Throws the interval-count std::length_error of Assign when total
    // passes limit.
    static void CheckIntervalCount(std::uint64_t total, std::uint64_t limit);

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
