// A 2D drill reaches the depth on its card whatever its step-down: the
// pecks go down in equal steps no longer than the step-down, the last one
// at the full depth, with each retract the card asks for between them. Over
// depths that the step-down divides, that it does not, that it exceeds,
// and tiny ones; generated through the facade on a drawn hole, exported
// and read back move by move.

#include "model/DefaultParamFiles.h"
#include "model/Depth.h"
#include "model/Drill2DPath.h"
#include "model/PathFactory.h"
#include "model/Tool.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/workspace/DefaultsWorkspace.h"
#include "tests/workspace/GCodeMoves.h"
#include "workspace/Interaction.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A depth on the card and the cutter's step-down, the retract between
// pecks (0 none, 1 to a fixed Z, 2 by a distance), and the pecks the drill
// makes.
struct PeckCase
{
    double depth;
    double stepDown;
    int retract;
    int pecks;
};

void PrintTo(const PeckCase& c, std::ostream* out)
{
    *out << "depth " << c.depth << " step-down " << c.stepDown << " retract " << c.retract;
}

class DrillPeckDepth : public shippeddefaults::DefaultsWorkspace<PeckCase>
{
protected:
    // The shipped 2D drill on a drawn hole, its depth, step-down and
    // retract set as the card sets them.
    std::unique_ptr<Paths> drill(const PeckCase& c)
    {
        const int type = static_cast<int>(PathType::Drill2D);
        std::unique_ptr<Paths> path =
            createPathForJson(QJsonObject{{QStringLiteral("type"), type}});
        if (!path || !path->loadJsonFile(DefaultParamFiles::fileNameForType(type)))
            return nullptr;
        path->setType(PathType::Drill2D);
        auto* op = dynamic_cast<Drill2DPath*>(path.get());
        if (!op || op->getTools().isEmpty() || !op->getDepth())
            return nullptr;
        op->getDepth()->setEndDepth(c.depth);
        op->getTools().first()->setStepDown(c.stepDown);
        op->setRetractPosition(static_cast<RetractPosition>(c.retract));
        op->setRetractZ(2.0);
        op->setRetractDistance(0.5);
        Mesh* hole = shippeddefaults::drawnOutline(shippeddefaults::drawnCircle(30, 20, 4.0f));
        if (!scene->addToCoordinate(hole))
            return nullptr;
        op->setSelectedMeshesUuid({hole->uuid});
        return path;
    }
};

TEST_P(DrillPeckDepth, TheLastPeckReachesTheDepth)
{
    const PeckCase& c = GetParam();
    std::unique_ptr<Paths> path = drill(c);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(facade().generate2DDrillPath(dynamic_cast<Drill2DPath*>(path.get())), 0);
    const std::string program = facade().exportPathsToGcode({path.get()}, false, false);
    const std::vector<specialroad::Position> moves = specialroad::readMoves(program);
    // A peck is a feed move deeper than any before it (the feed back down
    // to just above the last peck's depth is none); each goes deeper than
    // the last by no more than the step-down.
    double deepest = 0.0;
    int pecks = 0;
    for (const specialroad::Position& move : moves) {
        if (move.rapid || !(move.z < deepest - 1e-6))
            continue;
        ++pecks;
        EXPECT_LE(deepest - move.z, c.stepDown + 1e-3) << program;
        deepest = move.z;
    }
    EXPECT_NEAR(deepest, -c.depth, 1e-3) << program;
    EXPECT_EQ(pecks, c.pecks) << program;
}

const PeckCase kPecks[] = {
    {3.0, 3.0, 0, 1}, {3.0, 3.0, 1, 1},  {3.0, 3.0, 2, 1},   {3.0, 1.5, 0, 2},   {3.0, 1.5, 2, 2},
    {6.0, 2.0, 1, 3}, {3.0, 1.59, 0, 2}, {3.0, 1.59, 1, 2},  {10.0, 3.0, 2, 4},  {2.0, 5.0, 0, 1},
    {2.0, 5.0, 1, 1}, {0.05, 1.0, 0, 1}, {0.01, 0.01, 2, 1}, {0.03, 0.01, 2, 3},
};

INSTANTIATE_TEST_SUITE_P(DepthAndStep, DrillPeckDepth, ::testing::ValuesIn(kPecks));

} // namespace
