#pragma once
// The narrowest-gap cases shared by the processor, device and no-platform
// tests: drawings in, the expected mesh-form value out.

#include "tests/support/shapes/DrawingRings.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include <vector>

namespace brenwick::test::shapes {

struct PlacedRing
{
    Ring ring;
    glm::mat4 world{1.0f};
};

struct NarrowGapCase
{
    const char* name;
    std::vector<PlacedRing> drawings;
    bool outside;
    float expected; // -1: nothing measured
};

// A 20 x 6 slot whose corners are quarter circles of `radius` drawn as two
// chords of 45 degrees each, starting at its lower left corner's first point
// (on the left end).
inline Ring roundedSlotRing(double radius)
{
    const double radii[4] = {radius, radius, radius, radius};
    return roundedRectangleRing(0, 0, 20, 6, radii, 2, 200);
}

inline std::vector<NarrowGapCase> narrowGapCases()
{
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(13.0f, 0.0f, 0.0f));
    return {
        {"no drawing", {}, false, -1.0f},
        // Adjacent sides share a corner: only the opposite sides count.
        {"10 x 10 square", {{rectangleRing(0, 0, 10, 10)}}, false, 10.0f},
        {"10 x 4 rectangle", {{rectangleRing(0, 0, 10, 4)}}, false, 4.0f},
        {"squares 3 apart, outside",
         {{rectangleRing(0, 0, 10, 10)}, {rectangleRing(13, 0, 10, 10)}},
         true,
         3.0f},
        {"square with a hole",
         {{rectangleRing(0, 0, 20, 20)}, {rectangleRing(5, 5, 10, 10)}},
         false,
         5.0f},
        // The largest of the outermost outlines' value (20) and the hole's (10).
        {"square with a hole, outside",
         {{rectangleRing(0, 0, 20, 20)}, {rectangleRing(5, 5, 10, 10)}},
         true,
         20.0f},
        // The long sides are 0.5 apart, below the counted distance.
        {"10 x 0.5 rectangle", {{rectangleRing(0, 0, 10, 0.5)}}, false, -1.0f},
        // Edges shorter than 2 give probes but no segment.
        {"1 x 1 square", {{rectangleRing(0, 0, 1, 1)}}, false, -1.0f},
        // Drawn on top of each other, apart in the world.
        {"moved square, outside",
         {{rectangleRing(0, 0, 10, 10)}, {rectangleRing(0, 0, 10, 10), moved}},
         true,
         3.0f},
        // Corners of 2.5: each end is one run of short edges (the chords and
        // the end's own 1), which wraps round the drawing's first point; only
        // the sides count.
        {"slot with round ends", {{roundedSlotRing(2.5)}}, false, 6.0f},
        // Corners of 2, drawn from a corner's middle: the corner's two chords
        // are one run whichever point the drawing starts at. The 2 long ends
        // are stretches of their own but meet the sides round the corners,
        // never facing them: only the sides count.
        {"slot from a corner's middle", {{startedAt(roundedSlotRing(2.0), 1)}}, false, 6.0f},
        // A short bottom joins the walls of a narrow notch: they still count.
        {"notch with a short bottom",
         {{{{0, 0}, {20, 0}, {20, 10}, {10.75, 10}, {10.75, 5}, {9.25, 5}, {9.25, 10}, {0, 10}}}},
         false,
         1.5f},
        // An outline of short chords only (first, being the larger) is
        // measured against every side of the square after it, the first
        // one included.
        {"chorded circle beside a square, outside",
         {{circleRing(0, 0, 8, 40)}, {rectangleRing(-5, 9, 10, 10)}},
         true,
         1.0f},
    };
}

} // namespace brenwick::test::shapes
