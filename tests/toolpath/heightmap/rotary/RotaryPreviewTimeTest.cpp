// The rotary preview and its time: the A axis caps every speed at the
// vertex's distance from the X axis, the per-vertex codes, flags and speeds
// reach the geometry's entries, bad feeds and vertices on the axis add no
// infinite time, lists of the wrong length are refused before anything is
// made, and both preview names do the same.
#include "tests/toolpath/heightmap/rotary/RotaryRunScene.h"

#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using rotarytest::ReadableRotary;
using rotarytest::RotaryRunScene;

namespace {

// The engine's result lists: flag k = 100 k, Z flag k % 2, speed k / 10.
void loadResult(fbvh::FBVH& e, const std::vector<glm::vec4>& path)
{
    // Clearing first lets one test load several paths into the same engine; without it the second
    // load would append to the first path.
    e.clearData();
    for (std::size_t k = 0; k < path.size(); ++k) {
        e.emplace_back_Data(0, glm::vec3(path[k]), 0.0, int(100 * k), unsigned(k % 2),
                            glm::vec3(0.0f), double(k) / 10.0, fbvh::LocationIndex{});
        // The append call is given only x, y and z, so w, which marks links, is written onto the
        // new vertex afterwards. Leave this out and the link cases no longer test links.
        e.pathVertex.back().w = path[k].w;
    }
}

// F 1000, P 500, rapid 3000, start and safe heights 10.
ContourParam rotaryTimed()
{
    // At radius 10 the cap of 314.16 lies below all three speeds, so it governs every move there.
    // Start height 10 equals the height of those paths' first vertex, so their approach takes no
    // time.
    ContourParam p;
    p.feedRate = 1000.0f;
    p.plungeFeedRate = 500.0f;
    p.maxFeedRate = 3000.0;
    p.safeZ = 10.0f;
    p.startZ = 10.0f;
    p.stepDown = 1.0f;
    return p;
}

// Millimetres over mm/min give minutes, hence the factor 60: 10 mm at 1000 mm/min is 0.6 s.
double secondsAt(double length, double speed)
{
    return length / speed * 60.0;
}

} // namespace

TEST(RotaryPreviewTime, TheAxisCapsTheFeedAtTheVertexRadius)
{
    ReadableRotary rotary(nullptr);
    struct Case
    {
        const char* name;
        std::vector<glm::vec4> path;
        ContourParam param;
        double expected;
    };
    ContourParam zeroFeed = rotaryTimed();
    zeroFeed.feedRate = 0.0f;
    ContourParam nanFeed = rotaryTimed();
    nanFeed.feedRate = std::numeric_limits<float>::quiet_NaN();
    ContourParam fromStart = rotaryTimed();
    // From (-30, 40) at height 10 to the first vertex (0, 0, 10) is a 3-4-5 triangle, so the
    // approach is 50 mm long and lies level.
    fromStart.enableStartPosition = true;
    fromStart.startX = -30.0f;
    fromStart.startY = 40.0f;
    ContourParam startIgnored = fromStart;
    startIgnored.enableStartPosition = false;
    // Radius 10: the cap 10 x 30 x 1.0472 = 314.16 mm/min.
    const double cap10 = 314.16;
    // At radius 10, 10 mm takes 10 / 314.16 * 60, about 1.91 s. At radius 100 the cap is 3141.6,
    // above both feeds, so the 90 mm from start height 10 up to 100 runs at 500 and the cut at
    // 1000. On the axis a cap of zero would give infinite time, so the plain feeds are expected.
    const Case cases[] = {
        {"radius 10, capped", {{0, 0, 10, 0}, {10, 0, 10, 0}}, rotaryTimed(), secondsAt(10, cap10)},
        {"radius 100, feed below the cap",
         {{0, 0, 100, 0}, {10, 0, 100, 0}},
         rotaryTimed(),
         secondsAt(90, 500) + secondsAt(10, 1000)},
        {"on the axis: no cap",
         {{0, 0, 0, 0}, {10, 0, 0, 0}},
         rotaryTimed(),
         secondsAt(10, 500) + secondsAt(10, 1000)},
        {"one vertex", {{0, 0, 10, 0}}, rotaryTimed(), 0.0},
        {"zero feed adds nothing", {{0, 0, 10, 0}, {10, 0, 10, 0}}, zeroFeed, 0.0},
        {"a feed that is no number adds nothing", {{0, 0, 10, 0}, {10, 0, 10, 0}}, nanFeed, 0.0},
        {"from the start position",
         {{0, 0, 10, 0}, {10, 0, 10, 0}},
         fromStart,
         secondsAt(50, cap10) + secondsAt(10, cap10)},
        {"start position off", {{0, 0, 10, 0}, {10, 0, 10, 0}}, startIgnored, secondsAt(10, cap10)},
        // Two links in a row: the segment between them is timed as cutting;
        // the link after them (traverse, descent, plunge) is capped too.
        {"two links",
         {{0, 0, 10, 0}, {5, 0, 10, 1}, {10, 0, 10, 1}, {15, 0, 10, 0}},
         rotaryTimed(),
         secondsAt(10, cap10) + secondsAt(5, cap10) + secondsAt(2, cap10) + secondsAt(2, cap10)},
    };
    for (const Case& c : cases) {
        const double t = rotary.getEstimatedProcessingTimeFromPathvertex(c.path, c.param);
        EXPECT_TRUE(std::isfinite(t)) << c.name;
        // The tolerance is tight enough to pin the rounded factor 1.0472: using pi / 3 instead
        // shifts the 1.91 s by about 4e-6 s and fails.
        EXPECT_NEAR(t, c.expected, 1e-9) << c.name;
    }
}

TEST(RotaryPreviewTime, EntriesCarryTheirVerticesCodesFlagsAndSpeeds)
{
    RotaryRunScene s;
    fbvh::FBVH& e = s.rotary.engine();
    struct Case
    {
        float nextW;
        std::size_t entries;
    };
    // Both paths start with w = 1; the w of the second vertex alone decides whether the move
    // becomes six entries or a plain pair.
    for (const Case c : {Case{0.0f, 6u}, Case{0.1f, 2u}}) {
        SCOPED_TRACE(c.nextW);
        loadResult(e, {{1, 0, 10, 1.0f}, {2, 0, 10, c.nextW}});
        s.rotary.genGCodeGeometryToScene(rotaryTimed());
        // Previews pile up over the two rounds, so the newest is the last one in the list.
        const GCodeGeometry* g = s.previewGeometry(s.rotary.meshesUuids.back());
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->position.data.size(), c.entries);
        for (std::size_t k = 0; k < c.entries; ++k) {
            // The entry stands for vertex 0 or 1: its position says which.
            const std::size_t v = g->position.data[k].x == 1.0f ? 0 : 1;
            // Vertex 1 carries code 100, flag 1 and speed 0.1 while vertex 0 carries zeros, so an
            // entry that took its neighbour's values shows up.
            EXPECT_EQ(g->vertexCodes[k], int(100 * v));
            EXPECT_EQ(g->vertexFlags[k], int(v % 2));
            EXPECT_EQ(g->vertexValues[k], double(v) / 10.0);
            EXPECT_EQ(g->color.data[k], glm::vec3(1.0f, 0.0f, 0.0f));
        }
    }
    // Filed under the current tool, its record kept beside it.
    EXPECT_EQ(s.rotary.getMapGcodeMeshesUuid().at(0), s.rotary.meshesUuids);
    EXPECT_EQ(s.rotary.getContourParams().size(), 2u);
}

TEST(RotaryPreviewTime, OneVertexOrNoEngineMakesNoPreview)
{
    RotaryRunScene s;
    // This call has to come before engine() is first used, or the case without an engine is no
    // longer covered.
    s.rotary.genGCodeGeometryToScene(rotaryTimed()); // no engine yet
    loadResult(s.rotary.engine(), {{0, 0, 10, 0}});
    s.rotary.genGCodeGeometryToScene(rotaryTimed());
    EXPECT_TRUE(s.rotary.meshesUuids.empty());
    EXPECT_TRUE(s.rotary.getMapGcodeMeshesUuid().empty());
    // Nothing in this test sets a time, so neither call may touch the value the fixture began
    // with.
    EXPECT_EQ(s.rotary.getProcessingTime(), 3210.0);
}

TEST(RotaryPreviewTime, ListsOfTheWrongLengthAreRefusedBeforeAnythingIsMade)
{
    struct Case
    {
        const char* list;
        void (*shorten)(fbvh::FBVH&);
    };
    // Against three vertices the lists hold 0, 2 and 4 elements, so an empty, a short and an
    // overlong list are each covered.
    const Case cases[] = {
        {"path flag", [](fbvh::FBVH& e) { e.pathFlags.clear(); }},
        {"Z flag", [](fbvh::FBVH& e) { e.pathZFlags.pop_back(); }},
        {"speed", [](fbvh::FBVH& e) { e.speeds.push_back(1.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        RotaryRunScene s;
        fbvh::FBVH& e = s.rotary.engine();
        loadResult(e, {{0, 0, 10, 0}, {5, 0, 10, 0}, {9, 0, 10, 0}});
        c.shorten(e);
        // Counted before the call, so a mesh made ahead of the exception would be noticed.
        const std::size_t before = s.meshCount();
        // A try block instead of EXPECT_THROW, because the message must also name the offending
        // list.
        try {
            s.rotary.genGCodeGeometryToScene(rotaryTimed());
            ADD_FAILURE() << "not refused";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.list), std::string::npos) << error.what();
        }
        EXPECT_EQ(s.meshCount(), before);
        EXPECT_TRUE(s.rotary.meshesUuids.empty());
        EXPECT_EQ(s.rotary.getProcessingTime(), 3210.0);
    }
}

TEST(RotaryPreviewTime, BothNamesMakeTheSamePreviewAndTimesAddUp)
{
    RotaryRunScene s;
    fbvh::FBVH& e = s.rotary.engine();
    const std::vector<glm::vec4> path{{0, 0, 10, 0}, {5, 3, 9, 1}, {6, 0, 10, 0}, {9, -2, 8, 0}};
    loadResult(e, path);
    s.rotary.genGCodeGeometryToScene(rotaryTimed());
    // Read between the two calls, since the second one adds its own time to the total.
    const double once = s.rotary.getProcessingTime();
    s.rotary.genGCodeGeometryToScene2(rotaryTimed());
    ASSERT_EQ(s.rotary.meshesUuids.size(), 2u);
    const GCodeGeometry* a = s.previewGeometry(s.rotary.meshesUuids[0]);
    const GCodeGeometry* b = s.previewGeometry(s.rotary.meshesUuids[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->position.data, b->position.data);
    EXPECT_EQ(a->color.data, b->color.data);
    EXPECT_EQ(a->vertexCodes, b->vertexCodes);
    EXPECT_EQ(a->vertexFlags, b->vertexFlags);
    EXPECT_EQ(a->vertexValues, b->vertexValues);
    // The first preview's time stands alone: it equals the estimate for the path, with nothing
    // carried over from the fixture's starting value.
    EXPECT_NEAR(once, s.rotary.getEstimatedProcessingTimeFromPathvertex(path, rotaryTimed()),
                1e-12);
    EXPECT_NEAR(s.rotary.getProcessingTime(), 2.0 * once, 1e-9);
}

TEST(RotaryPreviewTime, WithoutAnActiveFrameThePreviewGoesToTheSceneRoot)
{
    // Declared before the rotary object that holds its address, so it is destroyed after it.
    Scene bare;
    ReadableRotary rotary(&bare);
    loadResult(rotary.engine(), {{0, 0, 10, 0}, {5, 0, 10, 0}});
    rotary.genGCodeGeometryToScene(rotaryTimed());
    ASSERT_EQ(rotary.meshesUuids.size(), 1u);
    Mesh* mesh = bare.getMeshById(rotary.meshesUuids[0]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->parent, nullptr);
    EXPECT_EQ(mesh->kind, MeshType::Toolpath);
}
