#pragma once
// Where a dexel line passes through the dilated cutter of a sample, in the
// tool frame (tip at the origin, axis +z). The cutter is built once per
// sample as up to three pieces (sphere, cone frustum, cylinder), since every
// dexel the sample reaches meets the same solid.

#include "simulation/CutSample.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tridexel {

namespace detail {

struct Span
{
    bool hit = false;
    double a = 0.0;
    double b = 0.0;
};

// The line against a z slab [z0, z1], a cylinder, a sphere and a cone
// frustum r(z) = r0 + k z, each giving at most one interval.
Span slab(const glm::dvec3& o, const glm::dvec3& d, double z0, double z1);
Span cylinder(const glm::dvec3& o, const glm::dvec3& d, double r, double z0, double z1);
Span sphere(const glm::dvec3& o, const glm::dvec3& d, double centreZ, double r, double z0,
            double z1);
Span frustum(const glm::dvec3& o, const glm::dvec3& d, double r0, double k, double z0, double z1);
Span clipBelowTip(const Span& span, const glm::dvec3& o, const glm::dvec3& d, double allowance);

} // namespace detail

// One piece of the dilated cutter between the heights z0 and z1 of the tool
// frame: a cylinder of `radius`, a sphere of `radius` centred at `centreZ`,
// or a frustum of radius `radius` + `slope` z.
struct CutterPiece
{
    enum class Kind : std::uint8_t { Cylinder, Sphere, Frustum };
    Kind kind = Kind::Cylinder;
    double radius = 0.0;
    double slope = 0.0;
    double centreZ = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;
};

struct DilatedCutter
{
    CutterPiece pieces[3];
    int count = 0;
    double tipAllowance = 0.0;
};

// The sample's tool grown by its dilation, as pieces that may overlap.
DilatedCutter dilatedCutter(const CutSample& sample);

// The line origin + t direction (direction a unit vector) against one
// piece, not yet clipped below the tip.
detail::Span intersectPiece(const CutterPiece& piece, const glm::dvec3& origin,
                            const glm::dvec3& direction);

// Calls take(a, b) for each parameter interval where the line lies inside
// one piece of the dilated cutter, already clipped to z >= -tipAllowance.
template <class Take>
void intersectDilatedCutter(const DilatedCutter& cutter, const glm::dvec3& origin,
                            const glm::dvec3& direction, Take&& take)
{
    for (int p = 0; p < cutter.count; ++p) {
        const detail::Span clipped =
            detail::clipBelowTip(intersectPiece(cutter.pieces[p], origin, direction), origin,
                                 direction, cutter.tipAllowance);
        if (clipped.hit) {
            take(clipped.a, clipped.b);
        }
    }
}

} // namespace tridexel
