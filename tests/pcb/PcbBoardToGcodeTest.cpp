// The two-sided board from its files to the G-code of both machining
// sides, on a headless application: imported, placed and aligned on a
// 100 x 80 x 1.6 stock, its processes enabled with the recommended
// cutters, the generation hooks run in the Design page's order with each
// operation computed as the page computes it, and each side's operations
// exported.
//
// By hand (see the two-sided road): the Top frame reads the files' own
// coordinates; the Bottom frame reads a file x as 100 - x. The holes at
// file (20, 15), (40, 15) and (30, 35) are drilled from Bottom at X80 Y15,
// X60 Y15 and X70 Y35, the outline (10, 10)-(50, 40) is cut there as
// (50, 10)-(90, 40), and the pins stand at Top-frame (5, 5) and (95, 5).

#include "tests/pcb/PcbAlignmentFixture.h"

#include "commands/CommandManager.h"
#include "model/Contour2DPath.h"
#include "model/Tool.h"
#include "pcb/services/toolpath/PCBDrillGroupDetection.h"
#include "pcb/services/toolpath/PCBDrillToolAssignmentService.h"
#include "pcb/services/toolpath/PCBLaserStrategy.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "tests/pcb/PcbCutterLibrary.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"
#include "ui/design/OperationCalculation.h"

#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The job gives coordinates in hundredths: a point may move by half of one
// on each axis.
const double kExportRounding = 0.005 * std::sqrt(2.0);

using Side = PCBExecutionSide;
using Layer = PCBLayerType;
using Moves = std::vector<brenwick::test::ProgramMove>;
using pcbtest::PcbCutterLibrary;

class PcbBoardToGcode : public PcbAlignmentFixture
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
        top = PCBSourceService::ensureMachiningCoordinate(p, Side::Top, &facade);
        ASSERT_NE(top, nullptr);
        scene()->activateCoordinate(top->getUuid());
        app.onOffscreenRequest = [this] { app.takeOffscreenRequest().done(QImage()); };
        library = std::make_unique<PcbCutterLibrary>();
        PcbCutterLibrary::useForStock(p);
    }
    void TearDown() override
    {
        CommandManager::instance()->clearHistory();
        library.reset();
        PcbAlignmentFixture::TearDown();
    }

    PCBLayerStrategyInfo& process(Layer type, Side side, const char* file)
    {
        PCBLayerStrategyInfo info;
        info.strategyId = QStringLiteral("p%1").arg(pcb().layerStrategies.size());
        info.layerType = type;
        info.executionSide = side;
        info.machiningEnabled = true;
        if (file)
            info.sourceIds = QStringList{sourceNamed(file)->sourceId};
        pcb().layerStrategies.append(info);
        return pcb().layerStrategies.last();
    }
    struct Move : brenwick::test::ProgramMove
    {
        int tool = 0; // the tool number in force
    };
    // The job of `paths` in the coordinate `index`, each move with the tool
    // number the job had called for it.
    std::vector<Move> jobOf(const QList<Paths*>& paths, int index)
    {
        Coordinates* system = project().lstCoordinate.value(index);
        EXPECT_NE(system, nullptr);
        project().emCurMachiningAngle = index;
        scene()->activateCoordinate(system->getUuid());
        for (Paths* path : paths)
            facade.SetGcodeStringToPath(path);
        const std::string job = facade.exportPathsToGcode(paths, false, false);
        EXPECT_FALSE(job.empty());
        const std::vector<brenwick::test::ProgramMove> moves = brenwick::test::programMoves(job);
        std::vector<Move> out;
        const QRegularExpression toolWord("(^|\\s)T(\\d+)");
        int tool = 0;
        std::size_t next = 0;
        for (const QString& line : QString::fromStdString(job).split('\n')) {
            const QRegularExpressionMatch m = toolWord.match(line);
            if (m.hasMatch())
                tool = m.captured(2).toInt();
            if (next < moves.size() && line.trimmed().toStdString() == moves[next].line) {
                Move move;
                static_cast<brenwick::test::ProgramMove&>(move) = moves[next++];
                move.tool = tool;
                out.push_back(move);
            }
        }
        EXPECT_EQ(next, moves.size());
        return out;
    }
    std::vector<Move> jobOf(Paths* path, int index) { return jobOf(QList<Paths*>{path}, index); }

    // The edges of a source's copper in the Top frame.
    std::vector<std::pair<glm::dvec2, glm::dvec2>> copperEdges(const char* file)
    {
        AxisNodeMesh* axis = scene()->getCoordinateById(top->getUuid());
        axis->syncTransform();
        const glm::mat4 toTop = glm::inverse(axis->worldMatrix);
        std::vector<std::pair<glm::dvec2, glm::dvec2>> edges;
        for (Mesh* root : meshesOf(file, Side::Top))
            root->traverse([&](Mesh* mesh) {
                if (!mesh->geometry)
                    return;
                PCBSourceService::syncMeshHierarchy(mesh);
                const std::vector<glm::vec3>& v = mesh->geometry->position.data;
                for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
                    const glm::vec4 a = toTop * mesh->worldMatrix * glm::vec4(v[i], 1.0f);
                    const glm::vec4 b = toTop * mesh->worldMatrix * glm::vec4(v[i + 1], 1.0f);
                    edges.emplace_back(glm::dvec2(a.x, a.y), glm::dvec2(b.x, b.y));
                }
            });
        return edges;
    }
    static double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
    {
        const glm::dvec2 d = b - a;
        const double length = d.x * d.x + d.y * d.y;
        const double t =
            length > 0.0 ? std::clamp(((p - a).x * d.x + (p - a).y * d.y) / length, 0.0, 1.0) : 0.0;
        const glm::dvec2 q = a + d * t - p;
        return std::hypot(q.x, q.y);
    }
    static double deepest(const std::vector<Move>& moves)
    {
        double z = 0.0;
        for (const Move& move : moves)
            z = std::min(z, move.z);
        return z;
    }
    // Every plunge at one of `holes` (within 0.01), each hole plunged.
    static void expectPlungesAt(const std::vector<Move>& moves,
                                const std::vector<std::pair<double, double>>& holes)
    {
        std::vector<bool> hit(holes.size(), false);
        for (const Move& move : moves) {
            if (move.code == 0 || move.z >= 0.0)
                continue;
            bool onHole = false;
            for (std::size_t i = 0; i < holes.size(); ++i)
                if (std::fabs(move.x - holes[i].first) <= 0.01 &&
                    std::fabs(move.y - holes[i].second) <= 0.01)
                    onHole = hit[i] = true;
            EXPECT_TRUE(onHole) << move.line;
        }
        for (std::size_t i = 0; i < holes.size(); ++i)
            EXPECT_TRUE(hit[i]) << "X" << holes[i].first << " Y" << holes[i].second;
    }

    EngineHeightsGuard heights;
    std::unique_ptr<PcbCutterLibrary> library;
};

} // namespace

TEST_F(PcbBoardToGcode, TheBoardBecomesTheJobsOfBothSides)
{
    QStringList files;
    for (const char* name : {"board-top.gtl", "board-top.gts", "board-top.gto", "board-top.gtp",
                             "board-bottom.gbl", "board.drl", "board-outline.gko"})
        files << copyOf(name, name);
    ASSERT_TRUE(PCBSourceService::importFiles(&facade, files, nullptr));
    QString error;
    ASSERT_TRUE(PCBSourceService::reconcileCoordinatePlacement(&facade, &error))
        << error.toStdString();
    PCBSourceService::refreshBoardMode(pcb());
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    makePages();
    controller->handlePageChanged(0, Side::Top);
    ASSERT_EQ(pcb().registrationPins.positions.size(), 2);
    stack->setCurrentWidget(bottomPage);
    controller->handlePageChanged(1, Side::Bottom);
    ASSERT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::Aligned);

    // The processes as the strategy pages set them.
    for (Side side : {Side::Top, Side::Bottom}) {
        const PCBCopperToolRecommendation copper =
            PCBToolRecommendationService::recommendCopperTools(project(), side, {});
        ASSERT_TRUE(copper.ok) << copper.error.toStdString();
        ASSERT_EQ(copper.toolIds,
                  (QStringList{PcbCutterLibrary::cornId(1.0), PcbCutterLibrary::vBitId()}));
        process(Layer::Copper, side, side == Side::Top ? "board-top.gtl" : "board-bottom.gbl")
            .parameters["copperToolIds"] = QJsonArray::fromStringList(copper.toolIds);
    }
    PCBLaserStrategy::ensureDefaults(process(Layer::Silkscreen, Side::Top, "board-top.gto"));
    process(Layer::Soldermask, Side::Top, "board-top.gts").toolId =
        PCBToolRecommendationService::recommendToolId(PCBToolRole::SoldermaskRemoval, 0.0);
    process(Layer::Drill, Side::Top, nullptr);
    process(Layer::Drill, Side::Bottom, "board.drl");
    process(Layer::Outline, Side::Bottom, "board-outline.gko").toolId =
        PCBToolRecommendationService::recommendToolId(PCBToolRole::OutlineCutting, 0.0);
    for (Side side : {Side::Top, Side::Bottom})
        PCBDrillToolAssignmentService::rebuild(project(), side, detectDrillGroups(project(), side));

    // The Design page's run.
    PCBToolpathGeneration generation;
    ASSERT_TRUE(generation.canGenerate(&error, nullptr, nullptr)) << error.toStdString();
    ASSERT_TRUE(generation.prepare(&facade, &error)) << error.toStdString();
    QList<Paths*> paths = generation.createPaths(&error);
    ASSERT_FALSE(paths.isEmpty()) << error.toStdString();
    for (Paths* path : paths) {
        ASSERT_TRUE(generation.activateForPath(path, &facade, &error)) << error.toStdString();
        ASSERT_EQ(OperationCalculation(nullptr, &facade).calculate(path), 0)
            << path->getPathName().toStdString();
    }
    for (Paths* path : paths)
        path->setPathState(PathState(1));
    ASSERT_TRUE(generation.commitPaths(paths, &facade, &error)) << error.toStdString();

    // Each side's job as a whole, then each operation's.
    EXPECT_GT(jobOf(top->getPath(), 0).size(), 100u);
    Coordinates* bottom = project().lstCoordinate.value(1);
    ASSERT_NE(bottom, nullptr);
    EXPECT_GT(jobOf(bottom->getPath(), 1).size(), 100u);
    QStringList topNames;
    for (const Paths* path : top->getPath())
        topNames << path->getPathName().section(']', -1).trimmed();
    EXPECT_EQ(topNames, (QStringList{"STEP1_Copper", "STEP2_Silkscreen", "STEP3_Solder Mask",
                                     "STEP3_Dowel Pins"}));
    QStringList bottomNames;
    for (const Paths* path : bottom->getPath())
        bottomNames << path->getPathName().section(']', -1).trimmed();
    EXPECT_EQ(bottomNames, (QStringList{"STEP4_Copper", "STEP4_Hole Pocket 0.6 mm",
                                        "STEP4_Drill 1 mm", "STEP4_Outline"}));
    ASSERT_EQ(top->getPath().size(), 4);
    ASSERT_EQ(bottom->getPath().size(), 4);

    // Top copper: 0.05 deep, no cut nearer the copper than its tool's
    // half-width.
    Paths* copper = top->getPath()[0];
    EXPECT_DOUBLE_EQ(copper->getDepth()->getEndDepth(), 0.05);
    QHash<int, double> halfWidth;
    for (const Tool* tool : copper->getTools())
        halfWidth.insert(
            tool->getToolNumber(),
            0.5 * (tool->getToolType() == 3 ? tool->getTipDiameter() : tool->getDiameter()));
    const auto edges = copperEdges("board-top.gtl");
    ASSERT_FALSE(edges.empty());
    int copperCuts = 0;
    for (const Move& move : jobOf(copper, 0)) {
        if (move.code == 0 || move.z >= 0.0)
            continue;
        ++copperCuts;
        EXPECT_GE(move.z, -0.05 - 1e-6) << move.line;
        ASSERT_TRUE(halfWidth.contains(move.tool)) << move.line;
        double nearest = 1e9;
        for (const auto& [a, b] : edges)
            nearest = std::min(nearest, segmentDistance({move.x, move.y}, a, b));
        EXPECT_GE(nearest, halfWidth.value(move.tool) - kExportRounding - 0.005) << move.line;
    }
    EXPECT_GT(copperCuts, 10);

    EXPECT_EQ(top->getPath()[1]->getType(), PathType::LaserVector);
    EXPECT_FALSE(jobOf(top->getPath()[1], 0).empty());
    EXPECT_DOUBLE_EQ(top->getPath()[2]->getDepth()->getEndDepth(), 0.2);
    EXPECT_NEAR(deepest(jobOf(top->getPath()[2], 0)), -0.2, 1e-6);

    const std::vector<Move> pins = jobOf(top->getPath()[3], 0);
    expectPlungesAt(pins, {{5, 5}, {95, 5}});
    EXPECT_NEAR(deepest(pins), -8.0, 1e-6);

    // Bottom: the 0.8 mm holes pocketed by the 0.6 mm corn bit on circles
    // of 0.1 about their centres, the 1 mm hole drilled, and the outline
    // cut 0.5 outside the board with four tabs, all through the stock.
    const std::vector<Move> pockets = jobOf(bottom->getPath()[1], 1);
    int onCircle = 0;
    for (const Move& move : pockets) {
        if (move.code == 0 || move.z >= 0.0 || !move.movesPlane)
            continue;
        const double r = std::min(std::hypot(move.x - 80.0, move.y - 15.0),
                                  std::hypot(move.x - 60.0, move.y - 15.0));
        EXPECT_NEAR(r, 0.1, 0.01) << move.line;
        ++onCircle;
    }
    EXPECT_GT(onCircle, 8);
    EXPECT_NEAR(deepest(pockets), -1.6, 1e-6);

    const std::vector<Move> drilled = jobOf(bottom->getPath()[2], 1);
    expectPlungesAt(drilled, {{70, 35}});
    EXPECT_NEAR(deepest(drilled), -1.6, 1e-6);

    auto* outline = dynamic_cast<Contour2DPath*>(bottom->getPath()[3]);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getSupportList().size(), 4);
    const std::vector<Move> cut = jobOf(outline, 1);
    int around = 0;
    for (const Move& move : cut) {
        if (move.code == 0 || move.z >= 0.0 || !move.movesPlane)
            continue;
        const double dx = std::max({50.0 - move.x, 0.0, move.x - 90.0});
        const double dy = std::max({10.0 - move.y, 0.0, move.y - 40.0});
        EXPECT_NEAR(std::hypot(dx, dy), 0.5, 0.01) << move.line;
        ++around;
    }
    EXPECT_GT(around, 8);
    EXPECT_NEAR(deepest(cut), -1.6, 1e-6);
}
