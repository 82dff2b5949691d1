// Without any OpenCL platform the detectors compute on the processor, with
// the same values, and log why the device was not used.
#include "recommend/detect/CurvatureSearch.h"
#include "recommend/detect/NarrowestDetector.h"
#include "recommend/detect/RoundCornerDetector.h"
#include "tests/recommend/NarrowGapCases.h"

#include "tests/support/shapes/DetectorMeshes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace brenwick::test::shapes;

namespace {

// Runs during static initialisation, before main and any OpenCL call.
const bool emptyVendorFolder = [] {
    // The folder must exist before the variable names it. create_directories returns false when
    // the folder is already there and throws on a real failure, so its result is not looked at.
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    // The value only says that the lambda ran to its end. A namespace constant needs an
    // initialiser, and that is what gets the environment set without a call from main.
    return true;
}();

} // namespace

TEST(NarrowestGapOclNoPlatform, ProcessorValuesAndALoggedError)
{
    // Reads the constant, so the test states what it depends on: the vendor variable must be set
    // before the first OpenCL call.
    ASSERT_TRUE(emptyVendorFolder);
    NarrowestDetector detector;
    for (const NarrowGapCase& c : narrowGapCases()) {
        DetectorMeshList meshes;
        for (const PlacedRing& d : c.drawings)
            meshes.add(drawingMesh(d.ring, d.world));
        // The capture is opened anew for each case, so every measured drawing has to log the
        // failure itself. A message written only once per process would fail from the second such
        // case on.
        testing::internal::CaptureStderr();
        const float value = detector.detect(meshes.list, c.outside);
        const std::string errors = testing::internal::GetCapturedStderr();
        // Where nothing can be measured only the value is checked, since the search may have
        // nothing to hand to a device and so nothing to log.
        if (c.expected < 0.0f) {
            EXPECT_EQ(value, -1.0f) << c.name;
            continue;
        }
        EXPECT_NEAR(value, c.expected, 1e-3) << c.name;
        EXPECT_NE(errors.find("OpenCL detector: clGetPlatformIDs"), std::string::npos)
            << c.name << ": " << errors;
    }
    std::vector<Point_LineIndex_CL> points;
    std::vector<LineData_CL> segments;
    // A square of side 10: its nearest facing sides are 10 apart, so the squared distance expected
    // below is 100.
    detector.setPointLineIndex({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, points, segments);
    testing::internal::CaptureStderr();
    const detect::GapSearchResult found =
        detect::smallestCountedDistance(points, segments, 100.0f, 0.5f, detect::GapDevice::Device);
    // The text is dropped because the result's own error is checked here. The capture still has to
    // be closed, as GoogleTest allows one stderr capture at a time.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(found.onDevice);
    EXPECT_FALSE(found.deviceError.empty());
    EXPECT_NEAR(found.smallestSquared, 100.0f, 1e-3);
    // The default's size rule leaves the processor to small searches only
    // where a device is there: without one, four segments still say why.
    ASSERT_LT(segments.size(), detect::kDeviceGapSegments);
    testing::internal::CaptureStderr();
    // Automatic must report the failure twice over, in the result and in the log, and still bring
    // back the processor's 100.
    const detect::GapSearchResult automatic = detect::smallestCountedDistance(
        points, segments, 100.0f, 0.5f, detect::GapDevice::Automatic);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(automatic.onDevice);
    EXPECT_NE(automatic.deviceError.find("clGetPlatformIDs"), std::string::npos)
        << automatic.deviceError;
    EXPECT_NE(said.find("OpenCL detector: clGetPlatformIDs"), std::string::npos) << said;
    EXPECT_NEAR(automatic.smallestSquared, 100.0f, 1e-3);
}

TEST(CurvatureOclNoPlatform, TwinsAnswer)
{
    ASSERT_TRUE(emptyVendorFolder);
    std::vector<Triangle> triangles;
    // Triangle i covers x from i to i + 0.5, which leaves 0.5 free before the next one, so no
    // corner is shared and none can be welded.
    for (int i = 0; i < 3; ++i) {
        Triangle t;
        t.vertices[0] = {static_cast<float>(i), 0, 0}, t.vertices[1] = {i + 0.5f, 0, 0},
        t.vertices[2] = {static_cast<float>(i), 0.5f, 0};
        triangles.push_back(t);
    }
    // One capture spans both calls, so the check on the log holds if either of them wrote the
    // message.
    testing::internal::CaptureStderr();
    const detect::TriangleSearch search =
        detect::searchTriangles(triangles, detect::GapDevice::Device);
    const std::vector<float> radii = RoundCornerDetector().detect_gpu(triangles);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(search.onDevice);
    EXPECT_FALSE(search.deviceError.empty());
    EXPECT_EQ(search.near, detect::searchTriangles(triangles, detect::GapDevice::Processor).near);
    EXPECT_EQ(radii.size(), 9u); // three separate triangles: nine points, all singular
    EXPECT_NE(errors.find("OpenCL detector: clGetPlatformIDs"), std::string::npos) << errors;
}
