// The device kernels for footprints of one value (the runs along the
// footprint's rows) beside the cell-by-cell processor forms: the same
// bytes on the cases of FootprintCases.h, the awkward heights included.
// Skipped with a message where no OpenCL platform is found.
#include "tests/toolpath/heightmap/FootprintCases.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <string>

using namespace footprintcases;

namespace {

// Every case through one device filter and its cell-by-cell form; false
// when there was no platform.
template <typename Device, typename Plain> bool deviceMatchesEveryCase(Device device, Plain plain)
{
    for (const Footprint& f : footprints())
        for (const auto& size : kSizes)
            for (const bool awkward : {false, true}) {
                SCOPED_TRACE(std::string(f.name) + " on " + std::to_string(size[0]) + "x" +
                             std::to_string(size[1]) + (awkward ? ", awkward heights" : ""));
                const HeightMap<glm::vec3> map = awkwardMap(size[0], size[1], awkward);
                HeightMap<glm::vec3> onDevice(map.width, map.height), onProcessor;
                testing::internal::CaptureStdout();
                const int code = device(map, f.knife, onDevice);
                testing::internal::GetCapturedStdout();
                if (code == -1)
                    return false;
                EXPECT_EQ(code, 0);
                plain(map, f.knife, onProcessor);
                EXPECT_TRUE(sameBytes(onDevice, onProcessor));
            }
    return true;
}

} // namespace

TEST(FootprintRunsOcl, PlanarKernelMatchesCellByCell)
{
    const bool ran = deviceMatchesEveryCase(
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) { return FBVH::runCLTest2(&map, &knife, out, 0.75f); },
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) { fbvh::maxHeightFilterCellByCell(map, knife, out, 0.75f); });
    if (!ran)
        GTEST_SKIP() << "no OpenCL platform found";
}

TEST(FootprintRunsOcl, CylinderKernelMatchesCellByCell)
{
    const bool ran = deviceMatchesEveryCase(
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) { return FBVH::runCLCylinder(&map, &knife, out, 1.5f); },
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) {
            fbvh::cylinderFootprintFilterCellByCell(map, knife, out, 1.5f);
        });
    if (!ran)
        GTEST_SKIP() << "no OpenCL platform found";
}
