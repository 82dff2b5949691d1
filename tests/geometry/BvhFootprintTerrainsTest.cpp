// The drop-cutter query over seeded, generated terrains, against every
// cell of every footprint cast down the tree on its own: its answer is
// never lower, and higher by no more than a rounding. The terrains hold
// what a part's mesh holds and the query must not slip past: walls turned
// off the axes (no area seen from above), fans of slivers, slopes, level
// faces, overlapping soup, far from the origin where roundings are coarse.
#include "tests/geometry/BvhTestMeshes.h"
#include "tests/geometry/FootprintLayerCases.h"

#include "geometry/BvhFootprintCells.h"

#include <glm/vec2.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Mesh = std::vector<glm::vec3>;

// Turned about z by `angle` and moved by `offset`.
Mesh placed(Mesh m, float angle, glm::vec3 offset)
{
    const float c = std::cos(angle), s = std::sin(angle);
    for (glm::vec3& p : m)
        p = glm::vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z) + offset;
    return m;
}

// Blocks of random heights on an n x n grid, each with its four walls.
Mesh blocks(int n, std::mt19937& rng)
{
    std::uniform_int_distribution<int> height(0, 4);
    std::vector<float> z(std::size_t(n * n));
    for (float& h : z)
        h = 0.5f * float(height(rng));
    Mesh v;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float h = z[std::size_t(y * n + x)];
            const auto fx = float(x), fy = float(y);
            geometry_test::addQuad(v, {fx, fy, h}, {fx + 1, fy, h}, {fx + 1, fy + 1, h},
                                   {fx, fy + 1, h});
            geometry_test::addQuad(v, {fx, fy, 0}, {fx + 1, fy, 0}, {fx + 1, fy, h}, {fx, fy, h});
            geometry_test::addQuad(v, {fx, fy + 1, 0}, {fx, fy, 0}, {fx, fy, h}, {fx, fy + 1, h});
            geometry_test::addQuad(v, {fx + 1, fy, 0}, {fx + 1, fy + 1, 0}, {fx + 1, fy + 1, h},
                                   {fx + 1, fy, h});
            geometry_test::addQuad(v, {fx + 1, fy + 1, 0}, {fx, fy + 1, 0}, {fx, fy + 1, h},
                                   {fx + 1, fy + 1, h});
        }
    return v;
}

// A jittered grid of random heights, each quad split on a random diagonal.
Mesh slopes(int n, std::mt19937& rng)
{
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), height(0.0f, 3.0f);
    std::bernoulli_distribution flip(0.5);
    std::vector<glm::vec3> p;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            p.push_back({float(x) * 8.0f / float(n) + jitter(rng),
                         float(y) * 8.0f / float(n) + jitter(rng), height(rng)});
    Mesh v;
    const auto at = [&](int x, int y) { return p[std::size_t(y * (n + 1) + x)]; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (flip(rng))
                geometry_test::addQuad(v, at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1));
            else
                geometry_test::addQuad(v, at(x + 1, y), at(x + 1, y + 1), at(x, y + 1), at(x, y));
        }
    return v;
}

// A many-sided disc fanned from one corner (long slivers, as a face with
// a round edge is often written), level or tilted, over a lower floor.
Mesh fan(int sides, bool tilted, std::mt19937& rng)
{
    std::uniform_real_distribution<float> tilt(-0.3f, 0.3f);
    const float ax = tilted ? tilt(rng) : 0.0f, ay = tilted ? tilt(rng) : 0.0f;
    const auto corner = [&](int k) {
        const float a = 6.2831853f * float(k) / float(sides);
        const float x = 4.0f + 3.9f * std::cos(a), y = 4.0f + 3.9f * std::sin(a);
        return glm::vec3(x, y, 2.0f + ax * (x - 4.0f) + ay * (y - 4.0f));
    };
    Mesh v = geometry_test::flatSquare(-1, -1, 9, 9, 0.5f);
    for (int k = 1; k + 1 < sides; ++k)
        v.insert(v.end(), {corner(0), corner(k), corner(k + 1)});
    return v;
}

struct Terrain
{
    std::string name;
    Mesh mesh;
};

std::vector<Terrain> terrains(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), far(50.0f, 300.0f);
    const glm::vec3 offset(far(rng), far(rng), 0.0f);
    std::vector<Terrain> out;
    out.push_back({"blocks", placed(blocks(8, rng), angle(rng), offset)});
    out.push_back({"slopes", placed(slopes(12, rng), angle(rng), offset)});
    out.push_back({"level fan", placed(fan(97, false, rng), angle(rng), offset)});
    out.push_back({"tilted fan", placed(fan(61, true, rng), angle(rng), offset)});
    Mesh soup = geometry_test::randomSoup(120, seed);
    for (glm::vec3& p : soup)
        p = glm::vec3(0.4f * p.x + 4.0f, 0.4f * p.y + 4.0f, 0.2f * p.z + 2.0f);
    out.push_back({"soup", placed(soup, angle(rng), offset)});
    return out;
}

struct Tool
{
    std::string name;
    int cells;
    float step;
    std::vector<float> knife;
};

// A ball, a flat end and a bull nose, each at its own step.
std::vector<Tool> tools(std::mt19937& rng)
{
    std::uniform_real_distribution<float> radius(0.4f, 1.6f);
    const float lift = 0.5f;
    std::vector<Tool> out;
    const auto grid = [](float r, float step) { return 2 * int(std::ceil(r / step)) + 1; };
    const auto shape = [&](const std::string& name, float r, float corner, float step) {
        const int n = grid(r, step);
        Tool t{name, n, step, {}};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (float(x) - float(n - 1) * 0.5f) * step;
                const float dy = (float(y) - float(n - 1) * 0.5f) * step;
                const float d = std::sqrt(dx * dx + dy * dy);
                float k = -1.0f;
                if (d < r) {
                    const float flat = r - corner;
                    k = d <= flat ? lift
                                  : lift + corner -
                                        std::sqrt(std::max(0.0f, corner * corner -
                                                                     (d - flat) * (d - flat)));
                }
                t.knife.push_back(k);
            }
        return t;
    };
    const float ball = radius(rng), flat = radius(rng), bull = radius(rng);
    out.push_back(shape("ball", ball, ball, 0.09f));
    out.push_back(shape("flat end", flat, 0.0f, 0.13f));
    out.push_back(shape("bull nose", bull, 0.4f * bull, 0.07f));
    return out;
}

// The answer of every cell cast down the tree on its own.
std::vector<float> everyCellCast(const BVHImp::BVH& bvh, const std::vector<glm::ray>& rays,
                                 const Tool& t, float top, float bottom, float lift)
{
    const float half = float(t.cells - 1) * t.step * 0.5f;
    std::vector<float> out(rays.size(), bottom);
    for (std::size_t r = 0; r < rays.size(); ++r) {
        float best = -1e30f;
        for (int y = 0; y < t.cells; ++y)
            for (int x = 0; x < t.cells; ++x) {
                const float knife = t.knife[std::size_t(y * t.cells + x)];
                if (!(knife >= 0.0f))
                    continue;
                const glm::ray cast{glm::vec3(rays[r].origin.x + 0.0f - half + float(x) * t.step,
                                              rays[r].origin.y + 0.0f - half + float(y) * t.step,
                                              top),
                                    rays[r].direction};
                float d = 0.0f;
                if (bvh.IntersectCPU(cast, &d))
                    best = std::max(best, top - d + knife);
            }
        if (best != -1e30f)
            out[r] = best - lift;
    }
    return out;
}

// Rays down over the terrain's box and a little past it, and some at
// random places.
std::vector<glm::ray> raysOver(const BVHImp::BVH& bvh, std::mt19937& rng)
{
    const glm::vec3 low = bvh.bounds().min, high = bvh.bounds().min + bvh.bounds().max;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<glm::ray> rays;
    constexpr int n = 13;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float fx = -0.1f + 1.2f * float(i) / float(n - 1);
            const float fy = -0.1f + 1.2f * float(j) / float(n - 1);
            rays.push_back(
                {glm::vec3(low.x + fx * (high.x - low.x), low.y + fy * (high.y - low.y), 0.0f),
                 glm::vec3(0.0f, 0.0f, -1.0f)});
        }
    for (int k = 0; k < 60; ++k)
        rays.push_back(
            {glm::vec3(low.x + u(rng) * (high.x - low.x), low.y + u(rng) * (high.y - low.y), 0.0f),
             glm::vec3(0.0f, 0.0f, -1.0f)});
    return rays;
}

} // namespace

TEST(FootprintLayers, NeverLowerThanEveryCellCastOverGeneratedTerrains)
{
    constexpr float lift = 0.5f, bottom = -20.0f;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed * 7919u);
        const std::vector<Tool> knives = tools(rng);
        for (const Terrain& terrain : terrains(seed)) {
            const BVHImp::BVH bvh(terrain.mesh);
            const float top = bvh.bounds().min.z + bvh.bounds().max.z + 3.0f;
            const std::vector<glm::ray> rays = raysOver(bvh, rng);
            for (const Tool& t : knives) {
                const std::vector<float> expected = everyCellCast(bvh, rays, t, top, bottom, lift);
                std::vector<float> out(rays.size(), 0.0f);
                bvh.IntersectCPUArray(rays, t.knife.data(), t.cells, t.cells, t.step, top, bottom,
                                      lift, out.data());
                for (std::size_t r = 0; r < rays.size(); ++r) {
                    const float slack = 1e-5f * (1.0f + std::fabs(expected[r]));
                    EXPECT_TRUE(out[r] >= expected[r] && out[r] - expected[r] <= slack)
                        << terrain.name << ", seed " << seed << ", " << t.name << ", ray " << r
                        << " at " << rays[r].origin.x << " " << rays[r].origin.y << ": " << out[r]
                        << " for " << expected[r];
                }
            }
        }
    }
}

namespace {

// A downward query as IntersectCPUArray asks it.
struct Ask
{
    std::vector<glm::vec3> mesh;
    std::vector<glm::ray> rays;
    std::vector<float> knife;
    int cells;
    float step, top, bottom, lift;

    std::vector<float> answer() const
    {
        const BVHImp::BVH bvh(mesh);
        std::vector<float> out(rays.size(), 0.0f);
        bvh.IntersectCPUArray(rays, knife.data(), cells, cells, step, top, bottom, lift,
                              out.data());
        return out;
    }
};

} // namespace

// The drops a downward query keeps are given again only for the very same
// ask: after one ask, each ask changed in one thing answers as that ask
// does with nothing kept, bit for bit, and the first ask asked again as it
// did.
TEST(FootprintLayers, AQueryAskedAgainAnswersAsTheWalkAndAnythingChangedIsWalkedAnew)
{
    struct Change
    {
        const char* what;
        void (*apply)(Ask&);
    };
    const Change changes[] = {
        {"nothing", [](Ask&) {}},
        {"a corner raised", [](Ask& a) { a.mesh[a.mesh.size() / 2].z += 0.7f; }},
        {"a corner moved a float step",
         [](Ask& a) {
             float& x = a.mesh[a.mesh.size() / 3].x;
             x = std::nextafter(x, 1e30f);
         }},
        {"a ray moved a float step",
         [](Ask& a) {
             for (glm::ray& r : a.rays)
                 r.origin.y = std::nextafter(r.origin.y, 1e30f);
         }},
        {"a ray left out", [](Ask& a) { a.rays.pop_back(); }},
        {"one knife cell lowered",
         [](Ask& a) {
             for (float& k : a.knife)
                 if (k > 0.9f) {
                     k -= 0.3f;
                     break;
                 }
         }},
        {"the step", [](Ask& a) { a.step *= 1.25f; }},
        {"the casts' start below the top", [](Ask& a) { a.top -= 2.5f; }},
        {"the floor", [](Ask& a) { a.bottom = 1.0f; }},
        {"the knife's centre", [](Ask& a) { a.lift = 0.3f; }},
    };
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::mt19937 rng(seed * 104729u);
        const std::vector<Tool> knives = tools(rng);
        for (const Terrain& terrain : terrains(seed)) {
            const BVHImp::BVH bvh(terrain.mesh);
            const float top = bvh.bounds().min.z + bvh.bounds().max.z + 3.0f;
            const Tool& t = knives[seed % knives.size()];
            const Ask first{terrain.mesh, raysOver(bvh, rng), t.knife, t.cells, t.step, top, -20.0f,
                            0.5f};
            BVHImp::forgetFootprintDrops();
            const std::vector<float> walked = first.answer();
            for (const Change& change : changes) {
                Ask changed = first;
                change.apply(changed);
                BVHImp::forgetFootprintDrops();
                const std::vector<float> fresh = changed.answer();
                BVHImp::forgetFootprintDrops();
                EXPECT_EQ(footprintlayers::firstDifferentBits(first.answer(), walked), -1);
                const std::vector<float> after = changed.answer();
                EXPECT_EQ(footprintlayers::firstDifferentBits(after, fresh), -1)
                    << terrain.name << ", seed " << seed << ", " << t.name << ": " << change.what;
                EXPECT_EQ(footprintlayers::firstDifferentBits(changed.answer(), fresh), -1)
                    << terrain.name << ", seed " << seed << ", asked again: " << change.what;
            }
        }
    }
}

namespace {

// A pass's samples: runs of rays along a line in small steps, as a
// raster or a contour asks them, and a run that jumps about.
std::vector<glm::vec3> passOver(const BVHImp::BVH& bvh, std::mt19937& rng)
{
    const glm::vec3 low = bvh.bounds().min, high = bvh.bounds().min + bvh.bounds().max;
    std::uniform_real_distribution<float> u(-0.1f, 1.1f), turn(0.0f, 6.2831853f), step(0.01f, 0.3f);
    std::vector<glm::vec3> out;
    for (int line = 0; line < 6; ++line) {
        glm::vec3 p(low.x + u(rng) * (high.x - low.x), low.y + u(rng) * (high.y - low.y), 0.0f);
        const float a = turn(rng), s = step(rng);
        for (int k = 0; k < 37; ++k)
            out.push_back(p + glm::vec3(std::cos(a), std::sin(a), 0.0f) * (s * float(k)));
    }
    for (int k = 0; k < 21; ++k)
        out.push_back({low.x + u(rng) * (high.x - low.x), low.y + u(rng) * (high.y - low.y), 0.0f});
    return out;
}

} // namespace

// Rays walked together over the leaves gathered under them all answer as
// each ray's own walk from the same seed, bit for bit, over the generated
// terrains with the three cutters, in runs of every length from one ray.
TEST(FootprintLayers, RaysWalkedTogetherAnswerAsEachOnItsOwn)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed * 6151u);
        const std::vector<Tool> knives = tools(rng);
        for (const Terrain& terrain : terrains(seed)) {
            const BVHImp::BVH bvh(terrain.mesh);
            const float top = bvh.bounds().min.z + bvh.bounds().max.z + 3.0f;
            const std::vector<glm::vec3> origins = passOver(bvh, rng);
            for (const Tool& t : knives) {
                const BVHImp::FootprintGrids grids = BVHImp::footprintGrids(
                    {BVHImp::FootprintLayer{t.knife.data(), t.cells, t.cells, {}}}, t.step);
                // Seeds as the query starts from, a line of rays alike:
                // none, the middle cell's hit (as the query seeds), a
                // random cell's.
                std::vector<BVHImp::FootprintDrop> seeds(origins.size());
                std::uniform_int_distribution<int> cell(0, t.cells - 1);
                for (std::size_t k = 0; k < origins.size(); ++k) {
                    const std::size_t kind = (k / 37 + seed) % 3;
                    const int x = kind == 1 ? t.cells / 2 : cell(rng);
                    const int y = kind == 1 ? t.cells / 2 : cell(rng);
                    const float knife = t.knife[std::size_t(y * t.cells + x)];
                    if (kind == 0 || !(knife >= 0.0f))
                        continue;
                    const float half = float(t.cells - 1) * t.step * 0.5f;
                    float d = 0.0f;
                    const glm::ray cast{glm::vec3(origins[k].x + 0.0f - half + float(x) * t.step,
                                                  origins[k].y + 0.0f - half + float(y) * t.step,
                                                  top),
                                        glm::vec3(0.0f, 0.0f, -1.0f)};
                    if (bvh.IntersectCPU(cast, &d))
                        seeds[k] = {top - d + knife, 1u};
                }
                std::vector<float> own;
                for (std::size_t k = 0; k < origins.size(); ++k)
                    own.push_back(
                        BVHImp::dropOverTriangles(bvh, origins[k], grids, top, seeds[k]).best);
                for (const std::size_t run : {std::size_t(1), std::size_t(5), std::size_t(16)}) {
                    std::vector<BVHImp::FootprintDrop> drops = seeds;
                    for (std::size_t k = 0; k < origins.size(); k += run)
                        BVHImp::dropOverTrianglesTogether(bvh, origins.data() + k,
                                                          std::min(run, origins.size() - k), grids,
                                                          top, drops.data() + k);
                    std::vector<float> together;
                    for (const BVHImp::FootprintDrop& d : drops)
                        together.push_back(d.best);
                    const long at = footprintlayers::firstDifferentBits(together, own);
                    EXPECT_EQ(at, -1) << terrain.name << ", seed " << seed << ", " << t.name
                                      << ", runs of " << run << ": ray " << at << " "
                                      << (at >= 0 ? together[std::size_t(at)] : 0.0f) << " for "
                                      << (at >= 0 ? own[std::size_t(at)] : 0.0f);
                }
            }
        }
    }
}
