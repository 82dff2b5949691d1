// A two-sided board through the alignment pages to its drill jobs, on a
// headless application: the board's files imported and placed on a
// 100 x 80 x 1.6 stock whose Top coordinate sits at its top front-left
// corner, the alignment controller over the real Top and Bottom pages, the
// registration pins laid out on the Top page, the Bottom aligned on
// entering its page, and the Bottom holes (the drill file mapped to the
// Bottom by the user) and the pins drilled and exported.
//
// By hand: the outline spans x 10..50, y 10..40 in the files. Placed, the
// Bottom copy is mirrored about world x = 20 (the bottom layer placement), so
// its datum stands 40 mm right of the Top one: the automatic alignment
// moves it -40 mm in X. Then each Bottom hole lies over its Top pad, and
// the Bottom system (X reversed, origin at the stock's right edge) reads a
// Top-frame x as 100 - x: the holes at 20, 40 and 30 are drilled at 80, 60
// and 70. The pins lie 5 mm in from the stock's sides and front: Top-frame
// (5, 5) and (95, 5).

#include "tests/pcb/PcbAlignmentFixture.h"

#include "geometry/Aabb.h"
#include "model/Drill2DPath.h"
#include "model/Tool.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"
#include "workspace/commands/CommandManager.h"

#include <QImage>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Side = PCBExecutionSide;
using Plunges = std::vector<brenwick::test::ProgramMove>;

class PcbTwoSidedRoad : public PcbAlignmentFixture
{
protected:
    void SetUp() override
    {
        PcbAlignmentFixture::SetUp();
        CommandManager::instance()->clearHistory();
        ProjectInfo& p = project();
        p.emOriginPoint = 0;
        p.lstCoordinate.remove(0);
        delete top;
        top = PCBSourceService::ensureMachiningCoordinate(p, Side::Top, &pcbScene);
        ASSERT_NE(top, nullptr);
        scene()->activateCoordinate(top->getUuid());
        app.onOffscreenRequest = [this] { app.takeOffscreenRequest().done(QImage()); };
    }
    void TearDown() override
    {
        CommandManager::instance()->clearHistory();
        PcbAlignmentFixture::TearDown();
    }

    std::vector<std::string> holeUuids()
    {
        std::vector<std::string> holes;
        for (Mesh* group : meshesOf("board.drl", Side::Bottom))
            for (const Mesh* hole : group->children)
                holes.push_back(hole->uuid);
        return holes;
    }
    // A drill job over `meshes` in the given machining system, as exported.
    Plunges drill(Side side, const std::vector<std::string>& meshes)
    {
        Coordinates* system = project().lstCoordinate.value(side == Side::Bottom ? 1 : 0);
        EXPECT_NE(system, nullptr);
        project().emCurMachiningAngle = side == Side::Bottom ? 1 : 0;
        scene()->activateCoordinate(system->getUuid());
        Drill2DPath path;
        auto* tool = new Tool();
        tool->setToolName("Drill 0.8");
        tool->setToolType(1);
        tool->setDiameter(0.8);
        tool->setStepDown(0.5);
        path.appendTool(tool);
        path.setSelectedMeshesUuid(meshes);
        path.getDepth()->setStartDepth(0.0);
        path.getDepth()->setEndDepth(1.6);
        EXPECT_EQ(facade.generate2DDrillPath(&path), 0);
        facade.SetGcodeStringToPath(&path);
        const std::string job = facade.exportPathsToGcode({&path}, false, false);
        EXPECT_FALSE(job.empty());
        Plunges plunges;
        for (const brenwick::test::ProgramMove& move : brenwick::test::programMoves(job))
            if (move.code != 0 && move.z < 0.0)
                plunges.push_back(move);
        facade.deletePathMeshesFromPaths(&path);
        return plunges;
    }
    static void expectHoles(const Plunges& plunges,
                            const std::vector<std::pair<double, double>>& holes)
    {
        std::vector<bool> drilled(holes.size(), false);
        for (const auto& move : plunges) {
            bool onHole = false;
            for (std::size_t i = 0; i < holes.size(); ++i)
                if (std::fabs(move.x - holes[i].first) <= 0.01 &&
                    std::fabs(move.y - holes[i].second) <= 0.01)
                    onHole = drilled[i] = true;
            EXPECT_TRUE(onHole) << move.line;
        }
        for (std::size_t i = 0; i < holes.size(); ++i)
            EXPECT_TRUE(drilled[i]) << "X" << holes[i].first << " Y" << holes[i].second;
    }
    static glm::vec2 centreOf(Mesh* mesh)
    {
        const glm::vec3 c = mesh->getWorldBounds().getCenter();
        return {c.x, c.y};
    }

    EngineHeightsGuard heights;
};

} // namespace

TEST_F(PcbTwoSidedRoad, TheAlignedBoardDrillsItsHolesAndPinsWhereTheFilesPutThem)
{
    QStringList files;
    for (const char* name : {"board-top.gtl", "board-top.gts", "board-top.gto", "board-top.gtp",
                             "board-bottom.gbl", "board.drl", "board-outline.gko"})
        files << copyOf(name, name);
    ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
    // The user drills this board from the Bottom (a Shared drill file is
    // drilled from the Top).
    for (PCBSourceRecord& source : pcb().sources)
        if (source.layerType == PCBLayerType::Drill) {
            source.sourceSide = PCBSourceSide::Bottom;
            source.classificationSource = PCBClassificationSource::User;
        }
    QString error;
    ASSERT_TRUE(PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene, &error))
        << error.toStdString();
    PCBSourceService::refreshBoardMode(pcb());
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    makePages();

    // The Top page: the pins 5 mm in from the stock's sides and front.
    controller->handlePageChanged(0, Side::Top);
    const PCBRegistrationPinState& pins = pcb().registrationPins;
    ASSERT_EQ(pins.positions.size(), 2);
    EXPECT_NEAR(pins.positions[0].x, -45.0, 1e-9);
    EXPECT_NEAR(pins.positions[0].y, -35.0, 1e-9);
    EXPECT_NEAR(pins.positions[1].x, 45.0, 1e-9);
    EXPECT_EQ(registrationPinMeshLists().machiningUuids.size(), 2);

    // The Bottom page: the automatic alignment.
    std::vector<glm::vec2> holesBefore;
    for (const std::string& uuid : holeUuids())
        holesBefore.push_back(centreOf(scene()->getMeshById(uuid)));
    stack->setCurrentWidget(bottomPage);
    controller->handlePageChanged(1, Side::Bottom);
    EXPECT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::Aligned);
    EXPECT_EQ(pcb().bottomFace.alignmentMessage,
              "Aligned automatically using side-specific mapped PCB outlines: X -40.000 mm, Y "
              "0.000 mm (tolerance 0.050 mm).");
    EXPECT_EQ(bottomPage->findChild<QLabel*>("labelAutoAlignmentStatus")->text(),
              pcb().bottomFace.alignmentMessage);

    // Each Bottom hole, placed mirrored and then moved -40 mm, over its
    // Top pad: the file's hole position in the Top frame, whose origin is
    // the stock's front-left corner at world (-50, -40).
    const std::vector<std::string> holes = holeUuids();
    ASSERT_EQ(holes.size(), 3u);
    const std::pair<double, double> fileHoles[] = {{20, 15}, {40, 15}, {30, 35}};
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const glm::vec2 at = centreOf(scene()->getMeshById(holes[i]));
        EXPECT_NEAR(at.x, holesBefore[i].x - 40.0f, 0.01f) << i;
        EXPECT_NEAR(at.y, holesBefore[i].y, 0.01f) << i;
        bool overPad = false;
        for (const auto& hole : fileHoles)
            overPad = overPad || (std::fabs(at.x - (hole.first - 50.0)) <= 0.01 &&
                                  std::fabs(at.y - (hole.second - 40.0)) <= 0.01);
        EXPECT_TRUE(overPad) << "hole " << i << " at " << at.x << ", " << at.y;
        // And a pad of the Top copper is centred there.
        float nearest = 1e9f;
        for (Mesh* root : meshesOf("board-top.gtl", Side::Top))
            root->traverse([&](Mesh* node) {
                if (node->geometry)
                    nearest = std::min(nearest, glm::length(centreOf(node) - at));
            });
        EXPECT_LE(nearest, 0.01f) << "hole " << i;
    }

    // The drill jobs: the holes in the Bottom frame, the pins in the Top one.
    expectHoles(drill(Side::Bottom, holes), {{80, 15}, {60, 15}, {70, 35}});
    std::vector<std::string> pinMeshes;
    for (const QString& uuid : registrationPinMeshLists().machiningUuids)
        pinMeshes.push_back(uuid.toStdString());
    expectHoles(drill(Side::Top, pinMeshes), {{5, 5}, {95, 5}});
}
