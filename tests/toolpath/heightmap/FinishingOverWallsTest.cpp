// Finishing over walls: a ball-nose finishing pass over a block standing on
// a plate (walls higher and lower than the ball's radius, along the raster
// and turned to it) keeps the cutter out of the block's true solid along
// every move, between two samples as at them, within the footprint's cell.
#include "tests/toolpath/heightmap/BallEngine.h"
#include "tests/toolpath/heightmap/BallRasters.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace finishingoverwallstest {

using Path = std::vector<glm::vec4>;

constexpr float kCell = 0.1f;
// The 1/8 inch ball of the shipped library: its radius is no whole number
// of cells.
constexpr float kBall = 1.5875f;

// A block turned by `turn` radians about Z round its centre, standing on
// the plate z = 0 up to `height`.
struct Block
{
    glm::vec2 centre;
    glm::vec2 half;
    float turn = 0.0f;
    float height = 0.0f;

    glm::vec2 toBlock(glm::vec2 p) const
    {
        const glm::vec2 d = p - centre;
        const float c = std::cos(turn), s = std::sin(turn);
        return {c * d.x + s * d.y, -s * d.x + c * d.y};
    }
    glm::vec2 toWorld(glm::vec2 q) const
    {
        const float c = std::cos(turn), s = std::sin(turn);
        return centre + glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y);
    }
    // Distance from p to the solid of plate and block (negative inside).
    double distance(const glm::dvec3& p) const
    {
        const glm::vec2 q = toBlock(glm::vec2(p));
        const double dx = std::fabs(q.x) - half.x;
        const double dy = std::fabs(q.y) - half.y;
        const double dz = std::fabs(p.z - height / 2.0) - height / 2.0;
        const double outside =
            std::sqrt(std::pow(std::max(dx, 0.0), 2) + std::pow(std::max(dy, 0.0), 2) +
                      std::pow(std::max(dz, 0.0), 2));
        const double block = outside + std::min(std::max({dx, dy, dz}), 0.0);
        return std::min(block, p.z);
    }
};

Mesh* blockMesh(const Block& b)
{
    std::vector<glm::vec3> c;
    for (int k = 0; k < 8; ++k) {
        const glm::vec2 xy =
            b.toWorld({k & 1 ? b.half.x : -b.half.x, k & 2 ? b.half.y : -b.half.y});
        c.emplace_back(xy.x, xy.y, k & 4 ? b.height : 0.0f);
    }
    const std::vector<uint32_t> idx = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return heightmaptest::meshOf(c, idx, MeshType::Model);
}

struct Walls : heightmaptest::HeightmapScene
{
    explicit Walls(const Block& b) : block(b)
    {
        addStock(glm::vec3(-20, -20, -2), glm::vec3(20, 20, 12));
        const std::vector<Mesh*> models = {own(heightmaptest::plateMesh(-20, -20, 20, 20, 0.0f)),
                                           own(blockMesh(block))};
        heightmaptest::setUpBallEngine(engine, scene, models, kBall);
    }

    // Raster lines across the block at `angle`, 0.37 mm apart.
    Path raster(float angle) { return heightmaptest::regionRaster(engine, {}, angle); }
    // The same lines as a prepared toolpath.
    Path prepared(float angle) { return heightmaptest::preparedRaster(engine, {}, angle); }

    Block block;
    fbvh::FBVH engine;
};

struct Gouge
{
    double atSamples = 0.0; // at the path's vertices
    double between = 0.0;   // anywhere along its cutting moves
    glm::vec3 where{0.0f};
};

// The ball against the true solid along every cutting move, every 0.005 mm:
// how deep it goes into plate or block.
double trueGouge(const Walls& w, const Path& path)
{
    const auto depthAt = [&](const glm::vec3& tip) {
        return std::max(0.0, double(kBall) -
                                 w.block.distance(glm::dvec3(tip) + glm::dvec3(0, 0, kBall)));
    };
    double deepest = 0.0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        deepest = std::max(deepest, depthAt(glm::vec3(path[i])));
        if (path[i].w > 0.5f || i + 1 == path.size())
            continue;
        const glm::vec3 a(path[i]), b(path[i + 1]);
        const int steps = std::max(1, int(std::ceil(glm::length(b - a) / 0.005f)));
        for (int k = 1; k < steps; ++k)
            deepest = std::max(deepest, depthAt(a + (b - a) * (float(k) / float(steps))));
    }
    return deepest;
}

std::string described(const Block& b, float angle)
{
    std::ostringstream s;
    s << "block " << 2 * b.half.x << " x " << 2 * b.half.y << " x " << b.height << " at "
      << b.centre.x << ", " << b.centre.y << " turned " << b.turn << " rad, raster at " << angle
      << " rad";
    return s.str();
}

// Both roads into the engine over one block: the ball goes no deeper into
// the true solid than the footprint's cells let it, anywhere along its
// moves (a straight move between two samples on either side of a wall
// went up to 0.17 mm into it).
void expectClearOfTheWalls(const Block& b, float angle)
{
    Walls w(b);
    for (const bool prepared : {false, true}) {
        const Path path = prepared ? w.prepared(angle) : w.raster(angle);
        const std::string what =
            described(b, angle) + (prepared ? ", prepared toolpath" : ", region lines");
        ASSERT_GT(path.size(), 100u) << what;
        EXPECT_LE(trueGouge(w, path), 0.095) << what;
    }
}

} // namespace finishingoverwallstest

using namespace finishingoverwallstest;

TEST(FinishingOverWalls, TheFootprintIsCentredOnItsRays)
{
    // 3.175 mm is no whole number of 0.1 mm cells: the ball's shape must
    // still be measured from the grid's middle, where the query puts the
    // cutter's axis.
    fbvh::FBVH e;
    e.cellSize = kCell;
    e.genKnifeHeightMap(2, 2 * kBall, 2 * kBall, 0.0f, 0.0f, 0.0f, 10.0f);
    const fbvh::HeightMap<float>& map = *e.knifeHeightMap;
    ASSERT_EQ(map.width, 33);
    const auto at = [&](int c, int r) { return map.data[std::size_t(r * map.width + c)]; };
    for (int r = 0; r < map.height; ++r)
        for (int c = 0; c < map.width; ++c) {
            ASSERT_EQ(at(c, r), at(map.width - 1 - c, r)) << c << ", " << r;
            ASSERT_EQ(at(c, r), at(c, map.height - 1 - r)) << c << ", " << r;
        }
    EXPECT_FLOAT_EQ(at(16, 16), kBall);
}

TEST(FinishingOverWalls, MovesStayAboveStepsAndWalls)
{
    struct Case
    {
        const char* name;
        Block block;
        float angle;
    };
    const Case cases[] = {
        // Walls far higher than the ball's radius, across the raster and
        // along it.
        {"tall block, walls along the axes", {{0.3f, -0.4f}, {4.5f, 3.3f}, 0.0f, 6.0f}, 0.0f},
        // A step lower than the radius: the ball's side rolls over its edge.
        {"low step", {{-0.8f, -0.5f}, {5.3f, 4.0f}, 0.0f, 1.0f}, 0.0f},
        // Walls turned to the raster, and a raster turned to the walls.
        {"turned block", {{-0.2f, -0.9f}, {5.0f, 3.9f}, 0.54f, 7.5f}, 0.0f},
        {"turned raster", {{0.4f, 0.7f}, {5.4f, 4.0f}, 0.0f, 4.3f}, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectClearOfTheWalls(c.block, c.angle);
    }
}

TEST(FinishingOverWalls, SeededBlocksKeepClear)
{
    // Blocks of any size, height and turn, rasters at any angle: the seed
    // is in every message.
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        Block b;
        b.centre = {unit(random) * 2 - 1, unit(random) * 2 - 1};
        b.half = {3.0f + unit(random) * 3, 3.0f + unit(random) * 3};
        b.turn = unit(random) * 1.5f;
        b.height = 0.5f + unit(random) * 7.0f;
        const float angle = unit(random) * 3.0f;
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectClearOfTheWalls(b, angle);
    }
}
