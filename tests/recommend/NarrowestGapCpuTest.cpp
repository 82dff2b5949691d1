// The narrowest gap on the processor: drawings, paths, 3D segments, the
// probe points and segments, and sampling.
#include "recommend/detect/NarrowestDetector.h"
#include "tests/recommend/NarrowGapCases.h"

#include "tests/support/shapes/DetectorMeshes.h"

#include <gtest/gtest.h>

using namespace brenwick::test::shapes;

namespace {

Clipper2Lib::PathD gapPath(const Ring& ring)
{
    Clipper2Lib::PathD path;
    for (const glm::dvec2& p : ring)
        path.emplace_back(p.x, p.y);
    return path;
}

} // namespace

TEST(NarrowestGapCpu, Drawings)
{
    NarrowestDetector detector(detect::GapDevice::Processor);
    for (const NarrowGapCase& c : narrowGapCases()) {
        DetectorMeshList meshes;
        for (const PlacedRing& d : c.drawings)
            meshes.add(drawingMesh(d.ring, d.world));
        const float value = detector.detect(meshes.list, c.outside);
        if (c.expected < 0.0f)
            EXPECT_EQ(value, -1.0f) << c.name;
        else
            EXPECT_NEAR(value, c.expected, 1e-3) << c.name;
    }
    // Only drawings of three or more points are measured.
    DetectorMeshList others;
    others.add(triangleMesh({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 1, 2}));
    others.add(drawingMesh({{0, 0}, {10, 0}}));
    EXPECT_EQ(detector.detect(others.list, false), -1.0f);
}

TEST(NarrowestGapCpu, Paths)
{
    NarrowestDetector detector(detect::GapDevice::Processor);
    EXPECT_EQ(detector.detect(std::vector<Clipper2Lib::PathD>{}), 0.0f);
    EXPECT_EQ(detector.detect({gapPath(rectangleRing(0, 0, 1, 1))}), 0.0f);
    // Thin strips measure nothing on their own; between them only while the
    // strips lie within 100 of each other on every axis.
    const Clipper2Lib::PathD strip = gapPath(rectangleRing(0, 0, 10, 0.5));
    EXPECT_NEAR(detector.detect({strip, gapPath(rectangleRing(0, 50, 10, 0.5))}), 49.5f, 1e-3);
    EXPECT_EQ(detector.detect({strip, gapPath(rectangleRing(0, 150, 10, 0.5))}), 0.0f);
    // A slot within one outline counts as a gap.
    const Ring slot = {{0, 0}, {20, 0}, {20, 10}, {12, 10}, {12, 5}, {8, 5}, {8, 10}, {0, 10}};
    EXPECT_NEAR(detector.detect({gapPath(slot)}), 4.0f, 1e-3);
}

// A closed outline measures the same from whichever of its points it is
// drawn: a run of short edges stays one stretch even when it wraps round the
// first point.
TEST(NarrowestGapCpu, AnyFirstPointOfAnOutline)
{
    NarrowestDetector detector(detect::GapDevice::Processor);
    const struct
    {
        const char* name;
        Ring ring;
        float expected;
    } cases[] = {
        {"slot with corners of 2", roundedSlotRing(2.0), 6.0f},
        {"slot with round ends", roundedSlotRing(2.5), 6.0f},
        {"slot with round ends, reversed", reversedRing(roundedSlotRing(2.5)), 6.0f},
    };
    for (const auto& c : cases)
        for (size_t first = 0; first < c.ring.size(); ++first)
            EXPECT_NEAR(detector.detect({gapPath(startedAt(c.ring, first))}), c.expected, 1e-3)
                << c.name << ", drawn from point " << first;
}

TEST(NarrowestGapCpu, Segments)
{
    NarrowestDetector detector(detect::GapDevice::Processor);
    using Pair = std::pair<glm::vec3, glm::vec3>;
    EXPECT_NEAR(detector.detect({Pair{{0, 0, 0}, {10, 0, 0}}, Pair{{0, 0, 2}, {10, 0, 2}}}), 2.0f,
                1e-4);
    // Closer than the counted distance (squared 0.05).
    EXPECT_EQ(detector.detect({Pair{{0, 0, 0}, {10, 0, 0}}, Pair{{0, 0.1f, 0}, {10, 0.1f, 0}}}),
              0.0f);
    EXPECT_EQ(detector.detect(std::vector<Pair>{}), 0.0f);
}

TEST(NarrowestGapCpu, ProbePointsAndSegments)
{
    NarrowestDetector detector(detect::GapDevice::Processor);
    std::vector<Point_LineIndex_CL> points;
    std::vector<LineData_CL> segments;
    // Long bottom, short right, long top, short left; the index runs on
    // into the second outline.
    detector.setPointLineIndex(
        {gapPath(rectangleRing(0, 0, 10, 1)), gapPath(rectangleRing(20, 0, 10, 10))}, points,
        segments);
    ASSERT_EQ(segments.size(), 6u);
    const int32_t segmentIndices[] = {0, 2, 4, 5, 6, 7};
    // The end points' indices bound their outline's: 0 to 3, then 4 to 7.
    for (size_t i = 0; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i].line_index, segmentIndices[i]) << i;
        EXPECT_EQ(segments[i].a.line_index, i < 2 ? 0 : 4) << i;
        EXPECT_EQ(segments[i].b.line_index, i < 2 ? 3 : 7) << i;
    }
    // 200 probes along each edge of 10, two at the ends of each short edge.
    ASSERT_EQ(points.size(), 200u + 2u + 200u + 2u + 4u * 200u);
    EXPECT_EQ(points[199].line_index, 0);
    EXPECT_NEAR(points[199].x, 9.95f, 1e-4);
    EXPECT_EQ(points[200].line_index, 1);
    EXPECT_EQ(points[201].line_index, 1);
    EXPECT_EQ(points[202].line_index, 2);
    // The trailing short edge keeps index 3 to itself; the next outline
    // starts at 4.
    EXPECT_EQ(points[402].line_index, 3);
    EXPECT_EQ(points[403].line_index, 3);
    EXPECT_EQ(points[404].line_index, 4);
}

TEST(NarrowestGapCpu, SampleLine)
{
    EXPECT_TRUE(sampleLine({1, 2, 3}, {1, 2, 3}, 0.05f).empty());
    const std::vector<glm::vec3> points = sampleLine({0, 0, 0}, {0.12f, 0, 0}, 0.05f);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[0].x, 0.0f);
    EXPECT_NEAR(points[1].x, 0.05f, 1e-7);
    EXPECT_NEAR(points[2].x, 0.10f, 1e-7);
}

// The default's choice: a processor device never, a graphics device from
// kDeviceGapSegments segments on, and with no device at all the device is
// tried at every size, so that the result says why it did not run.
TEST(NarrowestGapCpu, TheDefaultTriesTheDeviceWhereItPays)
{
    struct Case
    {
        ComputeDeviceKind kind;
        size_t segments;
        bool tried;
    };
    const size_t edge = detect::kDeviceGapSegments;
    const Case cases[] = {
        {ComputeDeviceKind::None, 4, true},        {ComputeDeviceKind::None, 100000, true},
        {ComputeDeviceKind::Processor, 4, false},  {ComputeDeviceKind::Processor, 100000, false},
        {ComputeDeviceKind::Graphics, 4, false},   {ComputeDeviceKind::Graphics, edge - 1, false},
        {ComputeDeviceKind::Graphics, edge, true}, {ComputeDeviceKind::Graphics, 100000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detect::automaticTriesDevice(c.kind, c.segments), c.tried)
            << static_cast<int>(c.kind) << " " << c.segments;
}
