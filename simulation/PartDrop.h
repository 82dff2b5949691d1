#pragma once
// How low a cutter's tip may stand over a point of the plane without the
// cutter entering the part: its drop, found against the part's triangles
// themselves rather than a sample of them, so that a wall lying between
// two sampled points still holds the tool off, and a tool beside a wall
// comes as near it as it truly can.
//
// Seen from below the cutter is a stack of radial shapes, each convex in
// the distance from its axis: the flute's edge (flat, ball, tapered ball,
// cone) and the flat discs of the body above it and of the shank. Widened
// sideways by a margin each stays convex, so over one triangle the tip
// height a shape allows, z(q) - h(|q - p|), is concave in q: its least
// upper bound is at a corner, on an edge where its slope along the edge is
// nil, or inside the facet where the shape's slope equals the facet's,
// each found exactly (the last two by bisection to a nanometre).

#include "simulation/CutterProfile.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace verdict {

class PartDrop
{
public:
    // `corners`: every three a triangle. What the part holds above `top`
    // (the stock's top) is air: no drop is higher.
    PartDrop(const std::vector<glm::dvec3>& corners, double top);

    // The lowest tip height over `at` that keeps `cutter`, widened sideways
    // by `margin` (narrowed where it is negative: the least the tool
    // drops to anywhere that near `at`), out of every triangle, and no
    // lower than `atLeast` (the
    // part's foot, or a drop already known not to be higher: a triangle
    // that cannot raise the tool above it is not looked at).
    double drop(const CutterProfile& cutter, double margin, const glm::dvec2& at,
                double atLeast) const;

private:
    struct Triangle
    {
        glm::dvec3 a, b, c;
        glm::dvec2 low, high; // its box seen from +Z
        double top = 0.0;
        std::uint32_t edges[3] = {0, 0, 0}; // ab, bc, ca among the part's edges
    };
    const std::vector<std::uint32_t>& bin(int column, int row) const
    {
        return bins_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
    }

    std::vector<Triangle> triangles_;
    std::vector<std::vector<std::uint32_t>> bins_; // the triangles whose box meets each bin
    std::vector<double> binTops_;                  // the highest of each bin's triangles
    glm::dvec2 low_{0.0};
    double binSize_ = 1.0;
    int columns_ = 0, rows_ = 0;
    double top_ = 0.0;
    // Which query last met each triangle, so that one met in two bins is
    // looked at once.
    mutable std::vector<std::uint32_t> seen_;
    mutable std::vector<std::uint32_t> edgeSeen_; // the query and shape, as 4 q + s
    mutable std::uint32_t query_ = 0;
};

} // namespace verdict
