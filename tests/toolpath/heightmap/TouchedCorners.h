#pragma once
// Boundaries with a corner exactly on a raster row (cell 1 mm, rows along
// X at whole y, from x 0 to 10) where the outline only touches the row and
// turns back, and what the row must cut: the touched corner is no crossing,
// so the row neither drops out nor pairs its crossings wrongly.

#include "tests/toolpath/heightmap/RasterPasses.h"

#include <gtest/gtest.h>

#include <vector>

namespace heightmaptest {

struct TouchedCornerCase
{
    const char* name;
    glm::polygon boundary;
    float row;
    std::vector<glm::vec2> cuts; // along the row, as cutsAlongRow gives them
};

inline std::vector<TouchedCornerCase> touchedCornerCases()
{
    return {
        // The tip of a notch up from the bottom edge: the row runs on past it.
        {"notch tip inside",
         closedPolygon({{1, 0.5}, {4, 0.5}, {5, 3}, {6, 0.5}, {9, 0.5}, {9, 8.5}, {1, 8.5}}),
         3.0f,
         {{1, 9}}},
        // Three prongs, the outer two ending on row 8: only the middle one is
        // cut there, never the gaps from an outer tip to it.
        {"prong tips outside",
         closedPolygon({{1, 0.5},
                        {9, 0.5},
                        {9, 4.5},
                        {8, 8},
                        {6.5, 4.5},
                        {5, 9.5},
                        {3.5, 4.5},
                        {2, 8},
                        {1, 4.5}}),
         8.0f,
         {{4.55f, 5.45f}}},
    };
}

// The row's cuts against the expected ones, to a float's rounding of a
// crossing worked out in double.
inline void expectCuts(const std::vector<glm::vec2>& cuts, const std::vector<glm::vec2>& expected)
{
    ASSERT_EQ(cuts.size(), expected.size());
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        EXPECT_NEAR(cuts[k].x, expected[k].x, 1e-5f) << k;
        EXPECT_NEAR(cuts[k].y, expected[k].y, 1e-5f) << k;
    }
}

} // namespace heightmaptest
