// The closed contours of a PCB layer's line meshes: single closed polyline
// meshes, loops welded from loose segments, and what is left out.

#include "pcb/services/outline/PCBClosedContours.h"
#include "pcb/model/PCBObjectReference.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Points = std::vector<glm::vec3>;

// Segments as vertex pairs, chained from one corner to the next and closed.
Points chain(const Points& corners)
{
    Points out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        out.push_back(corners[i]);
        out.push_back(corners[(i + 1) % corners.size()]);
    }
    return out;
}

Points rectangle(float x0, float y0, float x1, float y1, float z = 0.0f)
{
    return chain({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

class PcbClosedContours : public testing::Test
{
protected:
    Mesh* lines(const Points& points, Mesh* parent = nullptr)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = points;
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        if (parent)
            parent->add(mesh);
        else
            scene.add("pcb", mesh);
        return mesh;
    }
    // One mesh for each segment of `points`.
    QStringList apart(const Points& points)
    {
        QStringList uuids;
        for (std::size_t i = 0; i + 1 < points.size(); i += 2)
            uuids << uuid(lines({points[i], points[i + 1]}));
        return uuids;
    }
    static QString uuid(const Mesh* mesh) { return QString::fromStdString(mesh->uuid); }

    QList<PCBClosedContour> read(const QStringList& uuids)
    {
        PCBObjectReference reference;
        reference.meshUuids = uuids;
        return pcbClosedContourCandidates(&scene, reference);
    }

    static void expectBounds(const PCBClosedContour& c, double x0, double y0, double x1, double y1)
    {
        EXPECT_NEAR(c.minX, x0, 1e-5);
        EXPECT_NEAR(c.minY, y0, 1e-5);
        EXPECT_NEAR(c.maxX, x1, 1e-5);
        EXPECT_NEAR(c.maxY, y1, 1e-5);
    }

    Scene scene;
};

} // namespace

TEST_F(PcbClosedContours, OneClosedMeshNamesItsMeshAndIsNotAssembledAgain)
{
    Mesh* mesh = lines(rectangle(0, 0, 100, 80));
    const QList<PCBClosedContour> found = read({uuid(mesh)});
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].valid);
    EXPECT_EQ(found[0].meshUuids, QStringList{uuid(mesh)});
    EXPECT_NEAR(found[0].area, 8000.0, 1e-6);
    EXPECT_NEAR(found[0].boundsArea(), 8000.0, 1e-6);
    expectBounds(found[0], 0, 0, 100, 80);
}

TEST_F(PcbClosedContours, LooseSegmentsWeldWithinATolerance)
{
    struct Case
    {
        float gap;
        int contours;
    };
    // Corners missing each other by under 0.001 mm close; clearly more stay open.
    for (const Case c :
         {Case{0.0f, 1}, Case{0.0004f, 1}, Case{0.0009f, 1}, Case{0.003f, 0}, Case{0.1f, 0}}) {
        const float g = c.gap;
        const Points segments = {{0, 0, 0},       {50, g, 0}, {50, 0, 0},     {50, 30, 0},
                                 {50 + g, 30, 0}, {0, 30, 0}, {0, 30 - g, 0}, {g, 0, 0}};
        const QList<PCBClosedContour> found = read(apart(segments));
        ASSERT_EQ(found.size(), c.contours) << "gap " << g;
        if (c.contours) {
            EXPECT_TRUE(found[0].meshUuids.isEmpty());
            EXPECT_NEAR(found[0].area, 1500.0, 0.1);
            expectBounds(found[0], 0, 0, 50, 30);
        }
    }
}

TEST_F(PcbClosedContours, ADanglingSegmentBreaksOnlyTheAssembledLoop)
{
    Points loose = rectangle(0, 0, 10, 10);
    loose.push_back({10, 10, 0});
    loose.push_back({15, 15, 0});
    EXPECT_TRUE(read(apart(loose)).isEmpty()) << "a corner with three edges";

    // A polyline mesh keeps its own contour however another mesh branches.
    Mesh* square = lines(rectangle(20, 0, 30, 10));
    Mesh* spur = lines({{30, 10, 0}, {35, 15, 0}});
    const QList<PCBClosedContour> found = read({uuid(square), uuid(spur)});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].meshUuids, QStringList{uuid(square)});
}

TEST_F(PcbClosedContours, TwoRectanglesLargerFirst)
{
    Points both = rectangle(0, 0, 10, 10);
    const Points large = rectangle(20, 0, 60, 30);
    both.insert(both.end(), large.begin(), large.end());
    const QList<PCBClosedContour> found = read(apart(both));
    ASSERT_EQ(found.size(), 2);
    expectBounds(found[0], 20, 0, 60, 30);
    expectBounds(found[1], 0, 0, 10, 10);
}

TEST_F(PcbClosedContours, ADoubledSegmentCountsOnce)
{
    Points segments = rectangle(0, 0, 10, 10);
    segments.push_back({0, 0, 0}); // the first edge again
    segments.push_back({10, 0, 0});
    segments.push_back({10, 10, 0}); // the second edge reversed
    segments.push_back({10, 0, 0});
    const QList<PCBClosedContour> found = read(apart(segments));
    ASSERT_EQ(found.size(), 1);
    EXPECT_NEAR(found[0].area, 100.0, 1e-6);
}

TEST_F(PcbClosedContours, ShortAndOddVertexListsGiveNothing)
{
    const Mesh* odd = lines({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EXPECT_TRUE(read({uuid(odd)}).isEmpty());
    // Two segments: too few for a polyline contour, and no assembled loop.
    const Mesh* two = lines({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}});
    EXPECT_TRUE(read({uuid(two)}).isEmpty());
    const Mesh* corner = lines({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EXPECT_TRUE(read({uuid(corner)}).isEmpty());
    // A triangle mesh is no line mesh.
    auto* geometry = new Geometry();
    geometry->position.data = {{0, 0, 0}, {10, 0, 0},  {10, 10, 0},
                               {0, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    auto* triangles = new Mesh(geometry, nullptr, MeshType::Model);
    scene.add("pcb", triangles);
    EXPECT_TRUE(read({uuid(triangles), "no-such-mesh"}).isEmpty());
}

TEST_F(PcbClosedContours, AChildReachedTwiceIsReadOnce)
{
    auto* group = new Mesh("layer", nullptr, MeshType::Vector2D);
    scene.add("pcb", group);
    group->setTransform(glm::translate(glm::mat4(1.0f), {100, 0, 0}), false);
    Mesh* child = lines(rectangle(0, 0, 10, 10), group);
    // Listed before and after its group: one contour, in world coordinates.
    const QList<PCBClosedContour> found = read({uuid(child), uuid(group), uuid(child)});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].meshUuids, QStringList{uuid(child)});
    expectBounds(found[0], 100, 0, 110, 10);
}

TEST_F(PcbClosedContours, CollinearLoopsAndEqualBoxes)
{
    // Out along a line and back: zero area, dropped in both forms.
    const Mesh* flat = lines(chain({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}));
    EXPECT_TRUE(read({uuid(flat)}).isEmpty());

    // A rectangle and a diamond touching its sides share one box: the
    // polyline mesh, met first, survives; the assembled diamond does not.
    const Mesh* box = lines(rectangle(0, 0, 20, 10));
    Points diamond = chain({{10, 0, 0}, {20, 5, 0}, {10, 10, 0}, {0, 5, 0}});
    QStringList uuids = apart(diamond);
    uuids.prepend(uuid(box));
    const QList<PCBClosedContour> found = read(uuids);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].meshUuids, QStringList{uuid(box)});
    EXPECT_NEAR(found[0].area, 200.0, 1e-6);

    // Two polyline meshes with boxes 0.001 apart count as one.
    const Mesh* a = lines(rectangle(0, 0, 20, 10));
    const Mesh* b = lines(rectangle(0, 0, 20.001f, 10));
    const Mesh* c = lines(rectangle(0, 0, 20.01f, 10));
    EXPECT_EQ(read({uuid(a), uuid(b)}).size(), 1);
    EXPECT_EQ(read({uuid(a), uuid(c)}).size(), 2);
}

TEST_F(PcbClosedContours, ZIsTheHighestWorldPointUnderTheMeshTransform)
{
    Points square = rectangle(0, 0, 10, 10, 1.6f);
    square[2].z = 2.0f; // one corner raised
    square[1].z = 2.0f;
    Mesh* mesh = lines(square);
    mesh->setTransform(glm::translate(glm::mat4(1.0f), {5, -3, 0.5f}), false);
    const QList<PCBClosedContour> single = read({uuid(mesh)});
    ASSERT_EQ(single.size(), 1);
    EXPECT_NEAR(single[0].z, 2.5, 1e-5);
    expectBounds(single[0], 5, -3, 15, 7);

    const QList<PCBClosedContour> assembled = read(apart(rectangle(0, 0, 10, 10, 0.8f)));
    ASSERT_EQ(assembled.size(), 1);
    EXPECT_NEAR(assembled[0].z, 0.8, 1e-5);
}
