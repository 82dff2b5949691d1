// A drawing's line meshes get their bounding boxes in one parallel region
// for the whole drawing, each box on one thread: a region for a box of a
// few thousand points costs more than the box, and a drawing of thousands
// of contours would spend its import starting and stopping threads. The
// OpenMP runtime's entry for a parallel region is replaced in this binary
// (it is one of its own) to count them.

#include "tests/import/DxfFiles.h"

#include "import/LoadingManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <dlfcn.h>
#include <omp.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace {

std::atomic<int> parallelRegions{0};

} // namespace

// GCC's code for "#pragma omp parallel" calls this; counted, then passed on
// to the runtime's own.
extern "C" void GOMP_parallel(void (*fn)(void*), void* data, unsigned threads, unsigned flags)
{
    using Entry = void (*)(void (*)(void*), void*, unsigned, unsigned);
    static const auto next = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "GOMP_parallel"));
    ++parallelRegions;
    next(fn, data, threads, flags);
}

namespace {

using importtest::codes;
using importtest::drawing;
using importtest::section;

class DxfBoundingBoxThreads : public importtest::DxfReaderFixture
{
};

TEST_F(DxfBoundingBoxThreads, ADrawingsMeshesStartOneParallelRegion)
{
    omp_set_num_threads(4);
    // 300 circles of radius 5 on ten layers.
    std::string entities;
    for (int k = 0; k < 300; ++k)
        entities += codes({{0, "CIRCLE"},
                           {8, "L" + std::to_string(k % 10)},
                           {10, std::to_string(20 * (k % 20))},
                           {20, std::to_string(20 * (k / 20))},
                           {30, "0"},
                           {40, "5"}});
    const std::string file = write("circles.dxf", drawing(section("ENTITIES", entities)));
    LoadingManager loader;
    parallelRegions = 0;
    const std::vector<Mesh*> groups =
        loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
    ASSERT_EQ(groups.size(), 10u) << loader.lastError();
    std::size_t points = 0;
    for (Mesh* group : groups) {
        for (Mesh* child : group->children)
            points = std::max(points, child->geometry->position.data.size());
        EXPECT_FALSE(group->getWorldBounds().isEmpty());
    }
    EXPECT_GT(points, 100u);
    EXPECT_EQ(parallelRegions.load(), 1);
    for (Mesh* group : groups)
        delete group;

    // The counter sees a region where one is worth its start: a box of a
    // million points.
    auto big = std::make_unique<Mesh>(new Geometry(), nullptr, MeshType::Model);
    big->geometry->position.data.resize(1000000);
    for (std::size_t k = 0; k < big->geometry->position.data.size(); ++k)
        big->geometry->position.data[k] = glm::vec3(float(k % 1000), float(k / 1000), 0.0f);
    big->updateBoundingBox();
    EXPECT_GE(parallelRegions.load(), 1);
    EXPECT_EQ(big->getWorldBounds().max, glm::vec3(999.0f, 999.0f, 0.0f));
}

// A drawing of many large arcs (radius 2000, half turns): chords by the
// chord error keep each a few thousand points, where a chord per 0.005
// units made each over a million, and the whole import starts one region.
TEST_F(DxfBoundingBoxThreads, DxfChordToleranceManyLargeArcsStartOneRegion)
{
    omp_set_num_threads(4);
    std::string entities;
    for (int k = 0; k < 200; ++k)
        entities += codes({{0, "ARC"},
                           {8, "L" + std::to_string(k % 4)},
                           {10, std::to_string(5000 * (k % 20))},
                           {20, std::to_string(5000 * (k / 20))},
                           {30, "0"},
                           {40, "2000"},
                           {50, "0"},
                           {51, "180"}});
    const std::string file = write("arcs.dxf", drawing(section("ENTITIES", entities)));
    LoadingManager loader;
    parallelRegions = 0;
    const std::vector<Mesh*> groups =
        loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
    ASSERT_EQ(groups.size(), 4u) << loader.lastError();
    std::size_t most = 0, children = 0;
    for (Mesh* group : groups) {
        for (Mesh* child : group->children) {
            most = std::max(most, child->geometry->position.data.size());
            ++children;
        }
    }
    EXPECT_EQ(children, 200u);
    EXPECT_GT(most, 1000u);
    EXPECT_LT(most, 20000u);
    EXPECT_EQ(parallelRegions.load(), 1);
    for (Mesh* group : groups)
        delete group;
}

} // namespace
