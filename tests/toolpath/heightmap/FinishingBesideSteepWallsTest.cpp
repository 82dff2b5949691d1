// Ball-nose finishing beside steep walls of a relief read from a mesh: a
// height field sampled on a grid and triangulated, where a raised block's
// walls are one grid cell wide and so slope steeply rather than stand
// upright. The ball's side meets such a wall near its rim, between the
// footprint's rays; along the wall the cutter must still keep out of the
// triangulated surface, judged by an oracle that samples the ball's
// underside over the exact surface.
#include "tests/toolpath/heightmap/BallEngine.h"
#include "tests/toolpath/heightmap/BallRasters.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace finishingbesidesteepwallstest {

using Path = std::vector<glm::vec4>;

// The 1/8 inch ball of the shipped library.
constexpr float kRadius = 1.5875f;
// How far the ball may go into the surface: float rounding and the
// oracle's own sampling (along the plain footprint alone the ball went
// 0.08 to 0.39 mm into these walls).
constexpr double kLimit = 0.01;

// A rectangle of the grid raised by `rise`: grid points strictly inside.
struct Raised
{
    glm::dvec2 lo, hi;
    double rise = 0.0;
};

// Heights on a grid of `cell` from the origin, each cell split along the
// diagonal from its lowest corner to its highest, as a mesh of a height
// field is: a rolling floor with raised blocks.
struct Terrain
{
    double cell = 0.5;
    int columns = 0, rows = 0; // cells
    double swell = 0.0;        // the floor's rolling amplitude
    std::vector<Raised> blocks;
    std::vector<double> z;

    double heightAt(double x, double y) const
    {
        double h = 3.0 + swell * std::sin(x / 3.0) * std::cos(y / 2.5);
        for (const Raised& b : blocks)
            if (b.lo.x < x && x < b.hi.x && b.lo.y < y && y < b.hi.y)
                h += b.rise;
        return h;
    }
    void sample()
    {
        z.clear();
        for (int i = 0; i <= columns; ++i)
            for (int j = 0; j <= rows; ++j)
                z.push_back(heightAt(i * cell, j * cell));
    }
    double corner(int i, int j) const { return z[std::size_t(i * (rows + 1) + j)]; }
    double width() const { return columns * cell; }
    double depth() const { return rows * cell; }

    // The triangulated surface's height; nothing outside the grid.
    bool surface(double x, double y, double& h) const
    {
        if (x < 0.0 || y < 0.0 || x > width() || y > depth())
            return false;
        const int i = std::min(columns - 1, int(x / cell));
        const int j = std::min(rows - 1, int(y / cell));
        const double u = x / cell - i, v = y / cell - j;
        const double a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                     d = corner(i, j + 1);
        h = u >= v ? a + u * (b - a) + v * (c - b) : a + v * (d - a) + u * (c - d);
        return true;
    }

    // The closed solid: the top, upright sides down to z = 0, the bottom.
    Mesh* mesh() const
    {
        std::vector<glm::vec3> corners;
        std::vector<uint32_t> indices;
        const auto point = [&](int i, int j, bool top) {
            corners.emplace_back(float(i * cell), float(j * cell),
                                 top ? float(corner(i, j)) : 0.0f);
            return uint32_t(corners.size() - 1);
        };
        const auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
            indices.insert(indices.end(), {a, b, c, a, c, d});
        };
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j)
                quad(point(i, j, true), point(i + 1, j, true), point(i + 1, j + 1, true),
                     point(i, j + 1, true));
        for (int i = 0; i < columns; ++i) {
            quad(point(i + 1, 0, false), point(i, 0, false), point(i, 0, true),
                 point(i + 1, 0, true));
            quad(point(i, rows, false), point(i + 1, rows, false), point(i + 1, rows, true),
                 point(i, rows, true));
        }
        for (int j = 0; j < rows; ++j) {
            quad(point(0, j, false), point(0, j + 1, false), point(0, j + 1, true),
                 point(0, j, true));
            quad(point(columns, j + 1, false), point(columns, j, false), point(columns, j, true),
                 point(columns, j + 1, true));
        }
        quad(point(0, 0, false), point(0, rows, false), point(columns, rows, false),
             point(columns, 0, false));
        return heightmaptest::meshOf(corners, indices, MeshType::Model);
    }
};

struct TerrainScene : heightmaptest::HeightmapScene
{
    explicit TerrainScene(const Terrain& t) : terrain(t)
    {
        addStock(glm::vec3(-3, -3, -1), glm::vec3(float(t.width()) + 3, float(t.depth()) + 3, 15));
        heightmaptest::setUpBallEngine(engine, scene, {own(terrain.mesh())}, kRadius);
    }
    Terrain terrain;
    fbvh::FBVH engine;
};

struct Gouge
{
    double depth = 0.0;
    glm::vec3 where{0.0f};
};

// The deepest the ball's underside goes below the surface anywhere along
// the path's cutting moves (every 0.025 mm), sampled over its disc.
Gouge deepest(const Terrain& t, const Path& path)
{
    Gouge worst;
    const double r = kRadius;
    // The directions around a ring, the same at every sample: worked out
    // once, they left most of the oracle's time to the sampling itself.
    constexpr int around = 72;
    std::vector<glm::dvec2> direction(around);
    for (int k = 0; k < around; ++k) {
        const double angle = 2.0 * M_PI * k / around;
        direction[std::size_t(k)] = {std::cos(angle), std::sin(angle)};
    }
    const auto at = [&](const glm::vec3& tip) {
        for (int ring = 0; ring <= 24; ++ring) {
            const double q = (r - 0.004) * ring / 24.0;
            const double under = tip.z + r - std::sqrt(r * r - q * q);
            const int points = ring == 0 ? 1 : around;
            for (int k = 0; k < points; ++k) {
                const glm::dvec2& d = direction[std::size_t(k)];
                double h = 0.0;
                if (t.surface(tip.x + q * d.x, tip.y + q * d.y, h) && h - under > worst.depth) {
                    worst.depth = h - under;
                    worst.where = tip;
                }
            }
        }
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        at(glm::vec3(path[i]));
        if (path[i].w > 0.5f || i + 1 == path.size())
            continue;
        const glm::vec3 a(path[i]), b(path[i + 1]);
        const int steps = std::max(1, int(std::ceil(glm::length(b - a) / 0.025f)));
        for (int k = 1; k < steps; ++k)
            at(a + (b - a) * (float(k) / float(steps)));
    }
    return worst;
}

std::string described(const Terrain& t, float angle)
{
    std::ostringstream s;
    s << t.width() << " x " << t.depth() << " terrain, swell " << t.swell << ", raster at " << angle
      << " rad; blocks";
    for (const Raised& b : t.blocks)
        s << " [" << b.lo.x << ".." << b.hi.x << " x " << b.lo.y << ".." << b.hi.y << " +" << b.rise
          << "]";
    return s.str();
}

// Both roads into the engine over the terrain, lines `spacing` apart, the
// ball kept a little more than its radius inside the terrain's sides.
void expectOutOfTheSurface(const Terrain& t, float angle, double spacing)
{
    TerrainScene s(t);
    heightmaptest::RasterField field;
    field.centre = {t.width() / 2, t.depth() / 2};
    field.halfLength = std::hypot(t.width(), t.depth()) / 2 + 1.0;
    field.halfWidth = field.halfLength;
    field.spacing = spacing;
    field.keepLo = glm::dvec2(kRadius + 0.5);
    field.keepHi = glm::dvec2(t.width(), t.depth()) - field.keepLo;
    for (const bool prepared : {false, true}) {
        const Path path = prepared ? heightmaptest::preparedRaster(s.engine, field, angle)
                                   : heightmaptest::regionRaster(s.engine, field, angle);
        const std::string what =
            described(t, angle) + (prepared ? ", prepared toolpath" : ", region lines");
        ASSERT_GT(path.size(), 50u) << what;
        const Gouge g = deepest(t, path);
        EXPECT_LE(g.depth, kLimit)
            << what << "; deepest at " << g.where.x << ", " << g.where.y << ", " << g.where.z;
    }
}

Terrain flatWithBlock(const Raised& block, int columns, int rows)
{
    Terrain t;
    t.columns = columns;
    t.rows = rows;
    t.blocks = {block};
    t.sample();
    return t;
}

} // namespace finishingbesidesteepwallstest

using namespace finishingbesidesteepwallstest;

TEST(FinishingBesideSteepWalls, TheBallRunsAlongSlopedWallsAndCorners)
{
    // A 4 mm block whose walls fall over one 0.5 mm cell: rasters along a
    // wall pass its foot at every distance the 0.3 mm spacing gives, the
    // ball's side against the slope just inside its rim on some of them;
    // across the wall and turned, the corners too.
    struct Case
    {
        const char* name;
        float angle;
        double spacing;
    };
    const Case cases[] = {
        {"along y, beside the walls facing x", float(M_PI / 2), 0.3},
        {"along x, beside the walls facing y", 0.0f, 0.3},
        {"turned, over the corners", 0.4f, 0.23},
    };
    const Terrain t = flatWithBlock({{4.0, 3.0}, {11.0, 9.0}, 4.0}, 30, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectOutOfTheSurface(t, c.angle, c.spacing);
    }
}

TEST(FinishingBesideSteepWalls, SeededTerrainsWithRaisedBlocks)
{
    // Rolling floors with one to three blocks of any size and rise at any
    // place on the grid, some overlapping, rasters at any angle: the seed
    // is in every message.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Terrain t;
        t.columns = 28 + int(unit(random) * 12);
        t.rows = 22 + int(unit(random) * 10);
        t.swell = unit(random) * 2.0;
        const int blocks = 1 + int(unit(random) * 3);
        for (int k = 0; k < blocks; ++k) {
            Raised b;
            b.lo = {unit(random) * t.width() * 0.6, unit(random) * t.depth() * 0.6};
            b.hi = b.lo + glm::dvec2(2.0 + unit(random) * 6.0, 2.0 + unit(random) * 6.0);
            b.rise = 1.0 + unit(random) * 4.0;
            t.blocks.push_back(b);
        }
        t.sample();
        const float angle = float(unit(random) * M_PI);
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectOutOfTheSurface(t, angle, 0.25 + unit(random) * 0.2);
    }
}
