// A drawn square carved with a V-bit from the operation to G-code: the
// workspace's generation bridge plans it through the V-carve generator, the
// preview is read back as toolpaths, and the job export's cutting moves are
// read back from the text.

#include "model/SafePosition.h"
#include "model/Tool.h"
#include "model/VToolPath.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/workspace/GCodeMoves.h"
#include "tests/workspace/VCarveScene.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vcarve_road {

using specialroad::Position;
using specialroad::readMoves;

Mesh* drawnSquare(float side)
{
    return vcarvescene::drawnOutline({{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}});
}

class VCarveToGCode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vcarvescene::prepare();
        scene = app.getScene();
        // The work origin on the stock's top, where the carving starts.
        const std::string work =
            scene->addCoordinate(glm::vec3(0.0f, 0.0f, app.getGridSize().max.z),
                                 glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene->activateCoordinate(work);
    }
    void TearDown() override { vcarvescene::finish(); }

    Application app{800, 600};
    Scene* scene = nullptr;
};

TEST_F(VCarveToGCode, SquareCarvedAlongItsHalfDiagonals)
{
    Mesh* square = drawnSquare(10);
    ASSERT_NE(scene->addToCoordinate(square), nullptr);

    VToolPath path;
    path.setType(PathType::VTool);
    auto* vbit = new Tool();
    vbit->setToolName("V-Bit 60");
    vbit->setToolType(2);
    vbit->setAngle(90.0);
    // A sharp point: the cone alone meets the sides.
    vbit->setTipDiameter(0.0);
    vbit->setDiameter(6.0);
    // A flute that reaches the centre from the stock's top: the carving is
    // held by its shape alone.
    vbit->setFluteLength(12.0);
    vbit->setStepDown(10.0);
    vbit->setFeedrate(600);
    vbit->setPlungeFeedrate(300);
    path.appendTool(vbit);
    path.setSelectedMeshesUuid({square->uuid});
    path.getDepth()->setStartDepth(0.0);
    SafePosition safe;
    safe.setSafeZ(15.0);
    safe.setStartZ(15.0);
    path.setSafePosition(safe);

    ASSERT_EQ(Interaction::getInstance()->generate2DVToolPath(&path), 0);
    const auto map = path.getMapGcodeMeshesUuid();
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map.count(0), 1u);
    ASSERT_EQ(map.at(0).size(), 1u);
    Mesh* preview = scene->getMeshById(map.at(0)[0]);
    ASSERT_NE(preview, nullptr);
    const auto* line = dynamic_cast<GCodeGeometry*>(preview->geometry.get());
    ASSERT_NE(line, nullptr);

    // Every cutting move lies on one half-diagonal (told apart by the
    // quadrant round the centre), sinking to its distance from the sides;
    // each half-diagonal runs from its corner at the top to the centre.
    const auto& points = line->position.data;
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(line->vertexCodes.at(0), 0);
    std::map<int, std::pair<bool, bool>> halfDiagonals; // corner reached, centre reached
    for (size_t k = 0; k + 1 < points.size(); k += 2) {
        if (line->vertexCodes.at(k) != 0)
            continue;
        const glm::vec3 mid = 0.5f * (points[k] + points[k + 1]);
        EXPECT_NEAR(std::abs(mid.x - 5), std::abs(mid.y - 5), 1e-3);
        auto& reached = halfDiagonals[(mid.x > 5 ? 1 : 0) + (mid.y > 5 ? 2 : 0)];
        for (const glm::vec3& v : {points[k], points[k + 1]}) {
            const float side = std::min({v.x, v.y, 10 - v.x, 10 - v.y});
            EXPECT_NEAR(v.z, -side, 1e-3) << v.x << "," << v.y;
            reached.first |= std::abs(side) < 1e-4f && std::abs(v.z) < 1e-4f;
            reached.second |= glm::length(v - glm::vec3(5, 5, -5)) < 1e-4f;
        }
    }
    ASSERT_EQ(halfDiagonals.size(), 4u);
    for (const auto& [quadrant, reached] : halfDiagonals) {
        EXPECT_TRUE(reached.first) << quadrant;
        EXPECT_TRUE(reached.second) << quadrant;
    }

    const std::string text = Interaction::getInstance()->exportPathsToGcode({&path}, false, false);
    ASSERT_FALSE(text.empty());
    Position deepest;
    deepest.z = 1e9;
    size_t cuts = 0;
    for (const Position& m : readMoves(text)) {
        if (m.rapid || m.z > 1e-9)
            continue;
        ++cuts;
        EXPECT_GE(m.x, -1e-3);
        EXPECT_LE(m.x, 10 + 1e-3);
        EXPECT_GE(m.y, -1e-3);
        EXPECT_LE(m.y, 10 + 1e-3);
        if (m.z < deepest.z)
            deepest = m;
    }
    ASSERT_GT(cuts, 0u);
    EXPECT_NEAR(deepest.x, 5, 1e-3);
    EXPECT_NEAR(deepest.y, 5, 1e-3);
    EXPECT_NEAR(deepest.z, -5, 1e-3);
}

} // namespace vcarve_road
