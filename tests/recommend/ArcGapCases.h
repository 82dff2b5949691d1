#pragma once
// Drawings whose corners are drawn arcs, with the gap and the corner
// radius they measure: an arc joins the sides beside it as a corner does,
// so the sides are measured against each other only where they face.

#include "tests/support/shapes/DrawingRings.h"

#include "geometry/clipper2/Clipper2Simplify.h"

#include <vector>

namespace brenwick::test::shapes {

// The detector simplifies each contour to 0.05 before it measures: an arc's
// first chords fold into the side beside it, tilting its end by as much.
constexpr float kSimplified = 0.05f;

struct ArcGapCase
{
    const char* name;
    std::vector<Ring> drawings; // the first holds the others
    float gap;
    float cornerRadius;
};

// A rounded rectangle drawn as an import draws it: arcs of chords of 5
// degrees, then the mesh's own simplification to 0.01, which folds the
// first chord of each arc into the side beside it.
inline Ring importedRoundedRectangle(double x0, double y0, double width, double height,
                                     double radius)
{
    const double radii[4] = {radius, radius, radius, radius};
    Clipper2Lib::PathD path;
    for (const glm::dvec2& p : roundedRectangleRing(x0, y0, width, height, radii, 18, 1e9))
        path.emplace_back(p.x, p.y);
    Ring ring;
    for (const Clipper2Lib::PointD& p : Clipper2Lib::SimplifyPath(path, 0.01, true))
        ring.emplace_back(p.x, p.y);
    return ring;
}

inline std::vector<ArcGapCase> arcGapCases()
{
    const double r2[4] = {2, 2, 2, 2};
    // A plate with a 30 x 6 slot whose corners are arcs of 2: the ends'
    // straight 2 mm lie between two corners and face nothing.
    const Ring plate = rectangleRing(0, 0, 100, 50);
    return {
        {"6 mm slot with corners of 2 in a plate, as imported",
         {plate, reversedRing(importedRoundedRectangle(35, 22, 30, 6, 2.0))},
         6.0f,
         2.0f},
        {"6 mm slot with corners of 2 in a plate, as drawn",
         {plate, reversedRing(roundedRectangleRing(35, 22, 30, 6, r2, 18, 1e9))},
         6.0f,
         2.0f},
        {"10 x 10 square with corners of 1",
         {importedRoundedRectangle(0, 0, 10, 10, 1.0)},
         10.0f,
         1.0f},
        // The walls of a notch with a round bottom turn by half a circle
        // round it: they face each other across the notch.
        {"3 mm notch with a round bottom",
         {{{0, 0},
           {30, 0},
           {30, 20},
           {16.5, 20},
           {16.5, 11.5},
           {16.5 - 0.5 * (1 - std::cos(M_PI / 4)), 11.5 - 0.5 * std::sin(M_PI / 4)},
           {16, 11},
           {14, 11},
           {13.5 + 0.5 * (1 - std::cos(M_PI / 4)), 11.5 - 0.5 * std::sin(M_PI / 4)},
           {13.5, 11.5},
           {13.5, 20},
           {0, 20}}},
         3.0f,
         -1.0f},
    };
}

} // namespace brenwick::test::shapes
