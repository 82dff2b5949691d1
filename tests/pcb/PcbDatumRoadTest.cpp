// The board's datums and outline on a headless application, through the
// real import, placement, outline and toolpath code.
//
// Datums: the board's files imported into a PCB project on a 100 x 80 x 1.6
// stock and placed. The outline (x 10..50, y 10..40 in the files) stands in
// world XY at (-40, -30)..(0, 0) on Top and its mirrored Bottom copy at
// (0, -30)..(40, 0). By hand: the two 40 x 30 boxes differ by 0, and 2 % of
// 40 allows 0.8; the Bottom is moved by the Top centre (-20, -15) less the
// copy's (20, -15), that is (-40, 0).
//
// Band: band-outline.gko draws the edge (10, 10)-(50, 40) and a second line
// 1 mm outside it with corners of radius 1. Its centreline is that edge
// pushed out by 0.5: the rectangle (9.5, 9.5)-(50.5, 40.5) whose corners
// are arcs of radius 0.5 about the edge's corners, so every point of it
// lies 0.5 from the edge. A contour on the line over that centreline cuts
// along it and nowhere else.

#include "tests/pcb/PcbProjectFixture.h"

#include "geometry/Aabb.h"
#include "model/Contour2DPath.h"
#include "model/Tool.h"
#include "pcb/services/outline/PCBAlignmentService.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"

#include <QImage>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Side = PCBExecutionSide;

const char* const kBoardFiles[] = {"board-top.gtl",    "board-top.gts",    "board-top.gto",
                                   "board-top.gtp",    "board-bottom.gbl", "board.drl",
                                   "board-outline.gko"};

// How far (x, y) lies outside the edge (10, 10)-(50, 40); 0 inside it.
double outsideEdge(double x, double y)
{
    const double dx = std::max({10.0 - x, 0.0, x - 50.0});
    const double dy = std::max({10.0 - y, 0.0, y - 40.0});
    return std::hypot(dx, dy);
}

class PcbDatumRoad : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        ProjectInfo& p = project();
        p.stStockInfo.length = 100.0;
        p.stStockInfo.width = 80.0;
        p.stStockInfo.height = 1.6;
        p.emOriginPoint = 0;
        // The Top machining coordinate the PCB wizard starts from.
        p.lstCoordinate.remove(0);
        delete top;
        top = PCBSourceService::ensureMachiningCoordinate(p, Side::Top, &pcbScene);
        ASSERT_NE(top, nullptr);
        scene()->activateCoordinate(top->getUuid());
        // No view draws the job's thumbnail: the export goes on without one.
        app.onOffscreenRequest = [this] { app.takeOffscreenRequest().done(QImage()); };
    }
    void TearDown() override
    {
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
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
    PCBSourceRecord* source(const char* name)
    {
        for (PCBSourceRecord& s : pcb().sources)
            if (s.originalFileName == name)
                return &s;
        return nullptr;
    }
    // The Top system's frame: world points as its work offsets read them.
    glm::mat4 worldToTop()
    {
        AxisNodeMesh* node = scene()->getCoordinateById(top->getUuid());
        node->syncTransform();
        return glm::inverse(node->worldMatrix);
    }

    EngineHeightsGuard heights;
};

} // namespace

TEST_F(PcbDatumRoad, TheOutlineDatumsOfBothSidesAlignTheBoard)
{
    importAndPlace({std::begin(kBoardFiles), std::end(kBoardFiles)});
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);

    const PCBAlignmentDatumPair pair =
        PCBSourceService::alignmentDatumPair(project(), scene(), nullptr);
    ASSERT_TRUE(pair.matched) << pair.message.toStdString();
    EXPECT_EQ(pair.message, "Matched Top/Bottom PCB outline datums (dimension difference 0.000 "
                            "mm, allowed 0.800 mm).");
    const auto expectBox = [](const PCBAlignmentDatum& datum, double x0, double y0, double x1,
                              double y1) {
        EXPECT_TRUE(datum.valid);
        EXPECT_NEAR(datum.minX, x0, 0.06);
        EXPECT_NEAR(datum.minY, y0, 0.06);
        EXPECT_NEAR(datum.maxX, x1, 0.06);
        EXPECT_NEAR(datum.maxY, y1, 0.06);
    };
    expectBox(pair.top, -40, -30, 0, 0);
    expectBox(pair.bottom, 0, -30, 40, 0);
    EXPECT_NEAR(pair.dimensionDifferenceMm, 0.0, 5e-4);
    EXPECT_NEAR(pair.allowedDifferenceMm, 0.8, 1e-9);

    PCBAlignmentService::Request request;
    request.topAvailable = pair.top.valid;
    request.bottomAvailable = pair.bottom.valid;
    request.topSourceId = pair.top.sourceId;
    request.bottomSourceId = pair.bottom.sourceId;
    request.topInferred = pair.top.inferred;
    request.bottomInferred = pair.bottom.inferred;
    request.topCenter = {(pair.top.minX + pair.top.maxX) / 2, (pair.top.minY + pair.top.maxY) / 2};
    request.bottomCenter = {(pair.bottom.minX + pair.bottom.maxX) / 2,
                            (pair.bottom.minY + pair.bottom.maxY) / 2};
    request.topSize = {pair.top.maxX - pair.top.minX, pair.top.maxY - pair.top.minY};
    request.bottomSize = {pair.bottom.maxX - pair.bottom.minX, pair.bottom.maxY - pair.bottom.minY};
    const PCBAlignmentService::Result aligned = PCBAlignmentService::align(request);
    ASSERT_TRUE(aligned.success) << aligned.message.toStdString();
    EXPECT_EQ(QString::number(aligned.translation.x, 'f', 3), "-40.000");
    EXPECT_EQ(QString::number(aligned.translation.y, 'f', 3), "0.000");
}

TEST_F(PcbDatumRoad, ABandOutlineIsCutAlongItsCentreline)
{
    importAndPlace({"band-outline.gko", "board-top.gtl"});
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::SingleTop);
    const PCBSourceRecord* band = source("band-outline.gko");
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->layerType, PCBLayerType::Outline);

    // The two contours as the user picks them in the canvas.
    QList<Mesh*> contours;
    for (const Graphics* layer : PCBSourceService::graphicsForSource(project(), *band))
        for (const std::string& uuid : layer->getMeshesUuidList())
            scene()->getMeshById(uuid)->traverse([&contours](Mesh* node) {
                if (node->kind == MeshType::Vector2D && node->geometry &&
                    !node->geometry->position.data.empty())
                    contours.append(node);
            });
    ASSERT_EQ(contours.size(), 2);
    PCBOutlineFallbackState state;
    state.fallbackId = "band";
    state.side = Side::Top;
    state.enabled = true;
    state.contourMode = PCBOutlineFallbackMode::DoubleLine;
    for (const Mesh* contour : contours) {
        PCBObjectReference reference;
        reference.meshUuids = QStringList{QString::fromStdString(contour->uuid)};
        state.objectReferences.append(reference);
    }
    pcb().outlineFallbacks.append(state);

    const PCBOutlineRepresentation outline =
        PCBOutlineCenterlineService::resolveRepresentation(scene(), project(), state, Side::Top);
    ASSERT_TRUE(outline.resolved) << outline.message.toStdString();
    EXPECT_EQ(outline.message,
              "A centerline was generated between the two selected contours (spacing 1.000 mm).");
    Mesh* preview = scene()->getMeshById(outline.meshId.toStdString());
    ASSERT_NE(preview, nullptr);
    const glm::mat4 toTop = worldToTop();
    const std::vector<glm::vec3>& vertices = preview->geometry->position.data;
    ASSERT_GE(vertices.size(), 8u);
    double nearest = 1e9;
    double farthest = 0.0;
    for (const glm::vec3& v : vertices) {
        const glm::vec4 p = toTop * glm::vec4(v, 1.0f);
        const double d = outsideEdge(p.x, p.y);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    EXPECT_NEAR(nearest, 0.5, 0.01);
    EXPECT_NEAR(farthest, 0.5, 0.01);

    // A contour on the line over the preview, generated in Top.
    Contour2DPath path;
    auto* tool = new Tool();
    tool->setToolName(QStringLiteral("Board cutter"));
    tool->setToolType(1);
    tool->setDiameter(1.0);
    tool->setStepDown(0.8);
    path.appendTool(tool);
    path.setSelectedMeshesUuid({preview->uuid});
    path.setContourPosition(static_cast<ContourPosition>(2));
    path.getDepth()->setStartDepth(0.0);
    path.getDepth()->setEndDepth(1.6);
    ASSERT_EQ(facade.generateContourPath(&path), 0);
    facade.SetGcodeStringToPath(&path);
    const std::string job = facade.exportPathsToGcode({&path}, false, false);
    ASSERT_FALSE(job.empty());

    int cuts = 0;
    double along = 0.0;
    const brenwick::test::ProgramMove* last = nullptr;
    for (const brenwick::test::ProgramMove& move : brenwick::test::programMoves(job)) {
        if (move.code != 0 && move.z < 0.0) {
            ++cuts;
            EXPECT_NEAR(outsideEdge(move.x, move.y), 0.5, 0.01) << move.line;
            if (last)
                along += std::hypot(move.x - last->x, move.y - last->y);
        }
        last = &move;
    }
    // It went all the way round: 2 x (41 + 31) less the rounded corners'
    // share, (8 - 2 pi) x 0.5, per pass.
    EXPECT_GT(cuts, 8);
    EXPECT_GE(along, 143.0);
    facade.deletePathMeshesFromPaths(&path);
}
