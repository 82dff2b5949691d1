// Outline polygons of meshes, boxes and the grid, densified along every
// edge, and the grouping of meshes into rows.

#include "tests/toolpath/slicing/SlicerSceneFixtures.h"
#include "tests/toolpath/slicing/SlicingFixtures.h"
#include "toolpath/slicing/MeshSlicer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>

using namespace slicingtest;

namespace {

class SlicerPolygons : public SlicerSceneTest
{
};

// A mesh whose vertex positions are the points (no triangles meant).
Mesh* pointsMesh(const std::vector<glm::vec3>& points)
{
    // The caller owns the returned mesh; the tests hold it in a unique_ptr.
    return soupMesh(points);
}

bool onUnitSquare(const glm::dvec2& p)
{
    // The comparisons with 0 and 1 are exact, so a sample along a side must keep that side's fixed
    // coordinate without rounding drift.
    const bool inX = p.x >= 0.0 && p.x <= 1.0;
    const bool inY = p.y >= 0.0 && p.y <= 1.0;
    return (inX && (p.y == 0.0 || p.y == 1.0)) || (inY && (p.x == 0.0 || p.x == 1.0));
}

// The points of the polygon lying on the side y = y0, in order.
std::vector<double> xsAt(const glm::polygon& polygon, double y0)
{
    // Points of neighbouring sides that end on y0 are collected too. They appear where the polygon
    // reaches them, so the values need not rise throughout.
    std::vector<double> xs;
    for (const glm::dvec2& p : polygon.points)
        if (p.y == y0)
            xs.push_back(p.x);
    return xs;
}

} // namespace

TEST_F(SlicerPolygons, VertexOutlineSamplesEveryUnitEdgeTenTimes)
{
    // The first vertex is repeated at the end so that the fourth side, back to (0,0), is an edge
    // as well.
    std::unique_ptr<Mesh> mesh(pointsMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
    const glm::polygon outline = MeshSlicer::getMeshPolygon4(mesh.get());
    EXPECT_TRUE(outline.closed);
    EXPECT_EQ(outline.points.front(), glm::dvec2(0, 0));
    EXPECT_EQ(outline.points.back(), glm::dvec2(0, 0));
    // Flags run parallel to the points, so densifying has to add one for each added point.
    EXPECT_EQ(outline.flags.size(), outline.points.size());
    for (std::size_t i = 1; i < outline.points.size(); ++i) {
        // A corner ends one side and starts the next, but two equal points must not follow each
        // other.
        EXPECT_NE(outline.points[i], outline.points[i - 1]) << i;
        EXPECT_TRUE(onUnitSquare(outline.points[i])) << i;
    }
    // Ten samples 1/9 apart (1 / 0.1f is just below 10), then the corner.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(outline.points[i].x, i / 9.0, 1e-6) << i;
    const std::vector<double> bottom = xsAt(outline, 0.0);
    // Ten samples come from the bottom side itself. The closing point (0,0) also has y 0, which is
    // why the count is a range.
    EXPECT_GE(bottom.size(), 10u);
    EXPECT_LE(bottom.size(), 12u);
    EXPECT_EQ(std::count(bottom.begin(), bottom.end(), 1.0), 1);
}

TEST_F(SlicerPolygons, BoxOutlinesAreRectanglesWithSidesOfNineteenSteps)
{
    std::unique_ptr<Mesh> cube(boxMesh({-1, -1, -1}, {1, 1, 1}));
    cube->setPosLocal({5, 0, 0}); // ignored: the mesh's own coordinates
    const glm::polygon outline = MeshSlicer::getMeshPolygon3(cube.get());
    EXPECT_TRUE(outline.closed);
    EXPECT_EQ(outline.points.front(), glm::dvec2(-1, -1));
    const std::vector<double> bottom = xsAt(outline, -1.0);
    // 20 samples 2/19 apart, the corner, then the left side's last samples.
    ASSERT_GE(bottom.size(), 20u);
    // The outline starts at (-1,-1) and runs along +x, so the first twenty values belong to the
    // bottom side. The side is 2 long and i = 19 gives -1 + 2 = 1, its far end.
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(bottom[i], -1.0 + i * 2.0 / 19.0, 1e-6) << i;
    EXPECT_EQ(outline.bounds.min, glm::vec3(-1, -1, 0));
    EXPECT_EQ(outline.bounds.max, glm::vec3(1, 1, 0));

    // In the work frame: the same cube placed at x 10 in a system at x 10.
    activateCoordinate({10, 0, 0});
    cube->setPosLocal({10, 0, 0});
    // The cube spans 9 to 11 in the world, and taking off the origin at 10 gives -1 to 1. Without
    // the mesh's position the result would be -11 to -9, without the system 9 to 11.
    const glm::polygon work = MeshSlicer::getMeshPolygon2(cube.get());
    EXPECT_EQ(work.bounds.min, glm::vec3(-1, -1, 0));
    EXPECT_EQ(work.bounds.max, glm::vec3(1, 1, 0));
    // This outline follows the vertices instead of the bounding box, so the checks ask for some
    // points within the box's x range and not for an exact list.
    const glm::polygon traced = MeshSlicer::getMeshPolygon(cube.get());
    EXPECT_FALSE(traced.points.empty());
    EXPECT_GE(traced.bounds.min.x, -1.0f);
    EXPECT_LE(traced.bounds.max.x, 1.0f);

    // Two polygons: one rectangle around both.
    const glm::polygon both =
        MeshSlicer::AABB2Polygon(polygonOf({{0, 0}, {1, 1}}), polygonOf({{3, -2}, {4, 0}}));
    EXPECT_EQ(both.bounds.min, glm::vec3(0, -2, 0));
    EXPECT_EQ(both.bounds.max, glm::vec3(4, 1, 0));
    EXPECT_TRUE(both.closed);
}

TEST_F(SlicerPolygons, SmallStepsAndMissingSourcesGiveEmptyOutlines)
{
    // Vertex steps below 0.1 add nothing.
    std::unique_ptr<Mesh> tiny(soupMesh({{0, 0, 0}, {0.05f, 0, 0}, {0, 0.05f, 0}}));
    // The steps between these vertices are 0.05, about 0.071 and 0.05, all under the limit, so not
    // even a starting point is left.
    EXPECT_TRUE(MeshSlicer::getMeshPolygon(tiny.get()).points.empty());
    // One source point: that point, without densifying.
    std::unique_ptr<Mesh> single(pointsMesh({{2, 3, 0}}));
    const glm::polygon one = MeshSlicer::getMeshPolygon4(single.get());
    ASSERT_EQ(one.points.size(), 1u);
    EXPECT_EQ(one.points[0], glm::dvec2(2, 3));

    EXPECT_TRUE(MeshSlicer::getMeshPolygon4(nullptr).points.empty());
    EXPECT_TRUE(MeshSlicer::getMeshPolygon3(nullptr).points.empty());
    EXPECT_TRUE(MeshSlicer::getMeshPolygon2(nullptr).points.empty());
    EXPECT_TRUE(MeshSlicer::AABB2Polygon({}, {}).points.empty());
    EXPECT_TRUE(MeshSlicer::getMeshsPolygons({}).empty());
    // No mesh has been added to the fixture's scene here, so there is no grid to outline. Like a
    // null scene, this gives an empty polygon rather than an error.
    EXPECT_TRUE(MeshSlicer::getGridMeshePolygon(&scene).points.empty());
    EXPECT_TRUE(MeshSlicer::getGridMeshePolygon(nullptr).points.empty());
}

TEST_F(SlicerPolygons, GridOutlineIsTheGridsWorldRectangle)
{
    Mesh* grid = boxMesh({0, 0, 0}, {4, 2, 0});
    grid->name = "grid";
    // The scene takes the mesh over, so it is not held in a unique_ptr like the other meshes here.
    scene.add(grid);
    const glm::polygon outline = MeshSlicer::getGridMeshePolygon(&scene);
    EXPECT_TRUE(outline.closed);
    EXPECT_EQ(outline.bounds.min, glm::vec3(0, 0, 0));
    EXPECT_EQ(outline.bounds.max, glm::vec3(4, 2, 0));
    // The perimeter is 12, which at steps of about 0.1 makes some 120 points, well above the 80
    // asked for.
    EXPECT_GT(outline.points.size(), 4u * 20u);
}

TEST_F(SlicerPolygons, MeshesAreCollectedAndGroupedIntoRows)
{
    std::unique_ptr<Mesh> a(pointsMesh({{0, 0, 0}, {1, 0, 0}})), b(pointsMesh({{0, 0, 0}}));
    // The null mesh keeps its place as an empty polygon, so the result can be indexed like the
    // input.
    const auto polygons = MeshSlicer::getMeshsPolygons({a.get(), b.get(), nullptr});
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_FALSE(polygons[0].points.empty());
    EXPECT_EQ(polygons[1].points.size(), 1u);
    EXPECT_TRUE(polygons[2].points.empty());

    Mesh* head = a.get();
    Mesh* m1 = b.get();
    Mesh* m2 = reinterpret_cast<Mesh*>(0x10); // never dereferenced
    MeshSlicer slicer;
    struct Step
    {
        int row;
        bool flagBefore;
        Mesh* mesh;
        std::vector<Mesh*> rowAfter;
        bool flagAfter;
    };
    // The rows carry over from one step to the next, so the steps depend on their order and each
    // rowAfter builds on the one before.
    std::vector<std::vector<Mesh*>> rows(2);
    // With the flag clear, an empty row first receives head and then the mesh; a filled row
    // receives the mesh alone. With the flag set, head is left out: the first mesh leaves the flag
    // set and the second clears it.
    const Step steps[] = {
        {0, false, m1, {head, m1}, false},
        {0, false, m2, {head, m1, m2}, false},
        {1, true, m1, {m1}, true},
        {1, true, m2, {m1, m2}, false},
    };
    for (const Step& s : steps) {
        bool flag = s.flagBefore;
        slicer.processSelectMeshs(rows, s.mesh, head, flag, s.row);
        EXPECT_EQ(rows[s.row], s.rowAfter);
        EXPECT_EQ(flag, s.flagAfter);
    }
    bool flag = true;
    // Row 2 is one past the end and -1 lies before the start. Both calls must leave the rows and
    // the flag alone instead of growing the list.
    slicer.processSelectMeshs(rows, m1, head, flag, 2);
    slicer.processSelectMeshs(rows, m1, head, flag, -1);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_TRUE(flag);
}
