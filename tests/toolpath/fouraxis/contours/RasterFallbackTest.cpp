#include "toolpath/fouraxis/contours/RasterFallback.h"
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace rasterShapes = brenwick::test::fouraxis;

// A directed ring of ringEdges edges plus spurs dangling from its first vertices.
std::vector<FourAxisContours::SliceEdge> ringWithSpurs(std::uint32_t ringEdges, std::uint32_t spurs,
                                                       std::size_t& vertexCount)
{
    std::vector<FourAxisContours::SliceEdge> edges;
    for (std::uint32_t i = 0; i < ringEdges; ++i)
        edges.emplace_back(i, (i + 1) % ringEdges);
    for (std::uint32_t s = 0; s < spurs; ++s)
        edges.emplace_back(s, ringEdges + s);
    vertexCount = ringEdges + spurs;
    return edges;
}

TEST(RasterFallback, DamageNeedsDanglingEnds)
{
    struct Case
    {
        std::uint32_t ring, spurs;
        bool damaged;
    };
    const Case cases[] = {
        {1000, 0, false}, // balanced, no dangling end
        {248, 1, true},   // one end in 249 edges
        {249, 1, true},   // 250 edges, but 2 of 250 vertices unbalanced
        {999, 1, false},  // 1000 edges, 2 of 1000 vertices unbalanced
        {5000, 4, true},  // four ends always
        {5000, 3, false},
    };
    for (const Case& c : cases) {
        std::size_t vertices = 0;
        const auto edges = ringWithSpurs(c.ring, c.spurs, vertices);
        EXPECT_EQ(FourAxisContours::SliceLayerDamaged(vertices, edges), c.damaged)
            << c.ring << " + " << c.spurs;
    }
}

bool isStaircase(const std::vector<glm::vec3>& contour)
{
    for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
        if (std::fabs(contour[i].y - contour[i + 1].y) > 1e-4f &&
            std::fabs(contour[i].z - contour[i + 1].z) > 1e-4f)
            return false;
    }
    return true;
}

double areaInYZ(const std::vector<glm::vec3>& contour)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < contour.size(); ++i)
        sum += double(contour[i].y) * contour[i + 1].z - double(contour[i + 1].y) * contour[i].z;
    return sum / 2.0;
}

TEST(RasterFallback, DamagedLayerBecomesAStaircaseOfItsOuterOutline)
{
    // The stepped shaft with one side triangle of its radius-15 section missing.
    const int facets = 180;
    rasterShapes::Triangles shaft =
        rasterShapes::shaftTriangles(rasterShapes::steppedShaftShape(facets));
    shaft.erase(shaft.begin() + 5 * facets + 10);
    const double area15 = Math::kPi * 15.0 * 15.0;

    const LayerContourMap robust =
        FourAxisContours::ExtractRobustOuterContours(shaft, {1, 0, 0}, 0.5f, 1e-5f, nullptr, true);
    const LayerContourMap plain =
        FourAxisContours::ExtractRobustOuterContours(shaft, {1, 0, 0}, 0.5f, 1e-5f, nullptr, false);
    // x = 20: the slab holds the step's ring (radius 10 to 15); the hole of
    // the ring is not outside, so only the outer staircase remains.
    ASSERT_EQ(robust.at(39).size(), 1u);
    EXPECT_TRUE(isStaircase(robust.at(39)[0]));
    EXPECT_NEAR(areaInYZ(robust.at(39)[0]) / area15, 1.0, 0.02);
    ASSERT_EQ(plain.at(39).size(), 1u);
    EXPECT_FALSE(isStaircase(plain.at(39)[0]));
    // x = 20.5: only side facets, which raster to nothing: the gap is bridged
    // by the normal repair as without robust mode.
    ASSERT_EQ(robust.at(40).size(), 1u);
    EXPECT_EQ(robust.at(40), plain.at(40));
    EXPECT_NEAR(areaInYZ(robust.at(40)[0]) / area15, 1.0, 0.02);
    // Undamaged layers are the same either way, as is a sound mesh.
    EXPECT_EQ(robust.at(10), plain.at(10));
    EXPECT_EQ(FourAxisContours::ExtractRobustOuterContours(rasterShapes::unitCube(), {0, 0, 1},
                                                           0.25f, 1e-5f, nullptr, true),
              FourAxisContours::ExtractRobustOuterContours(rasterShapes::unitCube(), {0, 0, 1},
                                                           0.25f, 1e-5f));
}

TEST(RasterFallback, NothingToRasterGivesNoLoops)
{
    // A triangle perpendicular to the layer, and one far outside the slab.
    const std::vector<std::array<glm::vec3, 3>> triangles{
        {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, 0, 9), glm::vec3(1, 0, 9), glm::vec3(0, 1, 9)}};
    EXPECT_TRUE(FourAxisContours::RasterFallbackLoops(0.5f, 0.5f, triangles).empty());
    // Two squares 0.5 apart merge into one outline after the closing.
    const std::vector<std::array<glm::vec3, 3>> squares{
        {glm::vec3(0, 0, 0.5f), glm::vec3(2, 0, 0.5f), glm::vec3(2, 2, 0.5f)},
        {glm::vec3(0, 0, 0.5f), glm::vec3(2, 2, 0.5f), glm::vec3(0, 2, 0.5f)},
        {glm::vec3(2.5f, 0, 0.5f), glm::vec3(4.5f, 0, 0.5f), glm::vec3(4.5f, 2, 0.5f)},
        {glm::vec3(2.5f, 0, 0.5f), glm::vec3(4.5f, 2, 0.5f), glm::vec3(2.5f, 2, 0.5f)}};
    EXPECT_EQ(FourAxisContours::RasterFallbackLoops(0.5f, 0.5f, squares).size(), 1u);
}

} // namespace
