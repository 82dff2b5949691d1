// The frame of the thread, laser and knife generators: the preview mesh a
// toolpath becomes (merged rapids, transition points, colours and segment
// kinds the export reads back), its time estimate, and the replacement of an
// operation's earlier previews.

#include "tests/toolpath/special/SpecialScene.h"

#include "scene/AxisNodeMesh.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/special/SpecialPreview.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace specialtest;

// Hand-written vertices go through publish, which wraps them in a PathHelper for publishPreview;
// the mesh that comes back is checked against the scene, the map of preview ids and the time. The
// fixture's map and time are shared by the calls within one test, so a second publish adds to the
// list the first one left. Time estimates are checked without a scene, from vertices and a record
// of feeds.
struct PreviewPoint
{
    glm::vec3 position;
    bool blue; // false: red
    int32_t kind;
};

class SpecialFrameTest : public ::testing::Test
{
protected:
    Mesh* publish(const std::vector<PathVertex>& vertices)
    {
        auto helper = std::make_shared<PathHelper>();
        helper->vertices = vertices;
        return SpecialPaths::publishPreview(world.scene, helper, param, map, time);
    }

    brenwick::test::EngineScene world;
    ContourParam param;
    SpecialPaths::PreviewMap map;
    // A marker: 0 after a call means the time was written, 3210 that it was left alone.
    double time = 3210.0;
};

TEST_F(SpecialFrameTest, PreviewPointsCarryTheMoveKinds)
{
    const glm::vec3 a(1, 2, 3), b(4, 5, 6);
    const glm::vec3 red(1, 0, 0), blue(0, 0, 1);
    struct Case
    {
        const char* name;
        std::vector<PathVertex> vertices;
        std::vector<PreviewPoint> expected;
    };
    // A move gives two points, its start and end; a move from a cut to a rapid or a ramp gives
    // six, start and end three times each. In these cases blue marks the move from a rapid onto a
    // cut and red the others. Rapid, cut, rapid thus gives 2 + 6 = 8 points.
    const std::vector<Case> cases = {
        {"three rapids at one place merge into the last",
         {vertex(1, 2, 3, kRapid), vertex(1, 2, 3, kRapid), vertex(1, 2, 3, kRapid),
          vertex(4, 5, 6, kCut)},
         {{a, true, 1}, {b, true, 0}}},
        {"rapid, cut, rapid in one place: no merging, four points into the rapid",
         {vertex(1, 2, 3, kRapid), vertex(1, 2, 3, kCut), vertex(1, 2, 3, kRapid)},
         {{a, true, 1},
          {a, true, 0},
          {a, false, 0},
          {a, false, 0},
          {a, false, 0},
          {a, false, 0},
          {a, false, 0},
          {a, false, 0}}},
        {"a cut into a ramp marks the transition points",
         {vertex(1, 2, 3, kCut), vertex(4, 5, 6, kRamp)},
         {{a, false, 1},
          {a, false, 1},
          {a, false, 1},
          {b, false, 1},
          {b, false, 1},
          {b, false, 0}}},
        {"rapids apart are kept; the move onto a cut is blue",
         {vertex(4, 5, 6, kRapid), vertex(1, 2, 3, kRapid), vertex(4, 5, 6, kCut)},
         {{b, false, 1}, {a, false, 0}, {a, true, 0}, {b, true, 0}}},
        {"any other kind counts as not cutting",
         {vertex(1, 2, 3, kCut), vertex(4, 5, 6, 7)},
         {{a, false, 1}, {b, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // publishPreview appends to the list under its key, so without this the second case would
        // find two ids where one is expected.
        map.clear();
        Mesh* mesh = publish(c.vertices);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, "gcode_polyline");
        EXPECT_EQ(mesh->kind, MeshType::Toolpath);
        GCodeGeometry* line = polylineOf(mesh);
        ASSERT_NE(line, nullptr);
        const auto& points = line->position.data;
        const auto& colours = line->color.data;
        ASSERT_EQ(points.size(), c.expected.size());
        ASSERT_EQ(colours.size(), c.expected.size());
        ASSERT_EQ(line->vertexCodes.size(), c.expected.size());
        for (size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(points[k], c.expected[k].position) << k;
            EXPECT_EQ(colours[k], c.expected[k].blue ? blue : red) << k;
            EXPECT_EQ(line->vertexCodes[k], c.expected[k].kind) << k;
        }
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.at(0), std::vector<std::string>{mesh->uuid});
    }
}

TEST_F(SpecialFrameTest, PreviewHangsUnderTheActiveCoordinateNode)
{
    Mesh* mesh = publish({vertex(0, 0, 0, kRapid), vertex(1, 0, 0, kCut)});
    ASSERT_NE(mesh, nullptr);
    Mesh* node = world.scene.getCoordinateById(world.coordinateId);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(mesh->parent, node);
    EXPECT_EQ(world.scene.getMeshById(mesh->uuid), mesh);

    // A second call adds a second preview under the same key.
    Mesh* second = publish({vertex(0, 0, 0, kRapid), vertex(2, 0, 0, kCut)});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(map.at(0), (std::vector<std::string>{mesh->uuid, second->uuid}));
}

TEST_F(SpecialFrameTest, OneVertexGivesAnEmptyRecordedPreview)
{
    Mesh* mesh = publish({vertex(1, 1, 1, kRapid)});
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(polylineOf(mesh), nullptr);
    // One vertex makes no move, so the line is empty, yet the mesh is still made and recorded and
    // the time goes from 3210 to 0.
    EXPECT_TRUE(polylineOf(mesh)->position.data.empty());
    EXPECT_EQ(map.at(0), std::vector<std::string>{mesh->uuid});
    EXPECT_EQ(time, 0.0);
}

TEST_F(SpecialFrameTest, NoVerticesOrNoHelperChangeNothing)
{
    // An entry under another key shows that a refused call neither adds to the map nor clears it.
    map[3] = {"kept"};
    testing::internal::CaptureStdout();
    EXPECT_EQ(publish({}), nullptr);
    // The capture ends here, so output of the null helper call below is not checked.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no valid vertices generated!");
    EXPECT_EQ(SpecialPaths::publishPreview(world.scene, nullptr, param, map, time), nullptr);
    EXPECT_EQ(time, 3210.0);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(3), std::vector<std::string>{"kept"});
}

TEST_F(SpecialFrameTest, ReplacementTakesNamedMeshesOutWithoutFreeingThem)
{
    Mesh* old = publish({vertex(0, 0, 0, kRapid), vertex(1, 0, 0, kCut)});
    ASSERT_NE(old, nullptr);
    // An id the scene does not know must not stop the removal, and its key must go as well.
    map[2].push_back("no such mesh");
    SpecialPaths::removePreviousPreviews(&world.scene, map);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(world.scene.getMeshById(old->uuid), nullptr);
    // Still a live object: the design area frees it.
    EXPECT_EQ(old->name, "gcode_polyline");
    // The scene no longer holds the mesh, so the test frees it, after the name check that needs it
    // alive.
    delete old;
}

TEST(SpecialFrameTime, FollowsTheFeedOfEachMove)
{
    ContourParam p;
    p.feedRate = 1000.0f;
    p.plungeFeedRate = 300.0f;
    p.maxFeedRate = 3000.0;
    p.safeZ = 15.0f;
    p.startZ = 15.0f;
    ContourParam lifted = p;
    // Safe Z 20 above start Z 15 gives the approach a time of its own: 5 at 3000 is 0.1 s, 15 down
    // to 5 at 300 is 2.0 s, and hypot(30, 40) = 50 across at 3000 is 1.0 s. The remaining 3 + 10
    // at 1000 take 0.78 s.
    lifted.safeZ = 20.0f;
    lifted.enableStartPosition = true;
    ContourParam liftedNoStart = lifted;
    liftedNoStart.enableStartPosition = false;
    // Far off on purpose: if this X were counted, the traverse would add over 9 s.
    liftedNoStart.startX = 500.0f;
    ContourParam noFeeds = p;
    // With both feeds at 0 the estimate must be 0, not the result of a division by zero.
    noFeeds.feedRate = 0.0f;
    noFeeds.plungeFeedRate = 0.0f;
    struct Case
    {
        const char* name;
        std::vector<PathVertex> vertices;
        ContourParam param;
        double seconds;
    };
    // Feeds are per minute, times in seconds. In the first case 20 of cutting at 1000 takes 1.2 s;
    // the rapid lifts 16 to safe Z at 3000 (0.32 s), crosses 10 (0.2 s) and descends 16 at 300
    // (3.2 s); the last 10 at 1000 takes 0.6 s.
    const std::vector<Case> cases = {
        {"one run at one height, a rapid (lift, traverse, descent), a last cut",
         {vertex(0, 0, -1, kCut), vertex(10, 0, -1, kCut), vertex(10, 10, -1, kCut),
          vertex(20, 10, -1, kRapid), vertex(20, 20, -1, kCut)},
         p,
         1.2 + 0.32 + 0.2 + 3.2 + 0.6},
        {"height changes at the plunge feed, the last cut at the feed",
         {vertex(0, 0, 0, kCut), vertex(0, 0, -3, kCut), vertex(0, 0, -6, kCut)},
         p,
         0.6 + 0.18},
        {"approach from the start position, the first move as cutting length",
         {vertex(30, 40, 5, kRapid), vertex(30, 40, 2, kCut), vertex(30, 50, 2, kCut)},
         lifted,
         0.1 + 2.0 + 1.0 + 0.78},
        {"without the start flag the start X and Y do not count",
         {vertex(30, 40, 5, kRapid), vertex(30, 40, 2, kCut), vertex(30, 50, 2, kCut)},
         liftedNoStart,
         0.1 + 2.0 + 0.78},
        {"two vertices: the approach, then the one cut at the feed",
         {vertex(0, 0, 15, kRapid), vertex(10, 0, 15, kCut)},
         p,
         0.6},
        {"a move that does not cut in place: the height at the plunge feed",
         {vertex(5, 5, -2, kCut), vertex(5, 5, 10, kRapid), vertex(5, 5, 10, kRapid)},
         p,
         2.4},
        {"a record without feeds times nothing of its cuts",
         {vertex(0, 0, 0, kCut), vertex(0, 0, -3, kCut), vertex(0, 0, -6, kCut)},
         noFeeds,
         0.0},
        {"one vertex", {vertex(0, 0, 0, kRapid)}, p, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SpecialPaths::estimateMachiningTime(c.vertices, c.param), c.seconds, 1e-9)
            << c.name;
}

TEST(SpecialFrameScene, WithoutAnActiveNodeThePreviewGoesToTheTopLevel)
{
    // This scene has no coordinate node to hang the preview under, so the active frame must be the
    // identity matrix.
    Scene scene;
    SpecialPaths::PreviewMap map;
    double time = 0.0;
    auto helper = std::make_shared<PathHelper>();
    helper->vertices = {vertex(0, 0, 0, kRapid), vertex(1, 0, 0, kCut)};
    Mesh* mesh = SpecialPaths::publishPreview(scene, helper, ContourParam(), map, time);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(scene.getMeshById(mesh->uuid), mesh);
    EXPECT_EQ(SpecialPaths::toActiveFrame(scene), glm::mat4(1.0f));
}

} // namespace
