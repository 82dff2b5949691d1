// The narrowest-gap kernel is built once a process: a second device search
// builds nothing and gives the same value. The detector's default takes
// the processor path on a processor OpenCL device (PoCL here), where the
// device table is the slower road, with the same value.
#include "recommend/detect/NarrowestDetector.h"

#include "geometry/gpu/ClProgramCache.h"
#include "geometry/gpu/ComputeDeviceChoice.h"
#include "tests/support/OpenClDevice.h"
#include "tests/support/shapes/DetectorMeshes.h"
#include "tests/support/shapes/DrawingRings.h"

#include <gtest/gtest.h>

#include <cstring>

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

TEST(KernelBuildCache, NarrowGapSearchBuildsOnceAndTheDefaultTakesTheFasterPath)
{
    NarrowestDetector detector;
    std::vector<Point_LineIndex_CL> points;
    std::vector<LineData_CL> segments;
    detector.setPointLineIndex(
        {gapPath(rectangleRing(0, 0, 20, 20)), gapPath(rectangleRing(5, 5, 10, 10))}, points,
        segments);
    const detect::GapSearchResult first =
        detect::smallestCountedDistance(points, segments, 100.0f, 0.5f, detect::GapDevice::Device);
    if (!first.onDevice)
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device: " << first.deviceError);
    const std::size_t builds = ClProgramCache::shared().buildCount();
    EXPECT_GE(builds, 1u);
    const detect::GapSearchResult second =
        detect::smallestCountedDistance(points, segments, 100.0f, 0.5f, detect::GapDevice::Device);
    EXPECT_TRUE(second.onDevice);
    EXPECT_EQ(ClProgramCache::shared().buildCount(), builds);
    EXPECT_EQ(std::memcmp(&first.smallestSquared, &second.smallestSquared, sizeof(float)), 0);

    const detect::GapSearchResult automatic = detect::smallestCountedDistance(
        points, segments, 100.0f, 0.5f, detect::GapDevice::Automatic);
    EXPECT_EQ(automatic.onDevice, detect::automaticTriesDevice(segments.size()));
    const detect::GapSearchResult processor = detect::smallestCountedDistance(
        points, segments, 100.0f, 0.5f, detect::GapDevice::Processor);
    EXPECT_EQ(automatic.smallestSquared,
              automatic.onDevice ? first.smallestSquared : processor.smallestSquared);
    EXPECT_NEAR(first.smallestSquared, processor.smallestSquared, 1e-4 * processor.smallestSquared);
}
