// The relief preview's line list and the distance-over-feed time: link
// segments red and cutting ones blue, the zero-length marks around a link
// into a vertex of w 0.0, the start flag on the first entry only, per-vertex
// lists carried to their entries, and a time that never becomes infinite or
// NaN from a bad feed.
#include "toolpath/heightmap/relief/PreviewSegments.h"

#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/support/EngineScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

const glm::vec3 kRed(1.0f, 0.0f, 0.0f);
const glm::vec3 kBlue(0.0f, 0.0f, 1.0f);

ReliefPreview::Segments segmentsOf(const std::vector<glm::vec4>& path)
{
    return ReliefPreview::buildSegments(path, kRed, kBlue);
}

// Feeds that make every term easy to read: F 100, P 50, rapid 1000, the
// start and safe heights 15, one step-down.
ContourParam timedRecord()
{
    ContourParam p;
    p.feedRate = 100.0f;
    p.plungeFeedRate = 50.0f;
    p.maxFeedRate = 1000.0;
    p.safeZ = 15.0f;
    p.startZ = 15.0f;
    p.stepDown = 1.0f;
    return p;
}

double seconds(double length, double speed)
{
    return length / speed * 60.0;
}

TEST(ReliefPreviewTime, TwoCuttingVerticesMakeOneBlueSegmentAndTheirTime)
{
    const std::vector<glm::vec4> path{{0, 0, -1, 0}, {3, 4, -1, 0}};
    const ReliefPreview::Segments s = segmentsOf(path);
    ASSERT_EQ(s.positions.size(), 2u);
    EXPECT_EQ(s.colours, (std::vector<glm::vec3>{kBlue, kBlue}));
    EXPECT_EQ(ReliefPreview::startFlags(s), (std::vector<int32_t>{1, 0}));
    // Approach: down from the start height at the plunge feed, then 5 mm.
    EXPECT_DOUBLE_EQ(ReliefPreview::estimatedSeconds(path, timedRecord()),
                     seconds(16, 50) + seconds(5, 100));
}

TEST(ReliefPreviewTime, LinkIntoExactZeroAddsZeroLengthMarks)
{
    struct Case
    {
        float nextW;
        std::vector<std::size_t> sources;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 0, 1, 1, 1}}, // three red segments, two of no length
        {0.1f, {0, 1}},             // a raster vertex: one red segment
    };
    for (const Case& c : cases) {
        const ReliefPreview::Segments s = segmentsOf({{1, 2, 3, 1.0f}, {4, 5, 6, c.nextW}});
        EXPECT_EQ(s.sources, c.sources) << "w " << c.nextW;
        for (const glm::vec3& colour : s.colours)
            EXPECT_EQ(colour, kRed);
        EXPECT_EQ(ReliefPreview::startFlags(s).front(), 1);
    }
}

TEST(ReliefPreviewTime, TwoLinksCountAsCuttingAndNaNIsNoLink)
{
    const std::vector<glm::vec4> path{{0, 0, 0, 0}, {10, 0, 0, 1}, {20, 0, 0, 1}};
    const ReliefPreview::Segments s = segmentsOf(path);
    EXPECT_EQ(s.sources, (std::vector<std::size_t>{0, 1, 1, 2}));
    EXPECT_EQ(s.colours[2], kRed);
    // i = 1 ends at a link: both segments are one cutting run at F.
    EXPECT_DOUBLE_EQ(ReliefPreview::estimatedSeconds(path, timedRecord()),
                     seconds(15, 50) + seconds(20, 100));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(segmentsOf({{0, 0, 0, nan}, {1, 0, 0, 0}}).colours.front(), kBlue);
}

TEST(ReliefPreviewTime, LinkTermsReplaceThePendingFirstSegment)
{
    // The second vertex is a link, the third a cutting vertex: the first
    // segment's 10 mm are never counted.
    const std::vector<glm::vec4> path{
        {0, 0, -1, 0}, {10, 0, -1, 1}, {10, 5, -2, 0}, {20, 5, -2, 0}};
    const double h = 1.0;
    const double expected = seconds(16, 50) +                         // approach
                            seconds(16, 1000) + seconds(5, 1000) +    // retract, traverse
                            seconds(std::abs(-2 + 2 * h - 15), 100) + // descent
                            seconds(2 * h, 50) +                      // plunge
                            seconds(10, 100);                         // the last run
    EXPECT_DOUBLE_EQ(ReliefPreview::estimatedSeconds(path, timedRecord()), expected);
}

TEST(ReliefPreviewTime, StartPositionOnlyWhenEnabled)
{
    const std::vector<glm::vec4> path{{3, 4, 15, 0}, {3, 4, 14, 0}};
    ContourParam p = timedRecord();
    p.startX = 0.0f;
    p.startY = 0.0f;
    const double without = ReliefPreview::estimatedSeconds(path, p);
    p.enableStartPosition = true;
    EXPECT_DOUBLE_EQ(ReliefPreview::estimatedSeconds(path, p) - without, seconds(5, 1000));
}

TEST(ReliefPreviewTime, ShortPathsHaveNoSegmentsAndNoTime)
{
    for (const std::vector<glm::vec4>& path :
         {std::vector<glm::vec4>{}, std::vector<glm::vec4>{{1, 2, 3, 0}}}) {
        EXPECT_TRUE(segmentsOf(path).positions.empty());
        EXPECT_EQ(ReliefPreview::estimatedSeconds(path, timedRecord()), 0.0);
    }
}

TEST(ReliefPreviewTime, BadFeedsAddNoTimeInsteadOfInfinityOrNaN)
{
    const std::vector<glm::vec4> path{{0, 0, -1, 0}, {3, 4, -1, 0}};
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float feed;
        float plunge;
        double expected;
    };
    const Case cases[] = {
        {0.0f, 50.0f, seconds(16, 50)},  // the cut adds nothing
        {-5.0f, 50.0f, seconds(16, 50)}, // nor does a negative feed
        {nan, 50.0f, seconds(16, 50)},
        {100.0f, 0.0f, seconds(5, 100)}, // the approach adds nothing
        {100.0f, inf, seconds(5, 100)},
    };
    for (const Case& c : cases) {
        ContourParam p = timedRecord();
        p.feedRate = c.feed;
        p.plungeFeedRate = c.plunge;
        const double t = ReliefPreview::estimatedSeconds(path, p);
        EXPECT_TRUE(std::isfinite(t)) << c.feed << " " << c.plunge;
        EXPECT_DOUBLE_EQ(t, c.expected) << c.feed << " " << c.plunge;
    }
}

TEST(ReliefPreviewTime, SpeedCapLimitsTheFeedAndZeroCapIsNone)
{
    // Two cutting vertices 10 mm from the X axis: the cap is 314.16 mm/min.
    const std::vector<glm::vec4> path{{0, 0, 10, 0}, {5, 0, 10, 0}};
    ContourParam p = timedRecord();
    p.feedRate = 1000.0f;
    p.plungeFeedRate = 1000.0f;
    p.startZ = 10.0f;
    p.safeZ = 10.0f;
    const auto rotary = [](const glm::vec4& v) {
        return std::sqrt(double(v.y) * v.y + double(v.z) * v.z) * 30.0 * 1.0472;
    };
    EXPECT_NEAR(ReliefPreview::estimatedSeconds(path, p, rotary), seconds(5, 314.16), 1e-9);
    EXPECT_DOUBLE_EQ(ReliefPreview::estimatedSeconds(path, p, [](const glm::vec4&) { return 0.0; }),
                     seconds(5, 1000));
}

TEST(ReliefPreviewTime, PerVertexListsFollowTheirEntries)
{
    const std::vector<glm::vec4> path{{0, 0, 0, 1}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    const ReliefPreview::Segments s = segmentsOf(path);
    const std::vector<double> speeds{0.5, 1.5, 2.5};
    const std::vector<double> carried = ReliefPreview::perEntry(speeds, s, path.size(), "speed");
    ASSERT_EQ(carried.size(), s.positions.size());
    for (std::size_t k = 0; k < carried.size(); ++k)
        EXPECT_EQ(carried[k], speeds[s.sources[k]]);
    EXPECT_THROW(ReliefPreview::perEntry(std::vector<double>{1.0}, s, path.size(), "speed"),
                 std::invalid_argument);
}

TEST(ReliefPreviewTime, PublishedUnderTheActiveSystemOrTheRoot)
{
    const ReliefPreview::Segments s = segmentsOf({{0, 0, 0, 0}, {1, 0, 0, 0}});
    {
        brenwick::test::EngineScene work;
        Mesh* mesh = ReliefPreview::publish(work.scene, s);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, "gcode_polyline");
        EXPECT_EQ(mesh->kind, MeshType::Toolpath);
        EXPECT_EQ(mesh->parent,
                  static_cast<Mesh*>(work.scene.getCoordinateById(work.coordinateId)));
        auto* geometry = dynamic_cast<GCodeGeometry*>(mesh->geometry.get());
        ASSERT_NE(geometry, nullptr);
        EXPECT_EQ(geometry->vertexCodes, (std::vector<int32_t>{1, 0}));
        EXPECT_EQ(ReliefPreview::publish(work.scene, segmentsOf({})), nullptr);
    }
    Scene bare;
    Mesh* mesh = ReliefPreview::publish(bare, s);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->parent, nullptr);
    EXPECT_EQ(bare.getMeshById(mesh->uuid), mesh);
}

} // namespace
