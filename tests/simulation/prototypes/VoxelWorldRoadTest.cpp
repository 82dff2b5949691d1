// End to end over the prototypes' own pieces: a block world cut by the box
// knife along five positions encloses the material that is left, and the
// voxel pipeline cuts exactly the voxels a brute-force test of their eight
// corners against the ball-end tool says, on the processor and on OpenCL.
#include "simulation/prototypes/MCWorld.h"
#include "simulation/prototypes/PrimitiveBatch.h"
#include "simulation/prototypes/VoxelNodeManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <iostream>
#include <map>
#include <tuple>

namespace {

const glm::vec3 kKnifePositions[5] = {{-3.0f, -2.0f, 1.0f},
                                      {-1.5f, -1.0f, 1.5f},
                                      {0.0f, 0.5f, 2.0f},
                                      {2.5f, 1.0f, 1.0f},
                                      {4.0f, 3.0f, 0.5f}};

using Key = std::tuple<long, long, long>;
Key keyOf(const glm::vec3& p)
{
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every edge of a closed, consistently wound mesh appears once in each
// direction.
bool closed(const std::vector<BatchVertex>& triangles)
{
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const Key a = keyOf(triangles[t + k].position);
            const Key b = keyOf(triangles[t + (k + 1) % 3].position);
            if (a == b)
                continue;
            ++directed[{a, b}];
        }
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (back == directed.end() || back->second != count)
            return false;
    }
    return !directed.empty();
}

double enclosedVolume(const std::vector<BatchVertex>& triangles, double& area)
{
    double volume = 0.0;
    area = 0.0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::dvec3 a(triangles[t].position), b(triangles[t + 1].position),
            c(triangles[t + 2].position);
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        area += 0.5 * glm::length(glm::cross(b - a, c - a));
    }
    return volume;
}

// Brute force: a voxel is cut when, at one of the positions, all eight of
// its corners lie inside the ball end or the shank (axis up).
bool insideBallEnd(const glm::dvec3& p, const glm::dvec3& tip, double r, double h)
{
    const glm::dvec3 centre = tip + glm::dvec3(0, 0, r);
    const glm::dvec3 d = p - centre;
    if (glm::dot(d, d) < r * r)
        return true;
    return d.x * d.x + d.y * d.y < r * r && d.z > 0.0 && d.z < h;
}

long bruteForceCut(const glm::ivec3& voxels, double scale, const std::vector<glm::vec3>& tips)
{
    long cut = 0;
    for (int z = 0; z < voxels.z; ++z)
        for (int y = 0; y < voxels.y; ++y)
            for (int x = 0; x < voxels.x; ++x)
                for (const glm::vec3& tip : tips) {
                    bool all = true;
                    for (int c = 0; c < 8 && all; ++c) {
                        const glm::dvec3 p(double(float(x + (c & 1)) * float(scale)),
                                           double(float(y + ((c >> 1) & 1)) * float(scale)),
                                           double(float(z + ((c >> 2) & 1)) * float(scale)));
                        all = insideBallEnd(p, glm::dvec3(tip), 1.0, 10.0);
                    }
                    if (all) {
                        ++cut;
                        break;
                    }
                }
    return cut;
}

long zeroVoxels(voxel::VoxelDevice& device)
{
    const std::vector<voxel::Cell> cells = device.readCells();
    const std::vector<voxel::MapCellPool> pool = device.readPool();
    long zeros = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int b = cells[i].subcell_index;
        if (b < 0)
            continue;
        for (int v = 0; v < 4096; ++v)
            zeros += voxel::getVoxel(pool[b].subcell.data, v) == 0 ? 1 : 0;
    }
    return zeros;
}

} // namespace

TEST(VoxelWorldRoad, BlockSurfacesEncloseTheMaterialLeft)
{
    MCWorld world;
    world.initialize({16, 16, 8});
    ASSERT_EQ(world.resolution, glm::ivec3(32, 32, 16));
    PrimitiveBatch batch;
    std::vector<glm::AABB> boxes;
    for (const glm::vec3& p : kKnifePositions) {
        world.setKnifePos(p);
        boxes.push_back(world.knifeBox());
        batch.clear();
        world.draw(batch);
        ASSERT_TRUE(closed(batch.triangles)) << p.x;
    }
    // Material samples left, in voxel units; the drawing frame is centred
    // and scaled by the voxel size.
    const glm::ivec3 half = world.resolution / 2;
    long material = 0;
    for (int z = 0; z < world.resolution.z; ++z)
        for (int y = 0; y < world.resolution.y; ++y)
            for (int x = 0; x < world.resolution.x; ++x) {
                bool cut = false;
                for (const glm::AABB& b : boxes)
                    cut = cut || b.contain(glm::vec3(x, y, z) - glm::vec3(half));
                material += cut ? 0 : 1;
            }
    double area = 0.0;
    const double voxelVolume = 0.5 * 0.5 * 0.5;
    const double volume = enclosedVolume(batch.triangles, area) / voxelVolume;
    area /= 0.25;
    EXPECT_GT(material, 0);
    EXPECT_LT(material, 32L * 32 * 16);
    // The surface hugs the material samples: within one voxel layer.
    EXPECT_NEAR(volume, double(material), area) << "area " << area;
    std::cout << "enclosed " << volume << " voxels, material samples " << material << ", area "
              << area << "\n";
}

TEST(VoxelWorldRoad, PipelineCutsWhatTheBruteForceSays)
{
    // A stock of 32 x 32 x 16 voxels of 0.1 mm; the tool of radius 1 mm.
    const std::vector<glm::vec3> tips{{1.13f, 1.27f, 0.81f},
                                      {1.61f, 1.43f, 0.57f},
                                      {2.07f, 1.88f, 0.93f},
                                      {0.71f, 2.23f, 1.11f},
                                      {2.41f, 0.66f, 0.49f}};
    const long expected = bruteForceCut({32, 32, 16}, 0.1, tips);
    ASSERT_GT(expected, 0);
    struct Run
    {
        const char* name;
        bool device;
    };
    for (const Run& run : {Run{"processor", false}, Run{"OpenCL", true}}) {
        voxel::VoxelContext context;
        if (!run.device)
            context.makePipeline = [](int) {
                return std::make_unique<voxel::OCLPipeline>(std::unique_ptr<voxel::VoxelDevice>());
            };
        voxel::VoxelNodeManager manager(std::move(context));
        ASSERT_TRUE(manager.initialize(32, 32, 16, 0, 0.1f));
        if (run.device && !manager.pipeline()->onDevice()) {
            ADD_FAILURE() << "no OpenCL device";
            continue;
        }
        manager.pipeline()->exe_multiple_positions(tips);
        EXPECT_EQ(zeroVoxels(manager.pipeline()->device()), expected) << run.name;
    }
}
