// The preview polyline of a pass list and its mesh in the scene.
#include "toolpath/engine/PreviewPolyline.h"
#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/TimeEstimate.h"

#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using enginetest::vertex;
using OffsetEngine::buildPreviewPolyline;
using OffsetEngine::collapseRepeatedRapids;
constexpr int32_t kRapid = PathVertex::kRapid;
constexpr int32_t kCut = PathVertex::kCut;
const glm::vec3 kRed(1, 0, 0);
const glm::vec3 kBlue(0, 0, 1);
const glm::vec3 kCyan(0, 1, 1);

// Passes the same flag to both steps, because the oldest form differs in how it collapses rapids
// and also in how it builds segments. The mesh fixture below reuses this helper with false to work
// out the geometry it expects in the scene.
OffsetEngine::PreviewPolyline preview(const std::vector<PathVertex>& v, bool oldest)
{
    return buildPreviewPolyline(collapseRepeatedRapids(v, oldest), oldest);
}

TEST(PreviewPolyline, SegmentsColoursAndMarkers)
{
    const glm::vec3 A(1, 2, -1), B(4, 2, -1), C(4, 6, -1);
    // One path and the polyline it must give. Points are read in pairs, two per segment, with one
    // colour per point. Markers also run one per point in the newer form and stay empty in the
    // oldest.
    struct Case
    {
        const char* what;
        std::vector<PathVertex> path;
        bool oldest;
        std::vector<glm::vec3> points;
        std::vector<glm::vec3> colours;
        std::vector<int32_t> markers;
    };
    // In these rows a segment ending in a cut is blue (cyan in the oldest form) and other segments
    // are red. A cut followed by a rapid is padded with a zero-length segment at either end, so A
    // to B becomes A,A then A,B then B,B. The newer form pads a ramp too, and marks its points 1
    // up to the last. In the long oldest-form row that gives 2 points for the ramp, 2 for the cut
    // and 6 for the closing rapid, 10 in all.
    const std::vector<Case> cases = {
        {"a repeated rapid collapses",
         {vertex(0, 0, 5, kRapid), vertex(0, 0, 5, kRapid), vertex(10, 0, -1, kCut)},
         false,
         {{0, 0, 5}, {10, 0, -1}},
         {kBlue, kBlue},
         {1, 0}},
        {"rapids at different places stay",
         {vertex(1, 2, -1, kRapid), vertex(4, 2, -1, kRapid), vertex(4, 6, -1, kCut)},
         false,
         {A, B, B, C},
         {kRed, kRed, kBlue, kBlue},
         {1, 0, 0, 0}},
        {"the oldest form keeps the last rapid of a run",
         {vertex(1, 2, -1, kRapid), vertex(4, 2, -1, kRapid), vertex(4, 6, -1, kCut)},
         true,
         {B, C},
         {kCyan, kCyan},
         {}},
        {"a cut then a rapid",
         {vertex(1, 2, -1, kCut), vertex(4, 2, -1, kRapid)},
         false,
         {A, A, A, B, B, B},
         std::vector<glm::vec3>(6, kRed),
         {1, 0, 0, 0, 0, 0}},
        {"a cut then a ramp",
         {vertex(1, 2, -1, kCut), vertex(4, 2, -1, PathVertex::kRamp)},
         false,
         {A, A, A, B, B, B},
         std::vector<glm::vec3>(6, kRed),
         {1, 1, 1, 1, 1, 0}},
        {"the oldest form pads rapids only",
         {vertex(1, 2, -1, kCut), vertex(4, 2, -1, PathVertex::kRamp), vertex(4, 6, -1, kCut),
          vertex(1, 2, -1, kRapid)},
         true,
         {A, B, B, C, C, C, C, A, A, A},
         {kRed, kRed, kCyan, kCyan, kRed, kRed, kRed, kRed, kRed, kRed},
         {}},
        {"one vertex gives no segment", {vertex(1, 2, -1, kCut)}, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const OffsetEngine::PreviewPolyline line = preview(c.path, c.oldest);
        // Whole lists are compared exactly, which works because the coordinates pass through
        // unchanged. The row's text goes into the message since the loop carries on after a
        // failure.
        EXPECT_EQ(line.points, c.points) << c.what;
        EXPECT_EQ(line.colours, c.colours) << c.what;
        EXPECT_EQ(line.markers, c.markers) << c.what;
    }
}

TEST(PreviewPolyline, ColourTexts)
{
    const glm::vec3 pink(1.0f, 0.0f, 217.0f / 255.0f);
    // The hash is optional, blanks around the text are ignored and so is letter case. The last
    // pair D9 is 217, and 217 / 255 is about 0.851.
    for (const char* text : {"#FF00D9", "FF00D9", "  #FF00D9 ", "ff00d9"}) {
        const glm::vec3 c = PathGenerator::colorHexToVec3(text);
        EXPECT_NEAR(c.x, 1.0f, 1e-6f) << text;
        EXPECT_NEAR(c.y, 0.0f, 1e-6f) << text;
        EXPECT_NEAR(c.z, 0.851f, 1e-3f) << text;
        EXPECT_NEAR(c.z, pink.z, 1e-6f) << text;
    }
    // Text that is not six hex digits falls back to white, as does a null pointer, so a caller
    // cannot tell a bad colour from a real white.
    for (const char* text : {"#GG0000", "red", "", "#12345"})
        EXPECT_EQ(PathGenerator::colorHexToVec3(text), glm::vec3(1.0f)) << text;
    EXPECT_EQ(PathGenerator::colorHexToVec3(nullptr), glm::vec3(1.0f));
}

class PreviewPolylineMesh : public ::testing::Test
{
protected:
    // The generator needs a result holder before it publishes anything; the last part of
    // NothingToShowPublishesNothing shows that it returns silently without one.
    PreviewPolylineMesh() { generator.pathHelper = std::make_shared<PathHelper>(); }

    // Looks the node up by the fixture's own id, not by the active one, so it still finds the node
    // after a test has changed currentCoordinateId.
    AxisNodeMesh* node() { return world.scene.getCoordinateById(world.coordinateId); }

    brenwick::test::EngineScene world;
    // Declared after world because it takes the address of that scene, and is therefore destroyed
    // before it.
    PathGenerator generator{&world.scene};
    // No two rapids are adjacent here, so collapsing leaves this pass as it is.
    const std::vector<PathVertex> pass{vertex(0, 0, 5, kRapid), vertex(0, 0, -1, kCut),
                                       vertex(10, 0, -1, kCut), vertex(10, 5, 5, kRapid)};
};

TEST_F(PreviewPolylineMesh, GoesUnderTheActiveNodeWithItsRecords)
{
    generator.pathHelper->vertices = pass;
    // The iteration is the key under which the new mesh's id is filed, hence the lookups with 3
    // below.
    generator.iteration = 3;
    ContourParam param;
    param.feedRate = 600.0f;
    param.toolNumber = 7;
    generator.genGCodeGeometryToScene(param);

    // Checked before the first lookup by key: operator[] would add an empty entry for a missing
    // key and hide a wrong one.
    ASSERT_EQ(generator.gcodeMeshesUuidMap.size(), 1u);
    ASSERT_EQ(generator.gcodeMeshesUuidMap[3].size(), 1u);
    Mesh* mesh = world.scene.getMeshById(generator.gcodeMeshesUuidMap[3][0]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->parent, node());
    EXPECT_EQ(mesh->name, "gcode_polyline");
    EXPECT_EQ(mesh->kind, MeshType::Toolpath);
    // The markers live only in the derived geometry type, so the mesh has to carry that type and
    // not a plain geometry.
    auto* geometry = dynamic_cast<GCodeGeometry*>(mesh->geometry.get());
    ASSERT_NE(geometry, nullptr);
    const OffsetEngine::PreviewPolyline expected = preview(pass, false);
    EXPECT_EQ(geometry->position.data, expected.points);
    EXPECT_EQ(geometry->color.data, expected.colours);
    EXPECT_EQ(geometry->vertexCodes, expected.markers);
    ASSERT_EQ(generator.generatedParams.size(), 1u);
    EXPECT_EQ(generator.generatedParams[0].toolNumber, 7);
    // The estimate is taken from the raw pass and the feed parameters, not from the padded preview
    // points.
    EXPECT_DOUBLE_EQ(generator.processingTime, OffsetEngine::estimateProcessingTime(pass, param));

    // A second generation without removal adds a second mesh and id.
    generator.genGCodeGeometryToScene(param);
    EXPECT_EQ(generator.gcodeMeshesUuidMap[3].size(), 2u);
    EXPECT_EQ(generator.generatedParams.size(), 2u);
    EXPECT_EQ(node()->attached.size(), 2u);
}

TEST_F(PreviewPolylineMesh, WithoutAnActiveSystemGoesToTheRoot)
{
    // An id that matches no system makes the lookup of the active node fail; the mesh is then
    // added without a parent and can still be found by id.
    world.scene.currentCoordinateId = "no such system";
    generator.pathHelper->vertices = pass;
    generator.genGCodeGeometryToScene(ContourParam());
    ASSERT_EQ(generator.gcodeMeshesUuidMap[0].size(), 1u);
    Mesh* mesh = world.scene.getMeshById(generator.gcodeMeshesUuidMap[0][0]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->parent, nullptr);
    EXPECT_TRUE(node()->attached.empty());
}

TEST_F(PreviewPolylineMesh, NothingToShowPublishesNothing)
{
    // Both overloads print the message without a line break, so the captured text is the same
    // words twice in a row.
    testing::internal::CaptureStdout();
    generator.genGCodeGeometryToScene(ContourParam());
    generator.genGCodeGeometryToScene();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "no valid vertices generated!no valid vertices generated!");

    // One vertex: timed, but no mesh and no record.
    generator.pathHelper->vertices = {vertex(0, 0, -1, kCut)};
    // A value no estimate would leave here: reading 0 afterwards proves that the time is written
    // even though the single vertex yields no mesh.
    generator.processingTime = 99.0;
    generator.genGCodeGeometryToScene(ContourParam());
    EXPECT_EQ(generator.processingTime, 0.0);
    EXPECT_TRUE(generator.gcodeMeshesUuidMap.empty());
    EXPECT_TRUE(generator.generatedParams.empty());
    EXPECT_TRUE(node()->attached.empty());

    // The oldest form still shows the single vertex as an empty mesh.
    generator.genGCodeGeometryToScene();
    // The overload without parameters has nothing to record, so an id appears while
    // generatedParams stays empty.
    ASSERT_EQ(generator.gcodeMeshesUuidMap[0].size(), 1u);
    EXPECT_TRUE(generator.generatedParams.empty());
    Mesh* mesh = world.scene.getMeshById(generator.gcodeMeshesUuidMap[0][0]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->geometry->position.data.empty());

    // Without a result holder: nothing, not even the message.
    generator.pathHelper.reset();
    testing::internal::CaptureStdout();
    generator.genGCodeGeometryToScene(ContourParam());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PreviewPolylineMesh, NewestFormRecordsIntoTheCallersLists)
{
    generator.pathHelper->vertices = pass;
    generator.iteration = 2;
    std::vector<std::string> uuids;
    std::vector<ContourParam> params;
    std::map<int, std::vector<std::string>> uuidMap;
    std::vector<std::vector<glm::vec4>> polylines;
    // Set beforehand so that a stray estimate would show; this form must leave the value alone.
    generator.processingTime = 99.0;
    generator.genGCodeGeometryToSceneNew(ContourParam(), uuids, params, uuidMap, polylines);
    ASSERT_EQ(uuids.size(), 1u);
    EXPECT_EQ(params.size(), 1u);
    // The id goes both into the flat list and into the map under the current iteration, while the
    // generator's own records stay empty.
    EXPECT_EQ(uuidMap[2], uuids);
    EXPECT_NE(world.scene.getMeshById(uuids[0]), nullptr);
    EXPECT_TRUE(generator.gcodeMeshesUuidMap.empty());
    EXPECT_TRUE(generator.generatedParams.empty());
    EXPECT_EQ(generator.processingTime, 99.0); // no estimate here
}

} // namespace
