// Carrying a board contour to the other machining side: the same side, the
// shared outline layer's placement transform, the mirror between that
// layer's bounds on both sides when the placements disagree or the contour
// lies elsewhere, and the translation between the sides' layer placements
// or, without any, none at all.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/outline/PCBOutlineSideMapping.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

class PcbSideMapping : public PcbProjectFixture
{
protected:
    Mesh* lines(float x0, float y0, float x1, float y1)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {{x0, y0, 0}, {x1, y0, 0}, {x1, y0, 0}, {x1, y1, 0},
                                   {x1, y1, 0}, {x0, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        scene()->add("pcb", mesh);
        return mesh;
    }
    Graphics* layerIn(Coordinates* system, Mesh* mesh, int id)
    {
        return layerIn(system, std::vector<std::string>{mesh->uuid}, id);
    }
    Graphics* layerIn(Coordinates* system, const std::vector<std::string>& uuids, int id)
    {
        auto* layer = new Graphics();
        layer->setId(id);
        // A board layer, as the PCB import makes them.
        layer->setType(static_cast<GraphicsType>(2));
        layer->setMeshesUuidList(uuids);
        QList<Graphics*> layers = system->getGraphics();
        layers.append(layer);
        system->setGraphics(layers);
        return layer;
    }
    Coordinates* addBottom()
    {
        auto* bottom = new Coordinates();
        bottom->setId(1);
        project().lstCoordinate.insert(1, bottom);
        return bottom;
    }
    QList<glm::dvec2> contour() const { return {{10, 10}, {50, 10}, {50, 40}, {10, 40}}; }
    // A shared outline source over Top meshes and their Bottom copies.
    PCBSourceRecord& shareOutline(const QList<Mesh*>& onTop, const QList<Mesh*>& copies)
    {
        PCBSourceRecord shared;
        shared.sourceId = QString("outline-%1").arg(pcb().sources.size());
        shared.sourceSide = PCBSourceSide::SharedMechanical;
        shared.layerType = PCBLayerType::Outline;
        shared.status = PCBParseStatus::Ready;
        for (const Mesh* mesh : onTop)
            shared.objectReference.meshUuids.append(QString::fromStdString(mesh->uuid));
        for (const Mesh* mesh : copies)
            shared.sharedBottomObjectReference.meshUuids.append(QString::fromStdString(mesh->uuid));
        pcb().sources.append(shared);
        return pcb().sources.last();
    }
    static std::vector<std::string> uuidsOf(const QList<Mesh*>& meshes)
    {
        std::vector<std::string> uuids;
        for (const Mesh* mesh : meshes)
            uuids.push_back(mesh->uuid);
        return uuids;
    }
    static glm::mat4 shift(float dx) { return glm::translate(glm::mat4(1.0f), {dx, 0, 0}); }
};

} // namespace

TEST_F(PcbSideMapping, TheSameSideMovesNothing)
{
    QList<glm::dvec2> points = contour();
    const PCBOutlineSideMapping mapping = mapContourToSide(
        project(), {}, PCBExecutionSide::Top, PCBExecutionSide::Top, points, 1.6, scene());
    EXPECT_EQ(mapping.signature, "same-side-v1");
    EXPECT_EQ(points, contour());
    EXPECT_FLOAT_EQ(mapping.z, 1.6f);
}

TEST_F(PcbSideMapping, TheSharedOutlineCarriesItsPlacementTransform)
{
    Mesh* topOutline = lines(0, 0, 60, 50);
    Mesh* bottomCopy = lines(0, 0, 60, 50);
    // The copy mirrored left-right about x = 30.
    const glm::mat4 mirror = glm::translate(glm::mat4(1.0f), {30, 0, 0}) *
                             glm::scale(glm::mat4(1.0f), {-1, 1, 1}) *
                             glm::translate(glm::mat4(1.0f), {-30, 0, 0});
    bottomCopy->setTransform(mirror, true);
    PCBSourceRecord shared;
    shared.sourceId = "outline";
    shared.sourceSide = PCBSourceSide::SharedMechanical;
    shared.layerType = PCBLayerType::Outline;
    shared.status = PCBParseStatus::Ready;
    shared.objectReference.meshUuids = QStringList{QString::fromStdString(topOutline->uuid)};
    shared.sharedBottomObjectReference.meshUuids =
        QStringList{QString::fromStdString(bottomCopy->uuid)};
    pcb().sources.append(shared);

    QList<glm::dvec2> points = contour();
    const PCBOutlineSideMapping mapping =
        mapContourToSide(project(), {topOutline}, PCBExecutionSide::Top, PCBExecutionSide::Bottom,
                         points, 0.0, scene());
    EXPECT_TRUE(mapping.signature.startsWith("shared-outline-root-v1|-1.000000,"))
        << mapping.signature.toStdString();
    EXPECT_TRUE(mapping.signature.endsWith("1.000000,"));
    ASSERT_EQ(points.size(), 4);
    EXPECT_NEAR(points[0].x, 50.0, 1e-4);
    EXPECT_NEAR(points[1].x, 10.0, 1e-4);
    EXPECT_NEAR(points[2].y, 40.0, 1e-4);
}

TEST_F(PcbSideMapping, WithoutSharedOutlineOrDatumsThePlacementCentresTranslate)
{
    // No Bottom coordinate system: nothing moves, source and target alike.
    QList<glm::dvec2> points = contour();
    PCBOutlineSideMapping mapping = mapContourToSide(
        project(), {}, PCBExecutionSide::Top, PCBExecutionSide::Bottom, points, 1.5, scene());
    EXPECT_EQ(points, contour());
    EXPECT_EQ(mapping.signature, "fallback-side-v4|placement-center-v1|src=30.0000,25.0000,"
                                 "1.5000|dst=30.0000,25.0000,1.5000");

    layerIn(top, lines(0, 0, 100, 80), 1);
    Coordinates* bottom = addBottom();
    layerIn(bottom, lines(200, 0, 300, 80), 2);
    points = contour();
    mapping = mapContourToSide(project(), {}, PCBExecutionSide::Top, PCBExecutionSide::Bottom,
                               points, 0.0, scene());
    EXPECT_TRUE(mapping.signature.startsWith("fallback-side-v4|placement-center-v1|src="))
        << mapping.signature.toStdString();
    EXPECT_NEAR(points[0].x, 210.0, 1e-4);
    EXPECT_NEAR(points[0].y, 10.0, 1e-4);
}

TEST_F(PcbSideMapping, CopiesMovedApartFallBackToTheMirrorOfTheLayerBounds)
{
    // The band's two lines, each copied to Bottom and moved on its own:
    // 100 and 105 mm to the right.
    Mesh* outer = lines(0, 0, 60, 50);
    Mesh* inner = lines(10, 10, 20, 20);
    Mesh* outerCopy = lines(0, 0, 60, 50);
    Mesh* innerCopy = lines(10, 10, 20, 20);
    outerCopy->setTransform(shift(100), true);
    innerCopy->setTransform(shift(105), true);
    layerIn(top, uuidsOf({outer, inner}), 1);
    layerIn(addBottom(), uuidsOf({outerCopy, innerCopy}), 2);
    shareOutline({outer, inner}, {outerCopy, innerCopy});

    // The layer's box: x 0..60 on Top, 100..160 on Bottom, so x' = 160 - x
    // where either copy's own move would give x + 100 or x + 105.
    QList<glm::dvec2> points = contour();
    const PCBOutlineSideMapping mapping =
        mapContourToSide(project(), {outer, inner}, PCBExecutionSide::Top, PCBExecutionSide::Bottom,
                         points, 0.0, scene());
    EXPECT_TRUE(mapping.signature.startsWith("shared-outline-root-v1|-1.000000,"))
        << mapping.signature.toStdString();
    ASSERT_EQ(points.size(), 4);
    EXPECT_NEAR(points[0].x, 150.0, 1e-4);
    EXPECT_NEAR(points[1].x, 110.0, 1e-4);
    EXPECT_NEAR(points[0].y, 10.0, 1e-4);
    EXPECT_NEAR(points[2].y, 40.0, 1e-4);

    // One line alone agrees with itself: its copy's move carries it.
    points = contour();
    mapContourToSide(project(), {outer}, PCBExecutionSide::Top, PCBExecutionSide::Bottom, points,
                     0.0, scene());
    EXPECT_NEAR(points[0].x, 110.0, 1e-4);
}

TEST_F(PcbSideMapping, AContourOutsideEverySharedOutlineTakesTheFirstMirror)
{
    Coordinates* bottom = addBottom();
    Mesh* board = lines(0, 0, 60, 50);
    Mesh* boardCopy = lines(0, 0, 60, 50);
    boardCopy->setTransform(shift(100), true);
    Mesh* tab = lines(0, 0, 20, 20);
    Mesh* tabCopy = lines(0, 0, 20, 20);
    tabCopy->setTransform(shift(300), true);
    layerIn(top, board, 1);
    layerIn(bottom, boardCopy, 2);
    layerIn(top, tab, 3);
    layerIn(bottom, tabCopy, 4);
    shareOutline({board}, {boardCopy});
    shareOutline({tab}, {tabCopy});
    // The contour the user chose lies in a layer of its own.
    Mesh* foreign = lines(10, 10, 50, 40);
    layerIn(top, foreign, 5);

    // The first source's mirror (x' = 160 - x) was kept as the candidate;
    // the second's (x' = 320 - x) does not replace it.
    QList<glm::dvec2> points = contour();
    const PCBOutlineSideMapping mapping =
        mapContourToSide(project(), {foreign}, PCBExecutionSide::Top, PCBExecutionSide::Bottom,
                         points, 0.0, scene());
    EXPECT_TRUE(mapping.signature.startsWith("shared-outline-root-v1|-1.000000,"))
        << mapping.signature.toStdString();
    EXPECT_NEAR(points[0].x, 150.0, 1e-4);
    EXPECT_NEAR(points[1].x, 110.0, 1e-4);
    EXPECT_NEAR(points[3].y, 40.0, 1e-4);
}
