// The footprint filters over footprints of one value take the largest (or
// smallest) height under each run of the footprint's rows; the result must
// hold the same bytes as meeting every footprint cell one by one, on the
// cases of FootprintCases.h.
#include "tests/toolpath/heightmap/FootprintCases.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/FootprintRuns.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using fbvh::FBVH;
using fbvh::HeightMap;

using namespace footprintcases;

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

// A filter's team: one thread for little work, else one a share of the
// work, never more than the process's threads nor than the cores the
// machine's load leaves free (at least the caller's own).
TEST(FilterTeam, SizedByWorkThreadsAndFreeCores)
{
    const std::size_t share = fbvh::kFilterWorkPerThread;
    struct Case
    {
        const char* name;
        std::size_t work;
        int threads, cores;
        double load;
        int team;
    };
    const Case cases[] = {
        {"little work", fbvh::kParallelFilterWork - 1, 15, 15, 0.0, 1},
        {"one share", share, 15, 15, 0.0, 1},
        {"six shares, idle", 6 * share + 1, 15, 15, 0.0, 6},
        {"many shares, idle", 100 * share, 15, 15, 0.4, 15},
        {"many shares, one thread", 100 * share, 1, 15, 0.0, 1},
        {"many shares, half busy", 100 * share, 15, 15, 7.6, 7},
        {"many shares, every core busy", 100 * share, 15, 15, 15.0, 1},
        {"many shares, three times the cores busy", 100 * share, 15, 15, 52.0, 1},
        {"load unknown", 100 * share, 8, 8, std::nan(""), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fbvh::filterTeam(c.work, c.threads, c.cores, c.load), c.team) << c.name;
    // Whatever the machine does now, at least one thread and no more than
    // the process has.
    const int team = fbvh::filterTeam(100 * share);
    EXPECT_GE(team, 1);
    EXPECT_LE(team, omp_get_max_threads());
}
