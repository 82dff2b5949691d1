// The copper analyses on a headless application, through the real import
// and placement: the board's outline (x 10..50, y 10..40 in the files,
// world (-40, -30)..(0, 0) on Top) around clearance-top.gtl, two 1.6 mm
// pads at (20, 20) and (21.85, 20). By hand: their edges stand 1.85 - 1.6
// = 0.25 apart, the gap's middle at file (20.925, 20), world (-29.075,
// -20); a 0.2 mm cutter passes through it, 0.3 and 0.4 do not. A copper
// pocket with that cutter, generated and exported, keeps its centre 0.1
// from the copper, inside the board, and runs between the pads.

#include "tests/pcb/PcbProjectFixture.h"

#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QImage>

namespace {

using Side = PCBExecutionSide;

class PcbIsolationRoad : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        PCBOutlineSelectionTables::reset();
        ProjectInfo& p = project();
        p.stStockInfo.length = 100.0;
        p.stStockInfo.width = 80.0;
        p.stStockInfo.height = 1.6;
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
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
        PCBOutlineSelectionTables::reset();
        PcbProjectFixture::TearDown();
    }
    void importAndPlace(const QList<const char*>& names)
    {
        QList<QString> paths;
        for (const char* name : names)
            paths.append(copyOf(name, name));
        QStringList messages;
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, paths, &messages))
            << messages.join('\n').toStdString();
        QString error;
        ASSERT_TRUE(
            PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene, &error))
            << error.toStdString();
    }

    EngineHeightsGuard heights;
};

// The job gives coordinates in hundredths: a point may move by half of one
// on each axis.
const double kExportRounding = 0.005 * std::sqrt(2.0);

// Whether the cut from `a` to `b` runs between the pads: some point of it
// within file x 20.85..21.0 and y 19.9..20.1.
bool throughTheGap(const brenwick::test::ProgramMove& a, const brenwick::test::ProgramMove& b)
{
    for (int k = 0; k <= 64; ++k) {
        const double x = a.x + (b.x - a.x) * k / 64.0;
        const double y = a.y + (b.y - a.y) * k / 64.0;
        if (x >= 20.85 && x <= 21.0 && std::abs(y - 20.0) <= 0.1)
            return true;
    }
    return false;
}

double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 d = b - a;
    const double length = d.x * d.x + d.y * d.y;
    const double t =
        length > 0.0 ? std::clamp(((p - a).x * d.x + (p - a).y * d.y) / length, 0.0, 1.0) : 0.0;
    const glm::dvec2 q = a + d * t - p;
    return std::hypot(q.x, q.y);
}

} // namespace

TEST_F(PcbIsolationRoad, TheGapBetweenTwoPadsChoosesTheCutter)
{
    importAndPlace({"board-outline.gko", "clearance-top.gtl"});
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::SingleTop);

    const PCBCopperClearanceAnalysis clearance =
        PCBToolpathGeneration::analyzeCopperClearance(scene(), project(), Side::Top, 1.0, 0.0);
    ASSERT_TRUE(clearance.ok) << clearance.error.toStdString();
    EXPECT_NEAR(clearance.minClearanceMm, 0.25, 0.001);
    EXPECT_NEAR(clearance.minClearanceLocation.x, -29.075, 0.01);
    EXPECT_NEAR(clearance.minClearanceLocation.y, -20.0, 0.01);
    EXPECT_EQ(clearance.copperContourCount, 2);

    const PCBCopperToolSuitability suitable = PCBToolpathGeneration::analyzeCopperToolSuitability(
        scene(), project(), Side::Top, {0.4, 0.3, 0.2}, 0.0, {});
    ASSERT_TRUE(suitable.ok) << suitable.error.toStdString();
    EXPECT_EQ(suitable.suitableIndex, 2);
}

TEST_F(PcbIsolationRoad, ACopperPocketWithTheChosenCutterIsolatesThePads)
{
    importAndPlace({"board-outline.gko", "clearance-top.gtl"});
    // The copper pocket as the generation builds it: the outline, then
    // the copper with the outline's loops taken out.
    QStringList ids = collectOutlineMeshIds(scene(), project(), Side::Top);
    ASSERT_FALSE(ids.isEmpty());
    const QStringList copper = collectCopperMeshIds(scene(), project(), Side::Top);
    ids.append(copper);
    std::vector<std::string> selected;
    for (const QString& id : ids)
        selected.push_back(id.toStdString());

    Pocket2DPath path;
    auto* tool = new Tool();
    tool->setToolName("Flat 0.2");
    tool->setToolType(1);
    tool->setDiameter(0.2);
    tool->setStepDown(0.05);
    path.appendTool(tool);
    path.setSelectedMeshesUuid(selected);
    path.setPocketStrategy(PocketStrategy(0));
    path.setDirection(Direction(2));
    path.getDepth()->setStartDepth(0.0);
    path.getDepth()->setEndDepth(0.05);
    ASSERT_EQ(facade.generate2DPocketPath(&path), 0);
    facade.SetGcodeStringToPath(&path);
    const std::string job = facade.exportPathsToGcode({&path}, false, false);
    ASSERT_FALSE(job.empty());

    // The copper's edges as drawn, in the Top frame, where the files' own
    // coordinates hold: pads about (20, 20) and (21.85, 20), the board
    // (10, 10)-(50, 40).
    AxisNodeMesh* axis = scene()->getCoordinateById(top->getUuid());
    axis->syncTransform();
    const glm::mat4 toTop = glm::inverse(axis->worldMatrix);
    std::vector<std::pair<glm::dvec2, glm::dvec2>> edges;
    for (const QString& id : copper) {
        Mesh* mesh = scene()->getMeshById(id.toStdString());
        ASSERT_NE(mesh, nullptr);
        PCBSourceService::syncMeshHierarchy(mesh);
        const std::vector<glm::vec3>& v = mesh->geometry->position.data;
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
            const glm::vec4 a = toTop * mesh->worldMatrix * glm::vec4(v[i], 1.0f);
            const glm::vec4 b = toTop * mesh->worldMatrix * glm::vec4(v[i + 1], 1.0f);
            edges.emplace_back(glm::dvec2(a.x, a.y), glm::dvec2(b.x, b.y));
        }
    }
    ASSERT_FALSE(edges.empty());
    int cuts = 0;
    bool throughGap = false;
    const brenwick::test::ProgramMove* last = nullptr;
    for (const brenwick::test::ProgramMove& move : brenwick::test::programMoves(job)) {
        if (move.code != 0 && move.z < 0.0) {
            ++cuts;
            double nearest = 1e9;
            for (const auto& [a, b] : edges)
                nearest = std::min(nearest, segmentDistance({move.x, move.y}, a, b));
            EXPECT_GE(nearest, 0.1 - 0.005 - kExportRounding) << move.line;
            for (double cx : {20.0, 21.85})
                EXPECT_GT(std::hypot(move.x - cx, move.y - 20.0), 0.8) << move.line;
            EXPECT_GE(move.x, 10.0 - 1e-6) << move.line;
            EXPECT_LE(move.x, 50.0 + 1e-6) << move.line;
            EXPECT_GE(move.y, 10.0 - 1e-6) << move.line;
            EXPECT_LE(move.y, 40.0 + 1e-6) << move.line;
            if (last && last->z < 0.0 && throughTheGap(*last, move))
                throughGap = true;
        }
        last = &move;
    }
    EXPECT_GT(cuts, 10);
    EXPECT_TRUE(throughGap);
    facade.deletePathMeshesFromPaths(&path);
}
