// The raster tool-tip helper: its own hierarchy and ray query, the knife
// map, the preview it puts into the scene, and the layered pass points.
#include "scene/services/BVHHelper.h"

#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using Pass = std::vector<glm::vec4>;

// A flat square at height h over (x0..x1, y0..y1).
Mesh* flat(float x0, float y0, float x1, float y1, float h)
{
    // The corners run counter-clockwise seen from above and both triangles share the diagonal from
    // the first to the third corner.
    return MeshHelper::createMeshFrom({{x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h}},
                                      {0, 1, 2, 0, 2, 3}, {}, {});
}

// Gives each test a stock box, a current coordinate frame and one 5 by 5 square at height 3 inside
// that frame. The view is installed as a global pointer, so a test that needs other content
// changes the scene rather than installing a second view.
class BvhHelperScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cast is unchecked and relies on createGridCube2 returning a GridMesh behind its Mesh
        // pointer.
        auto* grid = static_cast<GridMesh*>(
            MeshHelper::createGridCube2({-200, -200, -5}, {200, 200, 5}, {1, 1, 1}));
        // Shrinks the stock from 400 by 400 around the origin to 0..20 in x and y. The tests
        // depend on this: squares at 5 and 15 lie inside it, one at 100 lies outside.
        grid->changeTo({0, 0, -5}, {20, 20, 5});
        scene.addNoSave(grid);
        auto* frame = new AxisNodeMesh("work", nullptr);
        scene.layers["Coordinate"] = {frame};
        scene.currentCoordinateId = frame->uuid;
        part = flat(5, 5, 10, 10, 3);
        frame->add(part);
        part->syncTransform();
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    // The installed pointer refers to a member of this fixture, so it has to be cleared before the
    // fixture is destroyed.
    void TearDown() override { SceneView::install(nullptr); }

    GCodeGeometry* preview()
    {
        // Needs an earlier genToScene that stored an id, since at(0) throws on an empty list. The
        // result is null when the mesh has left the scene or its geometry is of another type.
        Mesh* mesh = scene.getMeshById(helper.meshUuids.at(0));
        return mesh ? dynamic_cast<GCodeGeometry*>(mesh->geometry.get()) : nullptr;
    }

    Scene scene;
    SceneView view;
    Mesh* part = nullptr;
    BVH::BVHHelper helper;
};

} // namespace

TEST(BvhHelper, HierarchyAnswersVerticalRays)
{
    BVH::BVHHelper helper;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<Mesh*> list;
    for (int i = 0; i < 8; ++i) {
        // Eight unit squares side by side form a staircase: square i covers x from i to i + 1 at
        // height i. The unique_ptrs keep the meshes alive while the plain pointers in the list are
        // used.
        meshes.emplace_back(flat(float(i), 0, float(i) + 1, 1, float(i)));
        list.push_back(meshes.back().get());
    }
    helper.LoadMeshes(list);
    EXPECT_EQ(helper.triangleCount, 16);
    // More than one node shows that the sixteen triangles were really split and not left in a
    // single leaf.
    EXPECT_GT(helper.nodesUsed, 1);
    for (int i = 0; i < 8; ++i) {
        float t = 1e30f;
        // The offsets 0.3 and 0.6 keep the ray off the shared edges and off the diagonal of each
        // square, where either triangle could answer. From z = 100 down to step 3 the distance is
        // 97.
        ASSERT_TRUE(helper.intersect({float(i) + 0.3f, 0.6f, 100}, {0, 0, -1}, t)) << i;
        EXPECT_NEAR(t, 100.0f - float(i), 1e-4f);
    }
    float t = 1e30f;
    EXPECT_FALSE(helper.intersect({20, 20, 100}, {0, 0, -1}, t));

    BVH::BVHHelper empty;
    // Building without triangles must still leave something that can be queried and reports no
    // hit.
    empty.Build();
    EXPECT_FALSE(empty.intersect({0, 0, 100}, {0, 0, -1}, t));
}

TEST(BvhHelper, KnifeMap)
{
    BVH::BVHHelper helper;
    helper.genKnifeHeightMap(5, 5, 0, 0, 0);
    ASSERT_TRUE(helper.knifeMap);
    // A 5 by 5 request gives six cells each way. Cells outside the circle hold -1 and the cell
    // near the middle holds 0.
    EXPECT_EQ(helper.knifeMap->width, 6);
    EXPECT_EQ(helper.knifeMap->height, 6);
    EXPECT_EQ(helper.knifeMap->at(0, 0), -1.0f) << "corner outside the circle";
    EXPECT_EQ(helper.knifeMap->at(2, 2), 0.0f);
    EXPECT_EQ(helper.toolDiameter, 5.0f);

    helper.genKnifeHeightMap(5, 5, 0, 7, 1);
    for (float cell : helper.knifeMap->cells)
        EXPECT_EQ(cell, 0.0f) << "a set flag leaves the map all zero";

    // Sizes that cannot be turned into a cell count, such as NaN, or that would need an enormous
    // map are refused with an exception.
    EXPECT_THROW(helper.genKnifeHeightMap(std::nanf(""), 5, 0, 0, 0), std::invalid_argument);
    EXPECT_THROW(helper.genKnifeHeightMap(1e9f, 1e9f, 0, 0, 0), std::invalid_argument);
}

TEST_F(BvhHelperScene, ToolTipOverAFlatSurfaceFollowsIt)
{
    EXPECT_TRUE(helper.genToScene(0).empty()) << "no knife map yet";
    Mesh* low = flat(15, 15, 16, 16, -2);
    scene.getCoordinateById(scene.currentCoordinateId)->add(low);
    low->syncTransform();
    // The hierarchy and the scene's selection are filled separately; here both name the same two
    // meshes.
    helper.LoadMeshes({part, low});
    // An all-zero map adds no height of its own, so over the square the path must lie at exactly
    // the surface height, 3.
    helper.genKnifeHeightMap(2, 2, 0, 0, 1); // all zeros
    scene.selectedMeshes = {part, low};
    const std::vector<std::string> ids = helper.genToScene(0);
    ASSERT_EQ(ids.size(), 1u);
    GCodeGeometry* path = preview();
    ASSERT_NE(path, nullptr);
    ASSERT_FALSE(path->position.data.empty());
    for (const glm::vec3& p : path->position.data) {
        // Points beyond the square may drop towards the lower mesh, but none may rise above the
        // higher surface.
        if (p.x >= 5 && p.x <= 10 && p.y >= 5 && p.y <= 10)
            EXPECT_NEAR(p.z, 3.0f, 1e-4f);
        else
            EXPECT_LE(p.z, 3.0f);
    }
    // Cells beside both meshes see nothing: they hold the region's lower z.
    EXPECT_EQ(helper.surfaceMap->at(0, 0), glm::vec3(4, 4, -2));
    // Cells are one unit apart from (4, 4), so cell (3, 3) is at (7, 7), inside the square, and
    // holds its height.
    EXPECT_EQ(helper.surfaceMap->at(3, 3), glm::vec3(7, 7, 3));
    Mesh* mesh = scene.getMeshById(ids[0]);
    EXPECT_EQ(mesh->name, "gcode_polyline");
    EXPECT_EQ(mesh->kind, MeshType::Toolpath);

    // A second run replaces the first preview.
    const std::vector<std::string> again = helper.genToScene(0);
    ASSERT_EQ(again.size(), 1u);
    // The first id no longer resolves, so the mesh and path fetched before the second run must be
    // looked up again by the new id.
    EXPECT_EQ(scene.getMeshById(ids[0]), nullptr);
    EXPECT_NE(scene.getMeshById(again[0]), nullptr);
}

TEST_F(BvhHelperScene, SelectionOutsideTheStockGivesAnEmptyPreview)
{
    helper.genKnifeHeightMap(2, 2, 0, 0, 0);
    // The stock ends at 20 and this square starts at 100, so they share no cells. The run still
    // returns one id, with a map of width 0 and a path without points.
    Mesh* far = flat(100, 100, 101, 101, 0);
    scene.layers["a"] = {far};
    scene.selectedMeshes = {far};
    const std::vector<std::string> ids = helper.genToScene(0);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(helper.surfaceMap->width, 0);
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(preview()->position.data.empty());
}

TEST(BvhHelper, LowerAndTopBounds)
{
    BVH::BVHHelper helper;
    // The line falls from 3 to 1 over a length of 10, so it reaches height 2 halfway, at x = 5.
    // The pass runs from the start to that point and back, and the two points after the first
    // carry 1 in w.
    EXPECT_EQ(helper.getLowerbound({{0, 0, 3}, {10, 0, 1}}),
              (Pass{{0, 0, 3, 0}, {5, 0, 2, 1}, {0, 0, 3, 1}}));

    // The part's top is at 0 and the stock's at 2, so a step of 1 gives passes at heights 1 and 0.
    // Each visits the four corners, and the last corner of a pass carries 1 in w.
    glm::AABB part(glm::vec3(0, 0, -1), glm::vec3(10, 5, 0));
    glm::AABB stock(glm::vec3(0, 0, -1), glm::vec3(10, 5, 2));
    EXPECT_EQ(helper.getTopbound({0, 5}, part, stock), (Pass{{0, 0, 1, 0},
                                                             {10, 0, 1, 0},
                                                             {10, 5, 1, 0},
                                                             {0, 5, 1, 1},
                                                             {0, 0, 0, 0},
                                                             {10, 0, 0, 0},
                                                             {10, 5, 0, 0},
                                                             {0, 5, 0, 1}}));

    // A step of zero would never get down to the next height, so both functions must throw instead
    // of looping.
    helper.layerStep = 0;
    EXPECT_THROW(helper.getTopbound({0}, part, stock), std::invalid_argument);
    EXPECT_THROW(helper.getLowerbound({{0, 0, 3}, {1, 0, 1}}), std::invalid_argument);
}
