// Toolpath polylines: the arrays of a generated path, copies with their
// side data, travel moves over the safe height and the split of moves at
// the holding-tab (support) box.
#include "scene/GCodeGeometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using Points = std::vector<glm::vec3>;
using Hits = std::vector<glm::vec4>;
const glm::vec3 kBlue(0, 0, 1);
const glm::vec3 kRed(1, 0, 0);

} // namespace

// Four points make two separate moves, 0-1 and 2-3. Drawn as a line list, nothing joins points 1
// and 2, so a connected path has to repeat the shared point.
TEST(GCodeGeometry, PathArraysPairPointsIntoMoves)
{
    const Points p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    GCodeGeometry path(p, kBlue);
    EXPECT_EQ(path.drawMode, Geometry::kLines);
    EXPECT_EQ(path.position.data, p);
    // The parentheses keep the preprocessor from splitting the braced list at its commas into
    // extra macro arguments.
    EXPECT_EQ(path.indices.data, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(path.color.data, Points(4, kBlue));
    EXPECT_EQ(path.normal.data, Points(4, glm::vec3(0, 1, 0)));
    EXPECT_TRUE(path.color.enabled && path.uv.enabled && path.indices.enabled);

    GCodeGeometry coloured(p, Points{kRed, kBlue, kBlue, kRed});
    EXPECT_EQ(coloured.color.data[3], kRed);

    // Neither list may be empty: no points throws, and so does an empty colour list beside four
    // points.
    EXPECT_THROW(GCodeGeometry(Points{}, kBlue), std::out_of_range);
    EXPECT_THROW(GCodeGeometry(p, Points{}), std::out_of_range);
}

TEST(GCodeGeometry, CloneKeepsSideDataAndRotarySettings)
{
    GCodeGeometry path({{0, 0, 0}, {1, 0, 0}}, kBlue);
    path.vertexCodes = {3, 4};
    path.vertexValues = {0.5, 0.25};
    path.vertexFlags = {1, 0};
    path.vertexVectors = {{1, 0, 0}, {0, 1, 0}};
    path.rotary.rotaryAngle = 45.0;
    path.rotary.valueA = 7;
    path.rotary.flagA = true;
    path.supportHits = {{1, 2, 3, -1}};
    std::unique_ptr<Geometry> copy(path.clone());
    // The side data can only be reached through the derived type, so the cast is checked before
    // any field is compared.
    auto* g = dynamic_cast<GCodeGeometry*>(copy.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->vertexCodes, path.vertexCodes);
    EXPECT_EQ(g->vertexValues, path.vertexValues);
    EXPECT_EQ(g->vertexFlags, path.vertexFlags);
    EXPECT_EQ(g->vertexVectors, path.vertexVectors);
    EXPECT_EQ(g->rotary.rotaryAngle, 45.0);
    EXPECT_EQ(g->rotary.valueA, 7);
    EXPECT_TRUE(g->rotary.flagA);
    EXPECT_EQ(g->supportHits, path.supportHits);
    EXPECT_EQ(g->position.data, path.position.data);
}

// Height is the y coordinate, and a default path travels at y = 1. A move from y 5 to y 5
// therefore becomes three: to y 1, across, and back to y 5, each with its own two points.
TEST(GCodeGeometry, TravelMovesRunAtTheSafeHeight)
{
    GCodeGeometry path;
    path.addMovementSeg({0, 5, 0}, {10, 5, 0}, kRed);
    EXPECT_EQ(path.position.data,
              (Points{{0, 5, 0}, {0, 1, 0}, {0, 1, 0}, {10, 1, 0}, {10, 1, 0}, {10, 5, 0}}));
    EXPECT_EQ(path.indices.data, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(path.color.data, Points(6, kRed));

    // Appending continues the numbering; points at the safe height need no
    // rise or descent.
    path.addMovementSeg({0, 1, 0}, {10, 1, 0}, kBlue);
    // Six points from the first move plus two from this one. A wrong count ends the test here,
    // because the next lines index elements 6 and 7.
    ASSERT_EQ(path.position.data.size(), 8u);
    EXPECT_EQ(path.position.data[6], glm::vec3(0, 1, 0));
    EXPECT_EQ(path.position.data[7], glm::vec3(10, 1, 0));
    EXPECT_EQ(path.indices.data.back(), 7u);

    // An unpaired last point is ignored.
    path.addNewSeg({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, kBlue, true);
    EXPECT_EQ(path.position.data.size(), 10u);
    // The y of 5 still comes from the first travel move and the z of 1 from the kept point {1, 1,
    // 1}; had {2, 2, 2} been stored, z would be 2.
    EXPECT_EQ(path.bounds.max, glm::vec3(10, 5, 1));
}

TEST(GCodeGeometry, SupportSplitOfAToolpath)
{
    // The numbers rest on the default box, which a move along the x axis crosses at x -5 and 5. In
    // hits, w is 1 for an ordinary point and -1 for an end inside the box. The segment lists moves
    // as point pairs, so four hits give three moves and six points.
    struct Case
    {
        const char* what;
        glm::vec3 a, b;
        bool enters;
        Hits hits;
        Points segment;
    };
    const Case cases[] = {
        {"through the box",
         {-20, 0, 0},
         {20, 0, 0},
         true,
         {{-20, 0, 0, 1}, {-5, 0, 0, 1}, {5, 0, 0, 1}, {20, 0, 0, 1}},
         {{-20, 0, 0}, {-5, 0, 0}, {-5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {20, 0, 0}}},
        {"ends inside: the end is lifted, the path does not run past it",
         {-20, 0, 0},
         {0, 0, 0},
         true,
         {{-20, 0, 0, 1}, {-5, 0, 0, 1}, {0, 0, 0, -1}},
         {{-20, 0, 0}, {-5, 0, 0}, {-5, 0, 0}, {0, 10, 0}}},
        {"starts inside", {0, 0, 0}, {20, 0, 0}, false, {}, {{0, 0, 0}, {20, 0, 0}}},
        {"stops before the box", {-20, 0, 0}, {-10, 0, 0}, false, {}, {{-20, 0, 0}, {-10, 0, 0}}},
        {"passes beside", {-20, 8, 0}, {20, 8, 0}, false, {}, {{-20, 8, 0}, {20, 8, 0}}},
        {"zero length", {-20, 0, 0}, {-20, 0, 0}, false, {}, {{-20, 0, 0}, {-20, 0, 0}}},
    };
    // A fresh path for each case keeps the hits of one out of the next.
    for (const Case& c : cases) {
        GCodeGeometry path;
        path.supportEnabled = true;
        EXPECT_EQ(path.intersectWithSupport(c.a, c.b), c.enters) << c.what;
        EXPECT_EQ(path.supportHits, c.hits) << c.what;
        EXPECT_EQ(path.getValidSeg(c.a, c.b), c.segment) << c.what;
    }

    // Splitting is off by default: the move that gave three pieces above comes back whole.
    GCodeGeometry off;
    EXPECT_EQ(off.getValidSeg({-20, 0, 0}, {20, 0, 0}), (Points{{-20, 0, 0}, {20, 0, 0}}));

    // Built through addNewSeg, a move through the box becomes three moves.
    GCodeGeometry path;
    path.supportEnabled = true;
    path.addNewSeg({{-20, 0, 0}, {20, 0, 0}}, kBlue, false);
    EXPECT_EQ(path.position.data.size(), 6u);
}
