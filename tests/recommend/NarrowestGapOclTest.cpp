// The narrowest gap through PoCL: the device's smallest counted distance
// equals the processor's, and the drawings give the processor's values.
#include "recommend/detect/NarrowestDetector.h"
#include "tests/recommend/NarrowGapCases.h"

#include "tests/support/shapes/DetectorMeshes.h"

#include <gtest/gtest.h>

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
            points, segments, 100.0f, 0.5f, detect::GapDevice::Automatic);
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
