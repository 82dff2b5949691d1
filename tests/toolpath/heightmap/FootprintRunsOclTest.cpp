// The device kernels for footprints of one value (the runs along the
// footprint's rows) beside the cell-by-cell processor forms: the same
// bytes on the cases of FootprintCases.h, the awkward heights included.
// Skipped with a message where no OpenCL platform is found.
#include "tests/support/OpenClDevice.h"
#include "tests/toolpath/heightmap/FootprintCases.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace footprintcases;

namespace {

struct MapSize
{
    int width, height;
};

// The given footprints on maps of the given sizes through one device
// filter and its cell-by-cell form; false when there was no platform.
template <typename Device, typename Plain>
bool deviceMatches(Device device, Plain plain, const std::vector<Footprint>& cases,
                   const std::vector<MapSize>& sizes)
{
    for (const Footprint& f : cases)
        for (const MapSize& size : sizes)
            for (const bool awkward : {false, true}) {
                SCOPED_TRACE(std::string(f.name) + " on " + std::to_string(size.width) + "x" +
                             std::to_string(size.height) + (awkward ? ", awkward heights" : ""));
                const HeightMap<glm::vec3> map = awkwardMap(size.width, size.height, awkward);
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

// Every case of FootprintCases.h.
template <typename Device, typename Plain> bool deviceMatchesEveryCase(Device device, Plain plain)
{
    std::vector<MapSize> sizes;
    for (const auto& size : kSizes)
        sizes.push_back({size[0], size[1]});
    return deviceMatches(device, plain, footprints(), sizes);
}

// Flat footprints whose rows are longer than twice the kernels' top level
// of row extremes (64 cells), so that a window takes several steps.
std::vector<Footprint> longRunFootprints()
{
    return {{"flat 301 x 3", filled(301, 3, 0.5f)},
            {"ring 181 x 9", ring(181, 9, 0.25f)},
            {"row of 129", filled(129, 1, 1.0f)}};
}

const std::vector<MapSize> kLongRunMaps = {{400, 9}, {250, 12}, {129, 4}};

} // namespace

TEST(FootprintRunsOcl, PlanarKernelMatchesCellByCell)
{
    const bool ran = deviceMatchesEveryCase(
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) { return FBVH::runCLTest2(&map, &knife, out, 0.75f); },
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) { fbvh::maxHeightFilterCellByCell(map, knife, out, 0.75f); });
    if (!ran)
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL platform found");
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
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL platform found");
}

TEST(FootprintRunsOcl, WindowsLongerThanTheTopLevelTakeSeveralSteps)
{
    const bool planar = deviceMatches(
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) { return FBVH::runCLTest2(&map, &knife, out, 0.75f); },
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) { fbvh::maxHeightFilterCellByCell(map, knife, out, 0.75f); },
        longRunFootprints(), kLongRunMaps);
    const bool cylinder = deviceMatches(
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) { return FBVH::runCLCylinder(&map, &knife, out, 1.5f); },
        [](const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
           HeightMap<glm::vec3>& out) {
            fbvh::cylinderFootprintFilterCellByCell(map, knife, out, 1.5f);
        },
        longRunFootprints(), kLongRunMaps);
    if (!planar || !cylinder)
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL platform found");
}
