// Carrying a board contour to the other machining side: the same side, the
// shared outline layer's placement transform, and the translation between
// the sides' layer placements or, without any, none at all.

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
        auto* layer = new Graphics();
        layer->setId(id);
        layer->setMeshesUuidList({mesh->uuid});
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
