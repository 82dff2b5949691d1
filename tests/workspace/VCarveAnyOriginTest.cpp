// A drawn square carved with a V-bit on a block whose work origin is set on
// its top, part way down or on its bottom: the carving starts at the
// block's top, wherever Z 0 is, and goes as deep below it as the square's
// width asks; no cut leaves the block.

#include "model/SafePosition.h"
#include "model/Tool.h"
#include "model/VToolPath.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/workspace/VCarveScene.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace vcarve_origin {

// The heights of a program's cutting moves (G1 with X or Y); a move
// without a Z word keeps the last.
struct Heights
{
    double lowestCut = std::numeric_limits<double>::infinity();
    double highestCut = -std::numeric_limits<double>::infinity();
    int cuts = 0;
};

Heights heightsOf(const std::string& text)
{
    Heights out;
    double z = std::numeric_limits<double>::quiet_NaN();
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(text)) {
        if (move.arc())
            continue;
        z = move.word('Z').value_or(z);
        const bool across = move.word('X') || move.word('Y');
        if (move.feed() && across) {
            ++out.cuts;
            out.lowestCut = std::min(out.lowestCut, z);
            out.highestCut = std::max(out.highestCut, z);
        }
    }
    return out;
}

class VCarveAnyOrigin : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        vcarvescene::prepare();
        scene = app.getScene();
        Interaction::getInstance()->changeGrid(100.0f, 100.0f, kHeight, true, true);
    }
    void TearDown() override { vcarvescene::finish(); }

    static constexpr float kHeight = 20.0f;
    Application app{800, 600};
    Scene* scene = nullptr;
};

TEST_P(VCarveAnyOrigin, TheCarvingStartsAtTheBlocksTop)
{
    // The work origin this far below the block's top.
    const double below = GetParam();
    const float top = app.getGridSize().max.z;
    const std::string work =
        scene->addCoordinate(glm::vec3(0.0f, 0.0f, top - float(below)), glm::vec3(0.0f, 1.0f, 0.0f),
                             glm::vec3(0.0f, 0.0f, 1.0f), "Work");
    scene->activateCoordinate(work);
    Mesh* square = vcarvescene::drawnOutline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    ASSERT_NE(scene->addToCoordinate(square), nullptr);

    VToolPath path;
    path.setType(PathType::VTool);
    auto* vbit = new Tool();
    vbit->setToolName("V-Bit 90");
    vbit->setToolType(2);
    vbit->setAngle(90.0);
    vbit->setTipDiameter(0.0);
    vbit->setDiameter(12.0);
    vbit->setFluteLength(12.0);
    vbit->setStepDown(10.0);
    vbit->setFeedrate(600);
    vbit->setPlungeFeedrate(300);
    path.appendTool(vbit);
    path.setSelectedMeshesUuid({square->uuid});
    path.getDepth()->setStartDepth(0.0);
    SafePosition safe;
    safe.setSafeZ(5.0);
    safe.setStartZ(5.0);
    path.setSafePosition(safe);

    ASSERT_EQ(Interaction::getInstance()->generate2DVToolPath(&path), 0);
    const Heights h =
        heightsOf(Interaction::getInstance()->exportPathsToGcode({&path}, false, false));
    ASSERT_GT(h.cuts, 0) << "nothing carved";
    // The block's top lies `below` above Z 0; a 90 degree bit carves the
    // 10 mm square 5 mm deep at its middle.
    EXPECT_NEAR(h.highestCut, below, 1e-3);
    EXPECT_NEAR(h.lowestCut, below - 5.0, 1e-3);
    EXPECT_GE(h.lowestCut, below - kHeight);
}

INSTANTIATE_TEST_SUITE_P(Origins, VCarveAnyOrigin, ::testing::Values(0.0, 7.5, 20.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return info.param == 0.0    ? std::string("OnTheTop")
                                    : info.param == 20.0 ? std::string("OnTheBottom")
                                                         : std::string("PartWayDown");
                         });

} // namespace vcarve_origin
