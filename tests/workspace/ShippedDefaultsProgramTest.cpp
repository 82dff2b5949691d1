// Operations made with nothing but the shipped defaults, on a fresh data
// folder: each kind is made as the operation list makes it (its class, its
// kind, the kind's default file), generated through the facade on a drawn
// outline of a 60 x 40 x 10 block and exported. Every rapid of the program,
// once the program has said a height, runs above the stock top (Z 0). The
// laser kinds are not among them: their head travels at its focus height.

#include "model/Chamfer2DPath.h"
#include "model/Contour2DPath.h"
#include "model/DefaultParamFiles.h"
#include "model/Drill2DPath.h"
#include "model/PathFactory.h"
#include "model/Pocket2DPath.h"
#include "model/TangentialCutPath.h"
#include "model/Thread2DPath.h"
#include "model/Tool.h"
#include "model/VToolPath.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/audit/ProgramAudit.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/support/ProgramRules.h"
#include "tests/workspace/DefaultsWorkspace.h"
#include "tests/workspace/GCodeMoves.h"
#include "workspace/Interaction.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The clearance height the shipped defaults give.
constexpr double kShippedClearance = 10.0;

using shippeddefaults::drawnCircle;
using shippeddefaults::drawnOutline;

// One kind: the outline it is made on and its generation call.
struct DefaultsCase
{
    PathType type;
    const char* name;
    bool circle; // a drawn hole instead of the drawn rectangle
    std::function<int(Interaction&, Paths&)> generate;
};

// gtest names a case by this, not by its bytes.
void PrintTo(const DefaultsCase& kind, std::ostream* out)
{
    *out << kind.name;
}

template <class Operation>
std::function<int(Interaction&, Paths&)> through(int (Interaction::*call)(Operation*))
{
    return [call](Interaction& facade, Paths& path) {
        return (facade.*call)(dynamic_cast<Operation*>(&path));
    };
}

template <class Operation>
std::function<int(Interaction&, Paths&)> through(int (Interaction::*call)(Operation*, bool))
{
    return [call](Interaction& facade, Paths& path) {
        return (facade.*call)(dynamic_cast<Operation*>(&path), false);
    };
}

const std::vector<DefaultsCase>& defaultsCases()
{
    static const std::vector<DefaultsCase> cases = {
        {PathType::Pocket2D, "2D pocket", false, through(&Interaction::generate2DPocketPath)},
        {PathType::Contour2D, "2D contour", false, through(&Interaction::generateContourPath)},
        {PathType::Drill2D, "2D drilling", true, through(&Interaction::generate2DDrillPath)},
        {PathType::Thread2D, "2D thread", true, through(&Interaction::generate2DThreadPath)},
        {PathType::Chamfer2D, "2D chamfer", false, through(&Interaction::generate2DChamferPath)},
        {PathType::VTool, "V-tool cut", false, through(&Interaction::generate2DVToolPath)},
        {PathType::TangentialCut, "tangential cut", false,
         through(&Interaction::generateTangentialCutPath)},
    };
    return cases;
}

class ShippedOperationDefaults : public shippeddefaults::DefaultsWorkspace<DefaultsCase>
{
protected:
    // The kind made as the operation list makes it, generated and exported.
    void makeProgram(const DefaultsCase& kind, std::string& program)
    {
        const int type = static_cast<int>(kind.type);
        std::unique_ptr<Paths> path =
            createPathForJson(QJsonObject{{QStringLiteral("type"), type}});
        ASSERT_NE(path, nullptr);
        path->setType(kind.type);
        ASSERT_TRUE(path->loadJsonFile(DefaultParamFiles::fileNameForType(type)));
        path->setType(kind.type);

        // The shipped thread is an M4: its hole is drawn at its tap-drill
        // size (3.3), since a thread that does not fit its hole is refused.
        const float radius = kind.type == PathType::Thread2D ? 1.65f : 4.0f;
        Mesh* outline = drawnOutline(
            kind.circle
                ? drawnCircle(30, 20, radius)
                : std::vector<glm::vec3>{{10, 10, 0}, {50, 10, 0}, {50, 30, 0}, {10, 30, 0}});
        ASSERT_NE(scene->addToCoordinate(outline), nullptr);
        path->setSelectedMeshesUuid({outline->uuid});
        // The knife's blade is not a library cutter: the user chooses it.
        if (path->getTools().isEmpty()) {
            auto* blade = new Tool();
            blade->setToolName("Knife blade");
            blade->setDiameter(2.0);
            path->appendTool(blade);
        }
        ASSERT_EQ(kind.generate(facade(), *path), 0);
        program = facade().exportPathsToGcode({path.get()}, false, false);
        ASSERT_FALSE(program.empty());
    }
};

TEST_P(ShippedOperationDefaults, EveryRapidRunsAboveTheStockTop)
{
    const DefaultsCase& kind = GetParam();
    std::string program;
    ASSERT_NO_FATAL_FAILURE(makeProgram(kind, program));
    // Before its first Z word the program has not said where the tool is.
    std::vector<brenwick::test::ProgramMoveLine> motionLines;
    for (brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(program))
        if (!move.arc())
            motionLines.push_back(std::move(move));
    const std::vector<specialroad::Position> moves = specialroad::readMoves(program);
    ASSERT_EQ(moves.size(), motionLines.size());
    bool heightKnown = false;
    int rapids = 0;
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        heightKnown = heightKnown || motionLines[i].word('Z');
        if (!moves[i].rapid || !heightKnown)
            continue;
        ++rapids;
        lowest = std::min(lowest, moves[i].z);
        EXPECT_GT(moves[i].z, 0.0) << kind.name << ": " << motionLines[i].text;
    }
    ASSERT_GT(rapids, 0) << program;
    std::cout << "[ lowest rapid ] " << kind.name << ": " << lowest << " mm above the stock top\n";
}

// The same programs read for the tool change: the lift to the clearance
// height before the first move across, and every height line once.
using ToolChangeRetractFirstOnRoads = ShippedOperationDefaults;

TEST_P(ToolChangeRetractFirstOnRoads, AndSingleRetractLines)
{
    const DefaultsCase& kind = GetParam();
    std::string program;
    ASSERT_NO_FATAL_FAILURE(makeProgram(kind, program));
    EXPECT_EQ(brenwick::test::travelBeforeLift(program, kShippedClearance), "") << program;
    EXPECT_EQ(brenwick::test::repeatedHeightLine(program), "") << program;
}

// The same programs: no lift after a move across anywhere in them.
using LiftBeforeEveryMove = ShippedOperationDefaults;

TEST_P(LiftBeforeEveryMove, OnTheShippedRoads)
{
    std::string program;
    ASSERT_NO_FATAL_FAILURE(makeProgram(GetParam(), program));
    EXPECT_EQ(brenwick::test::riseAfterTravel(program), "") << program;
}

// The header's time is the time of the moves as the machine runs them
// (counted by the audit, which shares no code with the writers): a drill's
// plunges at the plunge feed, not at the cutting feed, and every other
// kind alike.
using DrillPlungeTime = ShippedOperationDefaults;

TEST_P(DrillPlungeTime, TheHeaderTellsTheMovesTime)
{
    const DefaultsCase& kind = GetParam();
    std::string program;
    ASSERT_NO_FATAL_FAILURE(makeProgram(kind, program));
    const audit::ProgramRecord record = audit::readProgram(program);
    const double moves = audit::movesSeconds(record);
    ASSERT_GT(moves, 0.0) << program;
    std::cout << "[ header time ] " << kind.name << ": header " << record.headerSeconds
              << " s, moves " << moves << " s\n";
    EXPECT_NEAR(record.headerSeconds, moves, 0.005 * moves + 0.05) << kind.name;
}

std::string caseName(const ::testing::TestParamInfo<DefaultsCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EachKind, ShippedOperationDefaults, ::testing::ValuesIn(defaultsCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(EachKind, ToolChangeRetractFirstOnRoads,
                         ::testing::ValuesIn(defaultsCases()), caseName);
INSTANTIATE_TEST_SUITE_P(EachKind, LiftBeforeEveryMove, ::testing::ValuesIn(defaultsCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(EachKind, DrillPlungeTime, ::testing::ValuesIn(defaultsCases()), caseName);

} // namespace
