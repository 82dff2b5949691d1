// The same arc-cornered drawings through the device: the kernel keeps the
// sides an arc joins apart as the processor does.
#include "recommend/detect/NarrowestDetector.h"
#include "tests/recommend/ArcGapCases.h"

#include "tests/support/shapes/DetectorMeshes.h"

#include <gtest/gtest.h>

using namespace brenwick::test::shapes;

TEST(ArcGapMeasureOnDevice, SidesJoinedByAnArcAreNoGap)
{
    NarrowestDetector detector(detect::GapDevice::Device);
    for (const ArcGapCase& c : arcGapCases()) {
        std::vector<Clipper2Lib::PathD> paths;
        for (const Ring& ring : c.drawings) {
            Clipper2Lib::PathD path;
            for (const glm::dvec2& p : ring)
                path.emplace_back(p.x, p.y);
            paths.push_back(path);
        }
        std::vector<Point_LineIndex_CL> points;
        std::vector<LineData_CL> segments;
        // The detector just turns the contours into points and segments here; the search itself is
        // called directly, so that its result also tells where it ran.
        detector.setPointLineIndex(paths, points, segments);
        const detect::GapSearchResult found = detect::smallestCountedDistance(
            points, segments, 100.0f, 0.5f, detect::GapDevice::Device);
        // Without this check, a result computed on the processor could pass for the kernel's.
        ASSERT_TRUE(found.onDevice) << found.deviceError;
        // The search returns a squared distance, about 36 for the 6 mm slot, so the root is taken
        // before comparing.
        EXPECT_NEAR(std::sqrt(found.smallestSquared), c.gap, kSimplified) << c.name;
    }
}
