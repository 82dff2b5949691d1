#pragma once
// The narrowest-gap cases shared by the processor, device and no-platform
// tests: drawings in, the expected mesh-form value out.

#include "shapes/DrawingRings.h"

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
    };
}

} // namespace brenwick::test::shapes
