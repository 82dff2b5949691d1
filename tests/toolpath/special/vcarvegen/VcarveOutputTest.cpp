// The older V-carve generator's scene output: the collected passes as a
// grey "gcode_polyline" line mesh, and the first offset rings as
// "tempmesh" meshes for the next stage.
#include "tests/toolpath/special/vcarvegen/VcarveTestScene.h"
#include "toolpath/engine/PathHelper.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using specialtest::kCut;
using specialtest::kRamp;
using specialtest::kRapid;
// Feeds hand-made path vertices to the generator's two output steps and compares the resulting
// line meshes point by point. Positions are stored in pairs, two per segment, so a point shared by
// neighbouring segments appears twice. Toolpath meshes are filed in the scene and listed in
// meshIds, with their settings added to paramList; ring meshes stay in previewMeshes without a
// parent.
constexpr auto vertexAt = specialtest::vertex;
using vcarvetest::VcarveScene;

// A generator on its own scene, fresh for each case. The scene must stay declared before the
// generator, whose initializer takes its address.
struct Output
{
    VcarveScene s;
    VcarveGenerator generator{&s.scene};
    // Replaces the helper's vertices and returns the geometry that the call added, or null if
    // meshIds did not grow. The helper is created once and reused by later calls.
    AxisGeometry* publish(std::vector<PathVertex> vertices)
    {
        if (!generator.pathHelper)
            generator.pathHelper = std::make_shared<PathHelper>();
        generator.pathHelper->vertices = std::move(vertices);
        // The size before the call is also the index of the mesh that the call may add.
        const size_t before = generator.meshIds.size();
        generator.GenGCodeGeometryToScene(ParamF{});
        return generator.meshIds.size() > before ? s.output(generator, before) : nullptr;
    }
};

TEST(VcarveOutputMesh, MovesBecomeGreySegmentsUnderTheWorkSystem)
{
    // The second vertex left after merging picks the grey: the lighter one for a cut, the darker
    // one for a ramp or a rapid.
    const float cutGrey = 220.0f / 255.0f, otherGrey = 135.0f / 255.0f;
    using V = std::vector<glm::vec3>;
    struct Case
    {
        const char* what;
        std::vector<PathVertex> vertices;
        V segments;
        float grey;
    };
    // Within a pass, n vertices give n - 1 segments. Where a rapid follows a cut, both ends of the
    // joining move are doubled: a, b, c becomes a, b, b, c, c, which makes four segments, two of
    // them of zero length. Starts merge only if the height matches too: 5 and 5 become one vertex,
    // 5 and 4 stay two.
    const Case cases[] = {
        {"a start and two cuts",
         {vertexAt(0, 0, 5, kRapid), vertexAt(0, 0, -1, kCut), vertexAt(10, 0, -1, kCut)},
         {{0, 0, 5}, {0, 0, -1}, {0, 0, -1}, {10, 0, -1}},
         cutGrey},
        {"a ramp second vertex",
         {vertexAt(0, 0, 5, kRapid), vertexAt(0, 0, -1, kRamp), vertexAt(10, 0, -1, kCut)},
         {{0, 0, 5}, {0, 0, -1}, {0, 0, -1}, {10, 0, -1}},
         otherGrey},
        {"a cut, then a new pass",
         {vertexAt(0, 0, -1, kRapid), vertexAt(5, 0, -1, kCut), vertexAt(5, 5, 5, kRapid)},
         {{0, 0, -1},
          {5, 0, -1},
          {5, 0, -1},
          {5, 0, -1},
          {5, 0, -1},
          {5, 5, 5},
          {5, 5, 5},
          {5, 5, 5}},
         cutGrey},
        {"two starts at one place become one",
         {vertexAt(1, 1, 5, kRapid), vertexAt(1, 1, 5, kRapid), vertexAt(4, 1, -1, kCut)},
         {{1, 1, 5}, {4, 1, -1}},
         cutGrey},
        {"two starts at two heights stay two",
         {vertexAt(1, 1, 5, kRapid), vertexAt(1, 1, 4, kRapid), vertexAt(4, 1, -1, kCut)},
         {{1, 1, 5}, {1, 1, 4}, {1, 1, 4}, {4, 1, -1}},
         otherGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Output out;
        AxisGeometry* line = out.publish(c.vertices);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->position.data, c.segments);
        EXPECT_EQ(line->colour, glm::vec3(c.grey));
        Mesh* mesh = out.s.scene.getMeshById(out.generator.meshIds.back());
        EXPECT_EQ(mesh->name, "gcode_polyline");
        EXPECT_EQ(mesh->kind, MeshType::Vector2D);
        EXPECT_FALSE(mesh->childPick);
        EXPECT_EQ(mesh->parent,
                  static_cast<Mesh*>(out.s.scene.getCoordinateById(out.s.coordinateId)));
        EXPECT_EQ(out.generator.paramList.size(), 1u);
    }
}

TEST(VcarveOutputMesh, EveryCallAddsAMeshUnlessThereIsNoMove)
{
    Output out;
    const std::vector<PathVertex> moves{vertexAt(0, 0, 5, kRapid), vertexAt(3, 0, -1, kCut)};
    // The same moves twice: the second call adds a mesh with its own id and does not replace the
    // first.
    out.publish(moves);
    out.publish(moves);
    EXPECT_EQ(out.generator.meshIds.size(), 2u);
    EXPECT_NE(out.generator.meshIds[0], out.generator.meshIds[1]);

    // One vertex (after the merge) is no move: nothing is filed.
    EXPECT_EQ(out.publish({vertexAt(1, 1, 5, kRapid), vertexAt(1, 1, 5, kRapid)}), nullptr);
    EXPECT_EQ(out.publish({}), nullptr);
    EXPECT_EQ(out.generator.meshIds.size(), 2u);
    // The two rejected calls left the settings list alone as well, so it stays in step with
    // meshIds.
    EXPECT_EQ(out.generator.paramList.size(), 2u);
}

TEST(VcarveFirstContours, RingsBecomeOpenLineMeshesInTheWorkSystem)
{
    Output out;
    out.generator.pathHelper = std::make_shared<PathHelper>();
    // The empty ring is skipped, so two meshes come from three rings. A single point becomes one
    // zero-length segment. Four corners give three segments, with no closing one from (0, 4) back
    // to (0, 0).
    out.generator.pathHelper->firstClines = {
        {},
        {{2, 2}},
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
    };
    out.generator.GenFirstClinestoMeshes();
    ASSERT_EQ(out.generator.previewMeshes.size(), 2u);
    using V = std::vector<glm::vec3>;
    EXPECT_EQ(out.generator.previewMeshes[0]->geometry->position.data, (V{{2, 2, 0}, {2, 2, 0}}));
    EXPECT_EQ(out.generator.previewMeshes[1]->geometry->position.data,
              (V{{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 4, 0}, {4, 4, 0}, {0, 4, 0}}));
    for (Mesh* mesh : out.generator.previewMeshes) {
        EXPECT_EQ(mesh->name, "tempmesh");
        EXPECT_EQ(mesh->kind, MeshType::Vector2D);
        EXPECT_EQ(mesh->parent, nullptr); // the generator's until a stage ends
    }
}

} // namespace
