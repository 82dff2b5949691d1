// Gaps and corner radii of drawings whose corners are drawn arcs, on the
// processor: stretches of one outline count only where they face each
// other, so the sides an arc joins are not measured round it.
#include "recommend/detect/NarrowestDetector.h"
#include "recommend/detect/RoundCornerDetector.h"
#include "tests/recommend/ArcGapCases.h"

#include "tests/support/shapes/DetectorMeshes.h"

#include <gtest/gtest.h>

using namespace brenwick::test::shapes;

TEST(ArcGapMeasure, SidesJoinedByAnArcAreNoGapWhereverTheDrawingStarts)
{
    NarrowestDetector detector(detect::GapDevice::Processor);
    RoundCornerDetector corners;
    for (const ArcGapCase& c : arcGapCases()) {
        // Each drawing started at a few of its points, the arcs' included.
        for (size_t first : {size_t(0), size_t(1), size_t(3), size_t(7)}) {
            DetectorMeshList meshes;
            for (const Ring& ring : c.drawings)
                meshes.add(drawingMesh(startedAt(ring, first % ring.size())));
            EXPECT_NEAR(detector.detect(meshes.list, false), c.gap, kSimplified)
                << c.name << ", from point " << first;
            if (c.cornerRadius > 0.0f) {
                EXPECT_NEAR(corners.detect_2D(meshes.list, false), c.cornerRadius, 0.02)
                    << c.name << ", from point " << first;
            }
        }
    }
}

// Only stretches of one outline must face each other: separate drawings
// still meet corner to corner.
TEST(ArcGapMeasure, SeparateDrawingsStillMeetAtTheirCorners)
{
    NarrowestDetector detector(detect::GapDevice::Processor);
    DetectorMeshList meshes;
    meshes.add(drawingMesh(rectangleRing(0, 0, 10, 10)));
    meshes.add(drawingMesh(rectangleRing(13, 14, 10, 10)));
    EXPECT_NEAR(detector.detect(meshes.list, true), 5.0f, 1e-3);
}
