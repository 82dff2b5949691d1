/*
 * Checks how ConnectLayerSegments turns the separate segments of a layer into one closed path. The
 * tests build short segments, optionally put thin walls between them, and call it through the
 * Connection fixture, which holds the header and frame and fixes the remaining settings. Results
 * are read back from the same MdsLayer: the path, the counters, and the segments themselves, since
 * a pruned segment stays in its slot as an empty vector. Link checks are off in the first two
 * tests and on in the last two.
 */
#include "toolpath/fouraxis/contours/LayerConnection.h"
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

using namespace FourAxisContours;
namespace shapes = brenwick::test::fouraxis;

namespace {

using Segment = std::vector<PipelinePose>;
using Contours = std::vector<std::vector<glm::vec3>>;

PipelinePose linePose(float x, float y = 0.0f, const glm::vec3& d = {0, 1, 0})
{
    PipelinePose pose;
    pose.position = glm::vec3(x, y, 0);
    pose.toolDirection = d;
    return pose;
}

// A straight segment along x from x0, length long, poses 0.25 apart (and
// its end).
Segment lineSegment(float x0, float length)
{
    // The steps are exact in binary, so t does not drift: length 2 gives t = 0 to 1.75, eight
    // poses, and the end makes nine. The loop stops before length, so the end is not doubled.
    Segment s;
    for (float t = 0.0f; t < length; t += 0.25f)
        s.push_back(linePose(x0 + t));
    s.push_back(linePose(x0 + length));
    return s;
}

// Thin walls across the x axis at each given x: every link crossing one is
// refused by the planar test.
Contours wallsAt(const std::vector<float>& xs)
{
    // Each wall is 0.2 wide and spans y from -1 to 1, so it stands across a link along y = 0 but
    // not across one at y = 3.
    Contours walls;
    for (const float x : xs)
        walls.push_back({{x - 0.1f, -1, 0}, {x + 0.1f, -1, 0}, {x + 0.1f, 1, 0}, {x - 0.1f, 1, 0}});
    return walls;
}

struct Connection
{
    MdsLayerSet header;
    // The layer normal is +z, so the poses and walls, which have z = 0, lie in the layer plane.
    LayerFrame frame = MakeLayerFrame(glm::vec3(0, 0, 1));

    void connect(MdsLayer& layer, const Contours* obstacles, bool checks,
                 std::shared_ptr<const ToolCollision::Mesh> mesh = nullptr,
                 const ToolGeometry* tool = nullptr)
    {
        ConnectLayerSegments(layer, obstacles, header, frame, checks, false, 0.1f, 0.0f, 30.0f,
                             std::move(mesh), tool, false);
    }
};

} // namespace

TEST(LayerConnection, EmptyAndSinglePoseLayers)
{
    Connection c;
    MdsLayer empty;
    empty.segments = {{}, {}};
    // The counters start at nonzero values so that a reset shows.
    empty.reusedChainEdges = 5;
    empty.safetyRetracts = 2;
    empty.directLinks = 3;
    c.connect(empty, nullptr, false);
    EXPECT_TRUE(empty.path.empty());
    EXPECT_EQ(empty.reusedChainEdges, 0u);
    EXPECT_EQ(empty.safetyRetracts, 0u);
    EXPECT_EQ(empty.directLinks, 3u); // counted by earlier steps, kept

    MdsLayer single;
    single.segments = {{linePose(1, 2)}};
    c.connect(single, nullptr, false);
    ASSERT_EQ(single.path.size(), 1u);
    EXPECT_EQ(single.path[0].position, glm::vec3(1, 2, 0));
}

TEST(LayerConnection, WithoutChecksOnlyDirectMovesAndThePathCloses)
{
    Connection c;
    MdsLayer layer;
    layer.segments = {lineSegment(0, 2), lineSegment(5, 2), lineSegment(0, 1)};
    layer.segments[2] = {linePose(6, 3), linePose(2, 3)};
    // The wall stands in the gap between x = 2 and x = 5. With checks off it must have no effect:
    // no rapid pose and no retract.
    const Contours walls = wallsAt({3.5f});
    c.connect(layer, &walls, false);
    ASSERT_FALSE(layer.path.empty());
    for (const PipelinePose& p : layer.path)
        EXPECT_EQ(p.rapid, 0);
    EXPECT_EQ(layer.safetyRetracts, 0u);
    EXPECT_EQ(layer.path.front().position, layer.path.back().position);
    EXPECT_EQ(layer.segments[1].size(), 9u); // nothing dropped
    // a segment repeating its first pose closes without adding any
    MdsLayer loop;
    loop.segments = {{linePose(0), linePose(1), linePose(1, 1), linePose(0)}};
    c.connect(loop, nullptr, false);
    EXPECT_EQ(loop.path.size(), 4u);
}

TEST(LayerConnection, ShortIsolatedStretchesArePruned)
{
    // Short segments cut off by walls are dropped while their lengths total at most 3: 1 + 1 + 1
    // goes, but 1 + 1 + 1 + 0.25 leaves all six segments. The other rows show what keeps a short
    // segment: a layer of just two, a second candidate in a layer of three, or a contour index of
    // -1.
    struct Case
    {
        const char* name;
        std::vector<float> lengths; // segments 10 apart, walls between all
        std::vector<std::int32_t> contours;
        std::vector<bool> dropped;
    } cases[] = {
        {"three segments, one candidate", {5, 0.5f, 5}, {}, {false, true, false}},
        {"three segments, two candidates", {5, 0.5f, 0.5f}, {}, {false, false, false}},
        {"a negative contour index", {5, 0.5f, 5}, {0, -1, 0}, {false, false, false}},
        {"exactly three short lengths", {5, 1, 1, 1, 5}, {}, {false, true, true, true, false}},
        {"slightly more", {5, 1, 1, 1, 0.25f, 5}, {}, {false, false, false, false, false, false}},
        {"too few segments", {0.5f, 5}, {}, {false, false}},
    };
    for (const Case& k : cases) {
        Connection c;
        MdsLayer layer;
        std::vector<float> walls;
        for (std::size_t i = 0; i < k.lengths.size(); ++i) {
            layer.segments.push_back(lineSegment(10.0f * float(i), k.lengths[i]));
            // Segment i starts at 10i and is at most 5 long, so its wall at 10i + 7.5 stands in
            // the gap before the next one.
            walls.push_back(10.0f * float(i) + 7.5f);
        }
        layer.segmentContours = k.contours;
        const Contours obstacles = wallsAt(walls);
        c.connect(layer, &obstacles, true);
        for (std::size_t i = 0; i < k.lengths.size(); ++i)
            EXPECT_EQ(layer.segments[i].empty(), k.dropped[i]) << k.name << " segment " << i;
        EXPECT_EQ(layer.path.front().position, layer.path.back().position) << k.name;
    }
}

TEST(LayerConnection, TurnsBeyondFiveDegreesInsideASegmentBecomeLinks)
{
    const ToolGeometry tool{1, 1, 1.0, 1.0, 10.0, 5.0, 0.0};
    // The box is far from the segment and cannot block a move. It is there to supply a model,
    // because CheckLinkMove sets no limits without one.
    const auto mesh = std::make_shared<const ToolCollision::Mesh>(
        shapes::boxTriangles({100, 100, 100}, {101, 101, 101}), PlanningFrame{});
    const Contours none;
    struct Case
    {
        float degrees;
        std::uint64_t retracts;
    } cases[] = {{4.99f, 0}, {5.01f, 2}}; // the turn, then the closing link turning back
    for (const Case& k : cases) {
        const float a = k.degrees * Math::kPiF / 180.0f;
        MdsLayer layer;
        // The poses are only 0.05 apart, so the turn and not the length decides whether the
        // segment is split.
        layer.segments = {
            {linePose(5, 0, {1, 0, 0}), linePose(5, 0.05f, {std::cos(a), std::sin(a), 0})}};
        Connection c;
        c.connect(layer, &none, true, mesh, &tool);
        EXPECT_EQ(layer.safetyRetracts, k.retracts) << k.degrees;
    }
}
