// The footprint filters over footprints of one value take the largest (or
// smallest) height under each run of the footprint's rows; the result must
// hold the same bytes as meeting every footprint cell one by one, on maps
// of every shape, footprints wider than the map, and the heights and
// values at which the two forms could part: NaN, infinities, signed zeros,
// heights below the filters' limits.
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/FootprintRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using fbvh::FBVH;
using fbvh::HeightMap;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Waves with a sprinkling of the awkward heights at fixed cells.
HeightMap<glm::vec3> awkwardMap(int w, int h, bool awkward)
{
    HeightMap<glm::vec3> map(w, h);
    const float specials[] = {kNaN, -kInf, kInf, -0.0f, 0.0f, -20000.0f, -10000.0f, -3e30f};
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int i = r * w + c;
            float z = std::sin(float(c) * 0.37f) * std::cos(float(r) * 0.23f) * 4.0f;
            if (i % 5 == 0)
                z = std::round(z); // equal heights, and zeros from rounding
            if (awkward && i % 13 == 7)
                z = specials[(i / 13) % 8];
            map.data[std::size_t(i)] = glm::vec3(float(c) * 0.1f, float(r) * 0.2f, z);
        }
    return map;
}

HeightMap<float> profile(int kind, float size, float offset, float cell)
{
    FBVH engine;
    engine.cellSize = cell;
    engine.genKnifeHeightMap(kind, size, size, 45.0f, offset, 0.1f, 1.0f);
    return *engine.knifeHeightMap;
}

// A hand-made footprint: a ring (two runs on middle rows), a gap row and a
// value of `value` everywhere that takes part.
HeightMap<float> ring(int w, int h, float value)
{
    HeightMap<float> knife(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const float dx = float(c) - float(w - 1) / 2, dy = float(r) - float(h - 1) / 2;
            const float q = std::sqrt(dx * dx + dy * dy);
            const bool in = q <= float(w) / 2 && q >= float(w) / 4 && r != h / 3;
            knife.data[std::size_t(r * w + c)] = in ? value : (c % 2 ? -1.0f : kNaN);
        }
    return knife;
}

HeightMap<float> filled(int w, int h, float value)
{
    HeightMap<float> knife(w, h);
    std::fill(knife.data.begin(), knife.data.end(), value);
    return knife;
}

bool sameBytes(const HeightMap<glm::vec3>& a, const HeightMap<glm::vec3>& b)
{
    return a.width == b.width && a.height == b.height && a.data.size() == b.data.size() &&
           std::memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(glm::vec3)) == 0;
}

struct Footprint
{
    const char* name;
    HeightMap<float> knife;
};

std::vector<Footprint> footprints()
{
    return {
        {"flat 9 cells", profile(0, 0.8f, 0.0f, 0.1f)},
        {"flat 4 cells, even", profile(0, 0.3f, 0.0f, 0.1f)},
        {"flat, offset 0.25", profile(0, 1.2f, 0.25f, 0.1f)},
        {"flat 41 cells, wider than small maps", profile(0, 4.0f, 0.0f, 0.1f)},
        {"ball (many values)", profile(2, 0.8f, 0.0f, 0.1f)},
        {"ring with gap row", ring(11, 9, 0.5f)},
        {"ring of zeros", ring(7, 7, 0.0f)},
        {"one cell", filled(1, 1, 0.0f)},
        {"row of three", filled(3, 1, 1.0f)},
        {"column of five", filled(1, 5, 2.0f)},
        {"nothing takes part", filled(5, 5, -1.0f)},
        {"value -0", filled(3, 3, -0.0f)},
        {"infinite value", filled(3, 3, kInf)},
        {"empty", HeightMap<float>(0, 0)},
    };
}

const int kSizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {7, 5}, {40, 3}, {61, 47}, {130, 17}};

} // namespace

TEST(FootprintFilterEquivalence, PlanarFilterMatchesCellByCell)
{
    for (const Footprint& f : footprints())
        for (const auto& size : kSizes)
            for (const bool awkward : {false, true})
                for (const float knifeHeight : {0.0f, 0.75f}) {
                    SCOPED_TRACE(std::string(f.name) + " on " + std::to_string(size[0]) + "x" +
                                 std::to_string(size[1]) + (awkward ? ", awkward heights" : ""));
                    const HeightMap<glm::vec3> map = awkwardMap(size[0], size[1], awkward);
                    HeightMap<glm::vec3> fast, plain;
                    fbvh::maxHeightFilter(map, f.knife, fast, knifeHeight);
                    fbvh::maxHeightFilterCellByCell(map, f.knife, plain, knifeHeight);
                    EXPECT_TRUE(sameBytes(fast, plain));
                }
}

TEST(FootprintFilterEquivalence, CylinderFilterMatchesCellByCell)
{
    for (const Footprint& f : footprints())
        for (const auto& size : kSizes)
            for (const bool awkward : {false, true})
                for (const float top : {0.0f, 1.5f}) {
                    SCOPED_TRACE(std::string(f.name) + " on " + std::to_string(size[0]) + "x" +
                                 std::to_string(size[1]) + (awkward ? ", awkward depths" : ""));
                    const HeightMap<glm::vec3> map = awkwardMap(size[0], size[1], awkward);
                    HeightMap<glm::vec3> fast, plain;
                    fbvh::cylinderFootprintFilter(map, f.knife, fast, top);
                    fbvh::cylinderFootprintFilterCellByCell(map, f.knife, plain, top);
                    EXPECT_TRUE(sameBytes(fast, plain));
                }
}

// Where the zero heights' signs decide, each filter keeps the cell-by-cell
// form; the maps below hold zeros of both signs in two patterns, under
// footprints long enough for the windows' blocks.
TEST(FootprintFilterEquivalence, SignedZerosKeepTheScanOrder)
{
    // Zeros beside heights of 1 (the smallest depth is a zero) or -1 (the
    // largest height is); a -0 offset keeps the winner's sign in the map.
    for (const int pattern : {0, 1})
        for (const float other : {-1.0f, 1.0f}) {
            SCOPED_TRACE(std::to_string(pattern) + (other < 0 ? " beside -1" : " beside 1"));
            HeightMap<glm::vec3> map(12, 3);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 12; ++c)
                    map.data[std::size_t(r * 12 + c)].z =
                        ((c + r + pattern) % 3 == 0) ? -0.0f : (c % 4 == 1 ? other : 0.0f);
            for (const HeightMap<float>& knife : {filled(5, 3, 0.0f), filled(5, 3, -0.0f)})
                for (const float offset : {0.0f, -0.0f}) {
                    HeightMap<glm::vec3> fast, plain;
                    fbvh::maxHeightFilter(map, knife, fast, -offset);
                    fbvh::maxHeightFilterCellByCell(map, knife, plain, -offset);
                    EXPECT_TRUE(sameBytes(fast, plain));
                    fbvh::cylinderFootprintFilter(map, knife, fast, offset);
                    fbvh::cylinderFootprintFilterCellByCell(map, knife, plain, offset);
                    EXPECT_TRUE(sameBytes(fast, plain));
                }
        }
}

TEST(FootprintFilterEquivalence, OneValueFootprintsAsRuns)
{
    const auto flat = fbvh::flatFootprint(ring(11, 9, 0.5f));
    ASSERT_TRUE(flat.has_value());
    EXPECT_EQ(flat->value, 0.5f);
    int cells = 0;
    for (const fbvh::FootprintRun& run : flat->runs) {
        EXPECT_GE(run.length, 1);
        cells += run.length;
    }
    int expected = 0;
    for (float v : ring(11, 9, 0.5f).data)
        expected += v >= 0.0f ? 1 : 0;
    EXPECT_EQ(cells, expected);
    EXPECT_FALSE(fbvh::flatFootprint(profile(2, 0.8f, 0.0f, 0.1f)).has_value());
    EXPECT_FALSE(fbvh::flatFootprint(filled(2, 2, kInf)).has_value());
    EXPECT_TRUE(fbvh::flatFootprint(filled(2, 2, -1.0f))->runs.empty());
}
