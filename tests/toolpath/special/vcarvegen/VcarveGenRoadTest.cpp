// The older V-carve generator from a selected outline to its toolpath
// meshes: a 40 x 30 rectangle under a moved work system, V-carved through
// the selection entry, then carved again and cleared through the entry
// without grouping.
#include "tests/toolpath/special/vcarvegen/VcarveTestScene.h"

#include "scene/AxisNodeMesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <map>

namespace {

using vcarvetest::insideBy;

// Per height, the smallest distance of a vertex inside the outline, read
// from a toolpath mesh's segments in the work system.
std::map<float, double> closestByHeight(const AxisGeometry& line)
{
    std::map<float, double> heights;
    for (const glm::vec3& p : line.position.data) {
        const double inside = insideBy(p, 0, 0, 40, 30);
        auto [it, fresh] = heights.emplace(p.z, inside);
        if (!fresh)
            it->second = std::min(it->second, inside);
    }
    return heights;
}

TEST(VcarveGenRoad, ASelectedOutlineIsVCarvedAndThenCleared)
{
    vcarvetest::VcarveScene s;
    // The work system sits at (100, 50): the outline drawn there is the
    // rectangle (0, 0)-(40, 30) in work coordinates.
    AxisNodeMesh* work = s.scene.getCoordinateById(s.coordinateId);
    ASSERT_NE(work, nullptr);
    work->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(100.0f, 50.0f, 0.0f)), true);
    Mesh* outline = s.select(specialtest::rectangleOutline(100, 50, 40, 30));
    outline->updateBoundingBox();

    VcarveGenerator generator(&s.scene);
    const VcarveParam v = vcarvetest::vBit();
    ASSERT_EQ(generator.ParseSelected(v), VcarveGenerator::kDone);
    ASSERT_EQ(generator.meshIds.size(), 1u);
    Mesh* carved = s.scene.getMeshById(generator.meshIds[0]);
    ASSERT_NE(carved, nullptr);
    EXPECT_EQ(carved->name, "gcode_polyline");
    EXPECT_EQ(carved->parent, static_cast<Mesh*>(work));
    // The bit reaches k at depth k: every vertex at -k lies at least k
    // inside, the outermost ring at k.
    const std::map<float, double> vLayers = closestByHeight(*s.output(generator, 0));
    ASSERT_EQ(vLayers.size(), 2u);
    for (const auto& [z, inside] : vLayers)
        EXPECT_NEAR(inside, -z, 0.01) << "height " << z;
    // Drawn under the moved system, the toolpath lies over the outline.
    const glm::AABB drawn = carved->getWorldBounds();
    EXPECT_NEAR(drawn.min.x, 101.0f, 0.02f);
    EXPECT_NEAR(drawn.min.y, 51.0f, 0.02f);

    // Carved again with one flat clearing cutter of radius 1.
    ClearParamF clear;
    clear.toolRadius = 1.0f;
    clear.stepDown = 1.0f;
    clear.endDepth = 2.0f;
    clear.clearStrategy = 0;
    clear.stepOver = 1.0;
    VcarveParam again = v;
    std::vector<ClearParamF> clears{clear};
    generator.HestCreate(again, clears);
    EXPECT_EQ(s.scene.getMeshById(carved->uuid), nullptr);
    ASSERT_EQ(generator.meshIds.size(), 2u);
    const std::map<float, double> carvedAgain = closestByHeight(*s.output(generator, 0));
    EXPECT_EQ(carvedAgain, vLayers);
    // The clearing rings at -k lie k + 1, k + 2, ... inside: the cutter's
    // radius beyond the V wall at that depth, and nowhere closer.
    const AxisGeometry* cleared = s.output(generator, 1);
    ASSERT_NE(cleared, nullptr);
    std::map<float, std::vector<double>> ringsByHeight;
    for (const glm::vec3& p : cleared->position.data)
        ringsByHeight[p.z].push_back(insideBy(p, 0, 0, 40, 30));
    ASSERT_EQ(ringsByHeight.size(), 2u);
    for (const auto& [z, insides] : ringsByHeight) {
        SCOPED_TRACE(z);
        const double k = -z;
        double closest = 1e9;
        bool secondRing = false;
        for (double inside : insides) {
            closest = std::min(closest, inside);
            secondRing = secondRing || std::abs(inside - (k + 2.0)) < 0.01;
        }
        EXPECT_NEAR(closest, k + 1.0, 0.01);
        EXPECT_TRUE(secondRing);
    }
}

} // namespace
