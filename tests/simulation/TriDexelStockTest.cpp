/*
 * Cuts small stocks with known tools and moves and compares the intervals left in the dexels with
 * worked values, exact swept solids or a second stock cut another way. Most tests follow one path:
 * build a ParsedProgram, hand a half-open range of its moves to cutMoves, then walk the three
 * grids dexel by dexel. cutSampleBySample is the slow reference, built from the same sampling and
 * chord functions but without any batching. Tests that change the OpenMP thread count set it for
 * the whole process, so they put it back before their assertions can leave the test. Brick flags
 * are read only on stocks built with incremental(), and a test that wants the marks of one cut
 * clears them first.
 */
#include "simulation/TriDexelStock.h"
#include "simulation/CutterSolid.h"
#include "tests/simulation/StockTestSupport.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

using brenwick::test::countMismatches;
using brenwick::test::distanceToSegmentXY;
using brenwick::test::feedMove;
using brenwick::test::materialAt;
using tridexel::MillingTool;
using tridexel::ParsedProgram;
using tridexel::TriDexelStock;

namespace {

// Sets only the three fields that every shape here needs. The tests use kind 0 for a ball end, 1
// for a flat end, 2 for a taper and 3 for a V-bit; for the last two the caller sets tipRadius and
// halfAngle afterwards.
MillingTool cutter(int kind, double radius, double flute)
{
    MillingTool tool;
    tool.kind = kind;
    tool.radius = radius;
    tool.fluteLength = flute;
    return tool;
}

// Every test that reads brickDirty or the brick counts builds its stock with these options; the
// others pass the defaults.
TriDexelStock::Options incremental()
{
    TriDexelStock::Options options;
    options.incrementalSurface = true;
    return options;
}

// The plain cut: every sample of every feed move against every dexel of the
// three grids, one at a time.
void cutSampleBySample(TriDexelStock& stock, const ParsedProgram& program)
{
    std::vector<tridexel::CutSample> samples;
    // Working storage for appendMoveSamples, kept outside the loop so that the moves share it.
    std::vector<glm::dvec3> stack;
    for (const tridexel::ProgramMove& move : program.moves) {
        // The move's tool number picks the tool; a number the program has no entry for falls back
        // to activeTool, which is what the tests that fill in only activeTool rely on.
        const auto tool = program.tools.find(move.toolNumber);
        tridexel::appendMoveSamples(move,
                                    tool != program.tools.end() ? tool->second : program.activeTool,
                                    stock.cell, samples, stack);
    }
    for (const tridexel::CutSample& sample : samples) {
        const tridexel::DilatedCutter solid = tridexel::dilatedCutter(sample);
        for (int axis = 0; axis < 3; ++axis) {
            tridexel::DexelGrid& g = stock.grid(axis);
            glm::dvec3 along(0.0);
            along[axis] = 1.0;
            // The dexel's direction is turned into the tool's frame, because the dilated cutter is
            // described upright there, whatever the orientation of the sample.
            const glm::dvec3 direction = sample.inverse * along;
            for (std::uint64_t i = 0; i < g.count2; ++i) {
                for (std::uint64_t j = 0; j < g.count1; ++j) {
                    // The component along the dexel stays zero, so the distances handed to the
                    // callback are already stock coordinates on that axis and can go to
                    // subtractInterval unchanged.
                    glm::dvec3 centre(0.0);
                    // Dexels stand at cell centres, hence the half: with a minimum of 0 and a cell
                    // of 0.25, column 0 is at 0.125 and column 20 at 5.125.
                    centre[tridexel::firstTransverse(axis)] =
                        g.min1 + (static_cast<double>(j) + 0.5) * g.cell;
                    centre[tridexel::secondTransverse(axis)] =
                        g.min2 + (static_cast<double>(i) + 0.5) * g.cell;
                    // The first transverse direction runs fastest. Tests that pick a dexel by hand
                    // use the same layout, column + row * count1.
                    auto& dexel = g.dexels[j + i * g.count1];
                    tridexel::intersectDilatedCutter(
                        solid, sample.inverse * (centre - sample.tip), direction,
                        [&](double a, double b) { tridexel::subtractInterval(dexel, a, b); });
                }
            }
        }
    }
}

} // namespace

TEST(TriDexelStock, GridsAndBricksFollowTheBoxAndCell)
{
    // The box is 10 by 10 by 5 and the cell 0.5, so the sides hold 20, 20 and 10 cells; each grid
    // counts the two sides its dexels do not run along.
    const TriDexelStock stock({0, 0, 0}, {10, 10, 5}, 0.5, incremental());
    EXPECT_EQ(stock.gridX.count1, 20u); // X dexels across Y
    EXPECT_EQ(stock.gridX.count2, 10u); // and Z
    EXPECT_EQ(stock.gridY.count1, 20u);
    EXPECT_EQ(stock.gridY.count2, 10u);
    EXPECT_EQ(stock.gridZ.count1, 20u);
    EXPECT_EQ(stock.gridZ.count2, 20u);
    EXPECT_EQ(stock.brickDirty.size(), 1u);
    for (int axis = 0; axis < 3; ++axis) {
        for (const auto& dexel : stock.grid(axis).dexels) {
            // An uncut dexel is a single interval over the whole side. The size is asserted first
            // because the next checks read element 0.
            ASSERT_EQ(dexel.size(), 1u);
            EXPECT_EQ(dexel[0].begin, stock.grid(axis).axisMin);
            EXPECT_EQ(dexel[0].end, stock.grid(axis).axisMax);
        }
    }
    // 32 cells on a side already need a second brick.
    const TriDexelStock cube({0, 0, 0}, {16, 16, 16}, 0.5, incremental());
    EXPECT_EQ(cube.bricksX, 2u);
    EXPECT_EQ(cube.bricksY, 2u);
    EXPECT_EQ(cube.bricksZ, 2u);
    // A side thinner than a cell still has one dexel.
    const TriDexelStock thin({0, 0, 0}, {10, 10, 0}, 0.5, {});
    // A height of 0 divided by the cell gives 0 rows, so the count has to be raised to 1 or the X
    // grid would hold no dexels at all.
    EXPECT_EQ(thin.gridX.count2, 1u);
}

// Every case must throw from the constructor. NaN compares false with everything, so a plain test
// for "too large" would let it through; the NaN bound and NaN cell hold the constructor to
// refusing them as well.
TEST(TriDexelStock, OversizedOrNonFiniteGridsAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        glm::dvec3 high;
        double cell;
    };
    // The sizes separate the limits. 4100 x 4100 is 16.81 million dexels in one grid. 3800 x 3800
    // is only 14.44 million, but two side grids of 1.52 million bring the sum to 17.48 million.
    // The 2200 cube has 14.52 million dexels in all, fewer than either, so there it is the
    // lattice, about 10.6 thousand million points, that is refused.
    const Case cases[] = {
        {"ten thousand cells a side", {1000, 1000, 10}, 0.1},
        {"one grid past the dexel cap", {4100, 4100, 1}, 1.0},
        {"three grids together past the dexel cap", {3800, 3800, 400}, 1.0},
        {"a surface lattice past its cap", {2200, 2200, 2200}, 1.0},
        {"infinite bound", {inf, 10, 10}, 0.5},
        {"NaN bound", {10, nan, 10}, 0.5},
        {"zero cell", {10, 10, 10}, 0.0},
        {"NaN cell", {10, 10, 10}, nan},
    };
    for (const Case& c : cases) {
        try {
            TriDexelStock stock({0, 0, 0}, c.high, c.cell, {});
            // Reached only if the constructor returned. An exception of another type is not caught
            // below and fails the test too.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const std::length_error& e) {
            EXPECT_STREQ(e.what(), "Tri-dexel stock grid exceeds the supported cell count.")
                << c.what;
        }
    }
}

// The box is 30 by 30 across, so the cylinder has radius 15 about y = 15, z = 15. At y = 3 the
// offset is 12 and the half chord is sqrt(225 - 144) = 9, which gives the interval from 6 to 24.
TEST(TriDexelStock, CylinderStockIsCarvedAboutX)
{
    TriDexelStock::Options options;
    options.cylinder = true;
    TriDexelStock stock({0, 0, 0}, {20, 30, 30}, 2.0, options);
    // The Z dexel at x = 1, y = 3 (column 0, row 1).
    const auto& z = stock.gridZ.dexels[0 + 1 * stock.gridZ.count1];
    ASSERT_EQ(z.size(), 1u);
    EXPECT_NEAR(z[0].begin, 6.0, 1e-12);
    EXPECT_NEAR(z[0].end, 24.0, 1e-12);
    // The X dexel at y = 1, z = 1 misses the cylinder; the one through the
    // axis runs the whole length.
    EXPECT_TRUE(stock.gridX.dexels[0].empty());
    // Column 7 and row 7 have their centre at 7.5 * 2 = 15 in both directions, exactly on the
    // cylinder's axis.
    const auto& axisLine = stock.gridX.dexels[7 + 7 * stock.gridX.count1];
    ASSERT_EQ(axisLine.size(), 1u);
    EXPECT_EQ(axisLine[0].begin, 0.0);
    EXPECT_EQ(axisLine[0].end, 20.0);

    // Restoring after a cut carves the same cylinder again.
    ParsedProgram program;
    // The flat end runs along the axis with its tip at z = 20 and its flute reaching z = 40, past
    // the top at 30, so the middle Z dexel loses everything above 20 and stays one interval.
    program.moves.push_back(feedMove({0, 15, 20}, {20, 15, 20}));
    program.activeTool = cutter(1, 3, 20);
    stock.cutMoves(program, 0, 1);
    ASSERT_EQ(stock.gridZ.dexels[7 + 7 * stock.gridZ.count1].size(), 1u);
    EXPECT_EQ(stock.gridZ.dexels[7 + 7 * stock.gridZ.count1][0].end, 20.0);
    stock.restore();
    // Filling the plain box would make this dexel end at 30; ending at 24 shows that the cylinder
    // was carved again.
    EXPECT_NEAR(stock.gridZ.dexels[0 + 1 * stock.gridZ.count1][0].end, 24.0, 1e-12);
}

// The exact shapes are written out by hand rather than taken from the cutter code, so an error in
// that code cannot hide in the expected result.
TEST(TriDexelStock, CutsMatchTheSweptToolShapes)
{
    const double cell = 0.25;
    // How far a cut may stray from the exact swept solid: the dilation
    // bound plus a hair.
    const double band = 0.35 * cell + 1e-9;
    // The tip's path for the flat end, 3 below the stock's top at z = 0. With a flute of 10 the
    // tool stands out above the stock, so no shape here needs an upper limit.
    const glm::dvec3 a{5, 10, -3};
    const glm::dvec3 b{15, 10, -3};
    MillingTool vBit = cutter(3, 3, 10);
    vBit.tipRadius = 0.1;
    vBit.halfAngle = 45;
    struct Case
    {
        const char* what;
        MillingTool tool;
        glm::dvec3 from;
        glm::dvec3 to;
        // Tells whether a point lies in the exact swept solid grown by the second argument; 0
        // gives the solid itself.
        std::function<bool(const glm::dvec3&, double)> removed;
    };
    const Case cases[] = {
        {"flat end along X", cutter(1, 2, 10), a, b,
         [&](const glm::dvec3& p, double e) {
             return p.z >= -3 - e && distanceToSegmentXY(p, a, b) <= 2 + e;
         }},
        {"ball plunge",
         cutter(0, 2, 10),
         {10, 10, 5},
         {10, 10, -3},
         [](const glm::dvec3& p, double e) {
             // The lowest ball centre is the tip's end height plus the radius, -3 + 2 = -1. Above
             // it the plunge sweeps a cylinder, below it the half ball remains.
             const glm::dvec3 centre{10, 10, -1};
             const double r = glm::length(glm::dvec2(p - centre));
             return (p.z >= -1 && r <= 2 + e) || glm::length(p - centre) <= 2 + e;
         }},
        {"V-bit groove",
         vBit,
         {5, 10, -2},
         {15, 10, -2},
         [](const glm::dvec3& p, double e) {
             // Height above the tip. At a half angle of 45 degrees the radius grows by as much as
             // the height: 0.1 at the tip, 1.1 one unit up, and never more than the tool's 3.
             const double h = p.z + 2;
             const double r = std::min(0.1 + h, 3.0);
             return h >= -e && distanceToSegmentXY(p, {5, 10, -2}, {15, 10, -2}) <= r + e;
         }},
    };
    for (const Case& c : cases) {
        // A fresh stock for each case, since material removed by one tool would count as a
        // mismatch for the next.
        TriDexelStock stock({0, 0, -8}, {20, 20, 0}, cell, {});
        ParsedProgram program;
        program.activeTool = c.tool;
        program.moves.push_back(feedMove(c.from, c.to));
        stock.cutMoves(program, 0, 1);
        std::string first;
        EXPECT_EQ(countMismatches(stock, c.removed, band, first), 0) << c.what << ": " << first;
    }
}

// The second pass covers exactly what the first removed. Its intervals must come out identical,
// ends included, and a brick may be marked only where material really went, otherwise surfaces
// would be rebuilt for nothing.
TEST(TriDexelStock, RepeatedCutChangesNothingAndMarksNoBrick)
{
    TriDexelStock stock({0, 0, -8}, {40, 40, 0}, 0.25, incremental());
    ASSERT_GT(stock.brickDirty.size(), 1u);
    ParsedProgram program;
    program.activeTool = cutter(0, 1.5, 10);
    program.moves.push_back(feedMove({5, 5, -2}, {30, 12, -4}));
    program.moves.push_back(feedMove({30, 12, -4}, {30, 30, -1}));
    // Cleared by hand so that whatever is set afterwards comes from the cut alone and not from
    // construction.
    std::fill(stock.brickDirty.begin(), stock.brickDirty.end(), 0);
    stock.cutMoves(program, 0, 2);
    // The first cut marks the bricks it reached, and not the far corner.
    EXPECT_EQ(stock.brickDirty.front(), 1);
    EXPECT_EQ(stock.brickDirty.back(), 0);
    // A full copy, dexels included, so the second cut on the original leaves it alone.
    const TriDexelStock once = stock;
    std::fill(stock.brickDirty.begin(), stock.brickDirty.end(), 0);
    stock.cutMoves(program, 0, 2);
    for (int axis = 0; axis < 3; ++axis) {
        const auto& before = once.grid(axis).dexels;
        const auto& after = stock.grid(axis).dexels;
        for (std::size_t k = 0; k < before.size(); ++k) {
            ASSERT_EQ(before[k].size(), after[k].size()) << "axis " << axis << " dexel " << k;
            for (std::size_t n = 0; n < before[k].size(); ++n) {
                EXPECT_EQ(before[k][n].begin, after[k][n].begin);
                EXPECT_EQ(before[k][n].end, after[k][n].end);
            }
        }
    }
    EXPECT_EQ(std::count(stock.brickDirty.begin(), stock.brickDirty.end(), 1), 0);
    // A rapid through the stock cuts nothing.
    ParsedProgram rapid = program;
    // Only move 0 becomes a rapid, and only move 0 is run below.
    rapid.moves[0].rapid = 1;
    TriDexelStock fresh({0, 0, -8}, {40, 40, 0}, 0.25, {});
    fresh.cutMoves(rapid, 0, 1);
    // Column 20, row 20 stands at x = y = 5.125, right beside the move's start at (5, 5, -2). As a
    // feed move the ball of radius 1.5 would have cleared z = -0.1 there.
    EXPECT_TRUE(materialAt(fresh.gridZ.dexels[20 + 20 * fresh.gridZ.count1], -0.1));
}

// Sharing a cut among threads must not show in the result: intervals and brick flags are compared
// for exact equality, since even a difference in the last bit would mean the outcome depends on
// how the work was split.
TEST(TriDexelStock, WideRunsAreTheSameOnEveryTeam)
{
    // Runs reaching millions of dexels, so that eight threads share the
    // cut: a flat end, a ball end and a tapered cutter, each crossing the
    // stock, plunging and going back at a slant.
    struct Job
    {
        const char* name;
        MillingTool tool;
    };
    MillingTool taper = cutter(2, 2.5, 9);
    taper.tipRadius = 0.5;
    taper.halfAngle = 12;
    for (const Job& job : {Job{"flat end", cutter(1, 2.0, 9)}, Job{"ball end", cutter(0, 1.5, 9)},
                           Job{"taper", taper}}) {
        ParsedProgram program;
        program.activeTool = job.tool;
        program.moves.push_back(feedMove({1, 1, -1.5}, {39, 37, -2.5}));
        program.moves.push_back(feedMove({39, 37, -2.5}, {39, 37, -6}));
        program.moves.push_back(feedMove({39, 37, -6}, {3, 20.3, -0.7}));
        program.moves.push_back(feedMove({3, 20.3, -0.7}, {30.1, 2.2, -4.4}));
        std::vector<TriDexelStock> results;
        // One thread comes first because results[0] is the reference for the other two runs.
        for (const int threads : {1, 3, 8}) {
            const int saved = omp_get_max_threads();
            omp_set_num_threads(threads);
            TriDexelStock stock({0, 0, -8}, {40, 38, 0}, 0.125, incremental());
            stock.cutMoves(program, 0, program.moves.size());
            // Put back right after the cut, as the setting is global to the process and would
            // otherwise reach later tests.
            omp_set_num_threads(saved);
            results.push_back(std::move(stock));
        }
        for (std::size_t r = 1; r < results.size(); ++r) {
            for (int axis = 0; axis < 3; ++axis) {
                const auto& one = results[0].grid(axis).dexels;
                const auto& other = results[r].grid(axis).dexels;
                ASSERT_EQ(one.size(), other.size());
                // Differences are counted and reported once per grid; a failure for each dexel
                // would flood the output on a stock this fine.
                std::size_t differing = 0;
                for (std::size_t k = 0; k < one.size(); ++k) {
                    // Equal sizes are a precondition of the inner loop, which indexes both lists
                    // with the same n.
                    bool same = one[k].size() == other[k].size();
                    for (std::size_t n = 0; same && n < one[k].size(); ++n) {
                        same = one[k][n].begin == other[k][n].begin &&
                               one[k][n].end == other[k][n].end;
                    }
                    differing += same ? 0 : 1;
                }
                EXPECT_EQ(differing, 0u) << job.name << ", axis " << axis << ", run " << r;
            }
            EXPECT_EQ(results[0].brickDirty, results[r].brickDirty) << job.name;
        }
    }
}

// Adds what the wide runs leave out: tools that change from move to move, a turning move, and a
// stock cut in two calls.
TEST(TriDexelStock, ResultIsTheSameForAnyThreadCount)
{
    ParsedProgram program;
    MillingTool ball = cutter(0, 1.0, 8);
    MillingTool taper = cutter(2, 2.0, 8);
    taper.tipRadius = 0.5;
    taper.halfAngle = 10;
    program.tools[1] = ball;
    program.tools[2] = taper;
    program.activeTool = ball;
    for (int k = 0; k < 12; ++k) {
        tridexel::ProgramMove move =
            feedMove({2 + k * 2.5, 2, -0.5 - 0.2 * k}, {4 + k * 2, 28, -1 - 0.1 * k});
        // Alternates between tools 1 and 2, the ball and the taper, so neighbouring moves never
        // share a tool.
        move.toolNumber = 1 + k % 2;
        program.moves.push_back(move);
    }
    // A move that turns the stock as it goes.
    tridexel::ProgramMove turn = feedMove({5, 5, -1}, {25, 5, -1});
    // The quaternion holds half the angle, so this turns by -0.4 radians, about 23 degrees, around
    // X between the move's start and its end.
    turn.endOrientation = glm::dquat(std::cos(-0.2), std::sin(-0.2), 0, 0);
    program.moves.push_back(turn);
    // The coarse stock cuts on one thread whatever the count; the fine one
    // gives its runs enough dexels to share them.
    for (const double cell : {0.3, 0.06}) {
        const int saved = omp_get_max_threads();
        std::vector<TriDexelStock> results;
        for (const int threads : {1, 2, 8}) {
            omp_set_num_threads(threads);
            TriDexelStock stock({0, 0, -6}, {32, 30, 0}, cell, incremental());
            // The ranges are half-open: moves 0 to 5 here, then move 6 onwards on the stock
            // already cut.
            stock.cutMoves(program, 0, 6);
            stock.cutMoves(program, 6, program.moves.size());
            results.push_back(std::move(stock));
        }
        // Restored before the comparisons, because a failing ASSERT returns from the test at once
        // and would leave the last thread count in force.
        omp_set_num_threads(saved);
        for (std::size_t r = 1; r < results.size(); ++r) {
            for (int axis = 0; axis < 3; ++axis) {
                const auto& one = results[0].grid(axis).dexels;
                const auto& other = results[r].grid(axis).dexels;
                ASSERT_EQ(one.size(), other.size()) << "cell " << cell;
                for (std::size_t k = 0; k < one.size(); ++k) {
                    ASSERT_EQ(one[k].size(), other[k].size())
                        << "cell " << cell << ", axis " << axis << " dexel " << k;
                    for (std::size_t n = 0; n < one[k].size(); ++n) {
                        ASSERT_EQ(one[k][n].begin, other[k][n].begin);
                        ASSERT_EQ(one[k][n].end, other[k][n].end);
                    }
                }
            }
            EXPECT_EQ(results[0].brickDirty, results[r].brickDirty) << "cell " << cell;
        }
    }
}

// A dexel must stay sorted, with no interval of zero length, because later cuts and counts rely on
// that form. Each case gives the cut, the list expected after it and whether anything was removed.
TEST(TriDexelStock, SubtractingKeepsIntervalsSortedAndNeverEmpty)
{
    using tridexel::DexelInterval;
    using tridexel::DexelIntervalList;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        double a;
        double b;
        DexelIntervalList after;
        bool removed;
    };
    const DexelIntervalList start{{0, 2}, {4, 6}, {8, 10}};
    // The first case touches the ends of two intervals at 2 and 4 without overlapping either, so
    // nothing may change. The infinite cut is ignored as a whole, not trimmed to the finite part
    // that would have removed 0 to 1.
    const Case cases[] = {
        {"miss between", 2, 4, start, false},
        {"split one", 4.5, 5, {{0, 2}, {4, 4.5}, {5, 6}, {8, 10}}, true},
        {"across two", 1, 9, {{0, 1}, {9, 10}}, true},
        {"all", -1, 11, {}, true},
        {"exact interval", 4, 6, {{0, 2}, {8, 10}}, true},
        {"empty cut", 5, 5, start, false},
        {"reversed cut", 6, 4, start, false},
        {"infinite cut", -inf, 1, start, false},
    };
    for (const Case& c : cases) {
        DexelIntervalList dexel = start;
        const tridexel::RemovedSpan span = tridexel::subtractInterval(dexel, c.a, c.b);
        EXPECT_EQ(span.removed, c.removed) << c.what;
        ASSERT_EQ(dexel.size(), c.after.size()) << c.what;
        for (std::size_t k = 0; k < dexel.size(); ++k) {
            EXPECT_EQ(dexel[k].begin, c.after[k].begin) << c.what;
            EXPECT_EQ(dexel[k].end, c.after[k].end) << c.what;
        }
    }
    DexelIntervalList dexel = start;
    const tridexel::RemovedSpan span = tridexel::subtractInterval(dexel, 1, 9);
    // The span covers the outermost material removed. Here 1 to 2, 4 to 6 and 8 to 9 go, so it
    // runs from 1 to 9 across gaps that were already empty.
    EXPECT_EQ(span.low, 1);
    EXPECT_EQ(span.high, 9);
}

// The batch cut joins the cuts of an upright tool per column and per row;
// the stock must end as if each sample had been cut alone.
TEST(TriDexelStock, JoinedCutsEqualCuttingEachSampleAlone)
{
    MillingTool vBit = cutter(3, 2, 6);
    vBit.tipRadius = 0.1;
    vBit.halfAngle = 30;
    MillingTool taperedBall = cutter(2, 2, 6);
    taperedBall.tipRadius = 0.5;
    taperedBall.halfAngle = 10;
    // One tool of each kind, since the chord's shape decides which neighbouring cuts touch.
    const MillingTool tools[] = {cutter(1, 1.5, 6), cutter(0, 1.25, 6), vBit, taperedBall};
    std::vector<tridexel::ProgramMove> moves = {
        feedMove({1, 3, -1}, {14, 3, -1}),         // along X
        feedMove({14, 3, -1}, {14, 11, -1}),       // along Y, turning the corner
        feedMove({14, 11, -1}, {2, 5, -1}),        // diagonal
        feedMove({2, 5, -1}, {2, 5, -3.3}),        // plunge
        feedMove({2, 5, -3.3}, {12, 8, -2.1}),     // ramp
        feedMove({0.1, 7.05, -2}, {15, 7.05, -2}), // a second pass across the earlier ones
        feedMove({8, 0, 2}, {8, 12, 2}),           // above the stock
    };
    // Short strokes at one depth whose footprints end one, two or three
    // columns apart: only touching cuts may be joined.
    for (const double x : {1.0, 4.3, 7.55, 10.8, 14.05}) {
        // The strokes stand about 3.25 apart. The flat end, 3 wide, leaves roughly 0.25 or one
        // column between them, while the ball, 2.5 wide, leaves about three; joining across such a
        // gap would remove material that must stay.
        moves.push_back(feedMove({x, 9.5, -1.5}, {x, 9.6, -1.5}));
    }
    // A move that turns the stock as it goes takes the general path.
    tridexel::ProgramMove turn = feedMove({3, 10, -0.5}, {12, 10, -0.5});
    turn.endOrientation = glm::dquat(std::cos(-0.1), std::sin(-0.1), 0, 0);
    moves.push_back(turn);
    for (std::size_t t = 0; t < std::size(tools); ++t) {
        ParsedProgram program;
        program.activeTool = tools[t];
        program.moves = moves;
        TriDexelStock batch({0, 0, -4}, {15, 12, 0}, 0.25, {});
        // Copied before any cut, so both stocks start from the same dexels.
        TriDexelStock plain = batch;
        // Splitting after the third move makes the second call start on a stock that is already
        // cut, so joining has to be complete within each call.
        batch.cutMoves(program, 0, 3);
        batch.cutMoves(program, 3, program.moves.size());
        cutSampleBySample(plain, program);
        for (int axis = 0; axis < 3; ++axis) {
            const auto& expected = plain.grid(axis).dexels;
            const auto& actual = batch.grid(axis).dexels;
            for (std::size_t k = 0; k < expected.size(); ++k) {
                // The number of intervals must match exactly even though the ends have a
                // tolerance: a sliver left between two joined cuts, however thin, shows up as an
                // extra interval.
                ASSERT_EQ(actual[k].size(), expected[k].size())
                    << "tool " << t << " axis " << axis << " dexel " << k;
                for (std::size_t n = 0; n < expected[k].size(); ++n) {
                    ASSERT_NEAR(actual[k][n].begin, expected[k][n].begin, 1e-9)
                        << "tool " << t << " axis " << axis << " dexel " << k;
                    ASSERT_NEAR(actual[k][n].end, expected[k][n].end, 1e-9)
                        << "tool " << t << " axis " << axis << " dexel " << k;
                }
            }
        }
    }
}

// Long strokes at a fine cell give more samples than the batch cuts at
// once; the batch must still end as the moves cut one by one.
TEST(TriDexelStock, BatchOfManySamplesEqualsMovesCutOneByOne)
{
    ParsedProgram program;
    program.activeTool = cutter(1, 1.0, 6);
    for (int k = 0; k < 5; ++k) {
        // The strokes are 1.5 apart and 2 wide, so each overlaps the one before. The last, at y =
        // 8 with its tip at -2.5, is the only one to reach y = 8.125, the dexel checked at the
        // end; the stroke at 6.5 stops near 7.5.
        const double y = 2.0 + 1.5 * k;
        const double x = k % 2 == 0 ? 1000.0 : -1000.0;
        // Each stroke is 2000 long while the stock is only 10 wide, so nearly all samples miss it.
        // They still fill the batch, and the direction alternates with k.
        program.moves.push_back(feedMove({-x, y, -0.5 - 0.5 * k}, {x, y, -0.5 - 0.5 * k}));
    }
    TriDexelStock batch({0, 0, -5}, {10, 10, 0}, 0.25, {});
    TriDexelStock oneByOne = batch;
    batch.cutMoves(program, 0, program.moves.size());
    for (std::size_t m = 0; m < program.moves.size(); ++m) {
        // A range of one move per call, so samples of different moves never meet in one batch.
        oneByOne.cutMoves(program, m, m + 1);
    }
    for (int axis = 0; axis < 3; ++axis) {
        const auto& expected = oneByOne.grid(axis).dexels;
        const auto& actual = batch.grid(axis).dexels;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            ASSERT_EQ(actual[k].size(), expected[k].size()) << "axis " << axis << " dexel " << k;
            for (std::size_t n = 0; n < expected[k].size(); ++n) {
                // Compared without tolerance: where a long run of samples is divided must leave no
                // trace in the ends.
                ASSERT_EQ(actual[k][n].begin, expected[k][n].begin);
                ASSERT_EQ(actual[k][n].end, expected[k][n].end);
            }
        }
    }
    // The last stroke reached the stock.
    EXPECT_FALSE(materialAt(batch.gridZ.dexels[20 + 32 * batch.gridZ.count1], -2.4));
}

// An upright cutter's chords and spans are found by shortcuts of the
// general solid's arithmetic (listed once per sample on one thread, found
// in each task on more); the stock must end bit for bit as if each sample
// had met the general solid alone, on every grid.
TEST(TriDexelStock, UprightCutsEqualEachSampleAloneToTheBit)
{
    // The thin cutter has a flute of only 2. At the start of the ramp its tip is at -3.2 and its
    // top at -1.2, inside the stock, so a Z dexel can keep material above the cut as well as
    // below.
    const MillingTool tools[] = {cutter(1, 1.5, 6), cutter(0, 1.25, 6), cutter(1, 0.4, 2)};
    const std::vector<tridexel::ProgramMove> moves = {
        // Level strokes of different lengths: their samples' dilations,
        // and so their tops above the stock, differ in the last bits.
        feedMove({-3, 3, -1}, {14.3, 3, -1}),
        feedMove({14.3, 3, -1}, {14.3, 10.9, -1}),
        feedMove({14.3, 10.9, -1.5}, {1.7, 4.1, -1.5}),
        // Tips on a dexel line and on the stock's corner plane x = 0.
        feedMove({0, 6.125, -2}, {0, 0.125, -2}),
        feedMove({5.125, -1, -0.75}, {5.125, 13, -0.75}),
        // A plunge, a ramp, and a stroke through the whole stock.
        feedMove({9, 8, 1}, {9, 8, -3.2}),
        feedMove({9, 8, -3.2}, {3, 9.5, -1.1}),
        feedMove({7, -2, -6}, {7, 14, -6}),
    };
    const int saved = omp_get_max_threads();
    // Each tool is run twice in a row: t / 2 picks the tool, an even t uses one thread and an odd
    // t four.
    for (std::size_t t = 0; t < std::size(tools) * 2; ++t) {
        const int threads = t % 2 == 0 ? 1 : 4;
        ParsedProgram program;
        program.activeTool = tools[t / 2];
        program.moves = moves;
        TriDexelStock batch({0, 0, -4}, {15, 12, 0}, 0.25, {});
        TriDexelStock plain = batch;
        omp_set_num_threads(threads);
        batch.cutMoves(program, 0, program.moves.size());
        // The reference loop runs on the calling thread, so the setting is needed only around the
        // batch cut.
        omp_set_num_threads(saved);
        cutSampleBySample(plain, program);
        for (int axis = 0; axis < 3; ++axis) {
            const auto& expected = plain.grid(axis).dexels;
            const auto& actual = batch.grid(axis).dexels;
            std::size_t differing = 0;
            for (std::size_t k = 0; k < expected.size(); ++k) {
                bool same = actual[k].size() == expected[k].size();
                for (std::size_t n = 0; same && n < expected[k].size(); ++n) {
                    same = actual[k][n].begin == expected[k][n].begin &&
                           actual[k][n].end == expected[k][n].end;
                }
                differing += same ? 0 : 1;
            }
            EXPECT_EQ(differing, 0u)
                << "tool " << t / 2 << " threads " << threads << " axis " << axis;
        }
    }
}

// A move that keeps its orientation is sampled with the orientation taken
// once; each sample must carry, bit for bit, what interpolating the move's
// ends at its own point gives, zeros' signs included.
TEST(TriDexelStock, SteadyOrientationSamplesMatchTheInterpolation)
{
    // Comparing bytes tells -0.0 from 0.0, which == on the components would treat as equal.
    const auto sameBits = [](const glm::dquat& a, const glm::dquat& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    const glm::dquat orientations[] = {
        {1, 0, 0, 0},
        {1, -0.0, 0, -0.0},
        {2, 0, 0, 0}, // not normalised
        {std::cos(-0.3), std::sin(-0.3), 0, 0},
        {0.6, -0.0, 0.8, 0},
        {0, 0, 0, 0}, // counts as the identity
    };
    for (std::size_t o = 0; o < std::size(orientations); ++o) {
        tridexel::ProgramMove move = feedMove({1, 2, -1}, {7.3, 2.9, -1.4});
        // Both ends get the same value, which is what makes the move a steady one.
        move.startOrientation = orientations[o];
        move.endOrientation = orientations[o];
        std::vector<tridexel::CutSample> samples;
        std::vector<glm::dvec3> stack;
        tridexel::appendMoveSamples(move, cutter(0, 1.5, 6), 0.5, samples, stack);
        // Guards against a hollow pass: with few or no samples the loops below would check next to
        // nothing.
        ASSERT_GT(samples.size(), 4u);
        // With equal ends the interpolation must not depend on t, so every sample is held against
        // all four values, not just the one at its own place on the move.
        for (const double t : {0.0, 0.125, 0.7, 1.0}) {
            const glm::dquat expected =
                tridexel::interpolateOrientation(move.startOrientation, move.endOrientation, t);
            for (const tridexel::CutSample& sample : samples) {
                EXPECT_TRUE(sameBits(sample.orientation, expected)) << "orientation " << o;
                // The inverse has to be the plain conjugate, which is the true inverse of a unit
                // quaternion; dividing by the norm as well could alter the last bits.
                EXPECT_TRUE(sameBits(sample.inverse, glm::conjugate(expected))) << o;
            }
        }
    }
}

// A sample's cutter box is the tool's local box, grown by the dilation,
// with each corner turned by the sample's orientation: to the bit, zeros'
// signs and non-finite sizes included, whether or not the orientation
// turns anything.
TEST(TriDexelStock, CutterBoundsAreTheTurnedCornersToTheBit)
{
    const auto sameBits = [](const glm::dvec3& a, const glm::dvec3& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    const glm::dquat orientations[] = {
        {1, 0, 0, 0},
        {1, -0.0, -0.0, -0.0},
        {2, 0, 0, 0}, // not normalised
        {std::cos(-0.3), std::sin(-0.3), 0, 0},
    };
    // Besides an ordinary flat end these are the degenerate sizes: no radius, no flute and an
    // endless flute.
    const MillingTool tools[] = {cutter(1, 3, 25), cutter(1, 0, 2), cutter(0, 1.5, 0),
                                 cutter(1, 2, std::numeric_limits<double>::infinity())};
    const tridexel::ProgramMove moves[] = {
        feedMove({1, 2, -1}, {7.3, 2.9, -1.4}),
        feedMove({-0.0, -0.0, -0.0}, {-0.0, -0.0, -0.0}), // no length: no dilation
        feedMove({-0.0, 4, -0.0}, {-0.0, 4, -3}),
        feedMove({-1e9, 3, 0}, {1e9, 3, 0}),
    };
    for (std::size_t o = 0; o < std::size(orientations); ++o) {
        for (std::size_t t = 0; t < std::size(tools); ++t) {
            for (std::size_t m = 0; m < std::size(moves); ++m) {
                tridexel::ProgramMove move = moves[m];
                move.startOrientation = orientations[o];
                move.endOrientation = orientations[o];
                std::vector<tridexel::CutSample> samples;
                std::vector<glm::dvec3> stack;
                tridexel::appendMoveSamples(move, tools[t], 0.5, samples, stack);
                ASSERT_FALSE(samples.empty());
                for (const tridexel::CutSample& sample : samples) {
                    const double r = tools[t].radius + sample.dilation;
                    // Start values beyond any finite corner, so the first corner replaces them. It
                    // must be lowest() and not min(), which for a double is the smallest positive
                    // number.
                    glm::dvec3 low(std::numeric_limits<double>::max());
                    glm::dvec3 high(std::numeric_limits<double>::lowest());
                    for (int corner = 0; corner < 8; ++corner) {
                        // The bits of the corner number choose the side in x, y and z: corner 5,
                        // binary 101, is (r, -r, top). The bottom is written 0.0 - dilation
                        // because that gives 0.0 when the dilation is zero, whereas -dilation
                        // would give -0.0 and fail the byte comparison.
                        const glm::dvec3 local{(corner & 1) ? r : -r, (corner & 2) ? r : -r,
                                               (corner & 4) ? tools[t].fluteLength + sample.dilation
                                                            : 0.0 - sample.dilation};
                        // The corner is turned first and the tip added last. Near 1e9 neighbouring
                        // doubles are about 1.2e-7 apart, so this sum rounds, and another order of
                        // operations could end on different bits.
                        const glm::dvec3 p = sample.tip + sample.orientation * local;
                        // The running value is the first argument on purpose. With the endless
                        // flute a turned corner can hold NaN, from zero times infinity, and then
                        // the order of the arguments decides which value is kept.
                        low = glm::min(low, p);
                        high = glm::max(high, p);
                    }
                    EXPECT_TRUE(sameBits(sample.cutterBounds.min, low))
                        << "orientation " << o << " tool " << t << " move " << m;
                    EXPECT_TRUE(sameBits(sample.cutterBounds.max, high))
                        << "orientation " << o << " tool " << t << " move " << m;
                }
            }
        }
    }
}
