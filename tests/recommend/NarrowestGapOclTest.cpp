// The narrowest gap through PoCL: the device's smallest counted distance
// equals the processor's, and the drawings give the processor's values.
#include "recommend/detect/NarrowestDetector.h"
#include "tests/recommend/NarrowGapCases.h"

#include "tests/support/shapes/DetectorMeshes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace brenwick::test::shapes;

namespace {

Clipper2Lib::PathD oclPath(const Ring& ring)
{
    Clipper2Lib::PathD path;
    for (const glm::dvec2& p : ring)
        path.emplace_back(p.x, p.y);
    return path;
}

} // namespace

TEST(NarrowestGapOcl, DeviceTableEqualsTheProcessors)
{
    const double radii[4] = {2, 3, 4, 5};
    const std::vector<std::vector<Clipper2Lib::PathD>> inputs = {
        {oclPath(rectangleRing(0, 0, 10, 4))},
        {oclPath(rectangleRing(0, 0, 20, 20)), oclPath(rectangleRing(5, 5, 10, 10))},
        // Several batches of 200 probes with a short last one.
        {oclPath(roundedRectangleRing(0, 0, 60, 40, radii, 12, 3.0)),
         oclPath(circleRing(30, 20, 6, 40))},
        {oclPath(rectangleRing(0, 0, 10, 0.5)), oclPath(rectangleRing(0, 150, 10, 0.5))},
    };
    NarrowestDetector detector;
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::vector<Point_LineIndex_CL> points;
        std::vector<LineData_CL> segments;
        detector.setPointLineIndex(inputs[i], points, segments);
        const detect::GapSearchResult device = detect::smallestCountedDistance(
            points, segments, 100.0f, 0.5f, detect::GapDevice::Device);
        const detect::GapSearchResult processor = detect::smallestCountedDistance(
            points, segments, 100.0f, 0.5f, detect::GapDevice::Processor);
        ASSERT_TRUE(device.onDevice) << device.deviceError;
        EXPECT_FALSE(processor.onDevice);
        if (std::isinf(processor.smallestSquared))
            EXPECT_TRUE(std::isinf(device.smallestSquared)) << i;
        else
            EXPECT_NEAR(device.smallestSquared, processor.smallestSquared,
                        1e-4 * processor.smallestSquared)
                << i;
    }
}

TEST(NarrowestGapOcl, Drawings)
{
    NarrowestDetector onDevice, onProcessor(detect::GapDevice::Processor);
    for (const NarrowGapCase& c : narrowGapCases()) {
        DetectorMeshList meshes;
        for (const PlacedRing& d : c.drawings)
            meshes.add(drawingMesh(d.ring, d.world));
        const float value = onDevice.detect(meshes.list, c.outside);
        if (c.expected < 0.0f)
            EXPECT_EQ(value, -1.0f) << c.name;
        else
            EXPECT_NEAR(value, c.expected, 1e-3) << c.name;
        EXPECT_NEAR(value, onProcessor.detect(meshes.list, c.outside), 1e-4) << c.name;
    }
}

TEST(NarrowestGapOcl, BatchesOfWholeGroupsGiveTheProcessorsValue)
{
    // Probes along x at y = 0 in groups of `groupSize` (one line index a
    // group), against segments across them at y = 1 + k/10: a group wider
    // than a launch, many groups over several launches, a threshold below
    // zero (where the "-1" of a pair that does not count competes), and one
    // where nothing counts.
    const auto probesOf = [](int groups, int groupSize) {
        std::vector<Point_LineIndex_CL> probes;
        for (int g = 0; g < groups; ++g)
            for (int i = 0; i < groupSize; ++i)
                probes.push_back({0.01f * float(g * groupSize + i), 0.0f, 0.0f, g});
        return probes;
    };
    const auto segmentsOf = [](int count, int firstIndex) {
        std::vector<LineData_CL> segments;
        for (int k = 0; k < count; ++k) {
            const float y = 1.0f + 0.1f * float(k);
            const int index = firstIndex + k;
            segments.push_back({{-1.0f, y, 0.0f, index}, {60.0f, y, 0.0f, index}, index});
        }
        return segments;
    };
    const struct
    {
        const char* what;
        int groups, groupSize, segments, firstSegmentIndex;
        float extent, threshold;
    } cases[] = {
        {"one group wider than a launch", 1, 5000, 40, 1, 100.0f, 0.5f},
        {"many groups over several launches", 700, 9, 64, 3, 100.0f, 0.5f},
        {"segments sharing the groups' indices", 300, 10, 300, 0, 100.0f, 0.5f},
        {"a threshold below zero", 50, 20, 16, 2, 100.0f, -2.0f},
        {"nothing within the extent", 50, 20, 16, 60, 0.25f, 0.5f},
        {"nothing above the threshold", 50, 20, 16, 60, 100.0f, 1000.0f},
    };
    for (const auto& c : cases) {
        const std::vector<Point_LineIndex_CL> probes = probesOf(c.groups, c.groupSize);
        const std::vector<LineData_CL> segments = segmentsOf(c.segments, c.firstSegmentIndex);
        const detect::GapSearchResult device = detect::smallestCountedDistance(
            probes, segments, c.extent, c.threshold, detect::GapDevice::Device);
        const detect::GapSearchResult processor = detect::smallestCountedDistance(
            probes, segments, c.extent, c.threshold, detect::GapDevice::Processor);
        ASSERT_TRUE(device.onDevice) << c.what << ": " << device.deviceError;
        EXPECT_EQ(device.smallestSquared, processor.smallestSquared) << c.what;
    }
}

// The default's choice by size gives the very value of the path it takes,
// and both paths give the same bits, on either side of the size from which
// it hands a graphics device the search (a processor device never gets
// it: there the processor is faster at every size).
TEST(NarrowestGapOcl, TheChoiceBySizeKeepsTheValue)
{
    // A strip 3 wide whose long sides are sawteeth of 2.5 mm steps:
    // `count` segments in all.
    const auto sawtoothStrip = [](size_t count) {
        const int perSide = static_cast<int>(count - 2) / 2;
        Clipper2Lib::PathD path;
        for (int i = 0; i <= perSide; ++i)
            path.emplace_back(2.5 * i, i % 2 ? 0.2 : 0.0);
        for (int i = perSide; i >= 0; --i)
            path.emplace_back(2.5 * i, i % 2 ? 2.8 : 3.0);
        return path;
    };
    const size_t edge = detect::kDeviceGapSegments;
    for (const size_t count : {size_t(100), edge - 2, edge, edge + 2, 3 * edge}) {
        std::vector<Point_LineIndex_CL> probes;
        std::vector<LineData_CL> segments;
        NarrowestDetector().setPointLineIndex({sawtoothStrip(count)}, probes, segments);
        const auto search = [&](detect::GapDevice device) {
            return detect::smallestCountedDistance(probes, segments, 100.0f, 0.5f, device);
        };
        const detect::GapSearchResult device = search(detect::GapDevice::Device);
        const detect::GapSearchResult processor = search(detect::GapDevice::Processor);
        const detect::GapSearchResult chosen = search(detect::GapDevice::Automatic);
        ASSERT_TRUE(device.onDevice) << count << ": " << device.deviceError;
        EXPECT_EQ(chosen.onDevice, detect::automaticTriesDevice(segments.size())) << count;
        EXPECT_EQ(std::memcmp(&device.smallestSquared, &processor.smallestSquared, sizeof(float)),
                  0)
            << count << ": " << device.smallestSquared << " against " << processor.smallestSquared;
        EXPECT_EQ(std::memcmp(&chosen.smallestSquared, &processor.smallestSquared, sizeof(float)),
                  0)
            << count;
    }
}
