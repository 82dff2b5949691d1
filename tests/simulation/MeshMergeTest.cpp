// The stock's surface is meshed on every thread and merged in cell order:
// the whole-stock mesh and a batch's brick meshes are the same bytes on one
// thread and on eight, and the vertex limit is checked before any cell
// vertex is made.
#include "simulation/DualContour.h"
#include "simulation/SurfaceUpdate.h"
#include "tests/simulation/StockTestSupport.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

using brenwick::test::feedMove;
using tridexel::SurfaceMesh;
using tridexel::TriDexelStock;

namespace {

// A stock worked by a flat end (a pocket with a flat floor and an island)
// and a ball end (a sloped groove): smooth walls, flat floors and tops.
void cutMergeJob(TriDexelStock& stock)
{
    tridexel::ParsedProgram program;
    program.activeTool.kind = 1;
    program.activeTool.radius = 1.5;
    program.activeTool.fluteLength = 20;
    const glm::dvec3 ring[] = {{4, 4, -2}, {16, 4, -2}, {16, 16, -2}, {4, 16, -2}, {4, 4, -2}};
    for (int c = 0; c + 1 < 5; ++c)
        program.moves.push_back(feedMove(ring[c], ring[c + 1]));
    stock.cutMoves(program, 0, program.moves.size());
    tridexel::ParsedProgram groove;
    groove.activeTool.kind = 0;
    groove.activeTool.radius = 1.0;
    groove.activeTool.fluteLength = 20;
    groove.moves.push_back(feedMove({2, 10, -0.5}, {18, 12.3, -3.1}));
    groove.moves.push_back(feedMove({18, 12.3, -3.1}, {10.7, 2, -1.2}));
    stock.cutMoves(groove, 0, groove.moves.size());
}

bool sameBytes(const SurfaceMesh& a, const SurfaceMesh& b)
{
    return a.vertices.size() == b.vertices.size() && a.indices.size() == b.indices.size() &&
           std::memcmp(a.vertices.data(), b.vertices.data(),
                       a.vertices.size() * sizeof(a.vertices[0])) == 0 &&
           std::memcmp(a.indices.data(), b.indices.data(),
                       a.indices.size() * sizeof(a.indices[0])) == 0;
}

template <class Result> Result onThreads(int threads, const std::function<Result()>& run)
{
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    Result result = run();
    omp_set_num_threads(saved);
    return result;
}

} // namespace

TEST(SimulationMeshMerge, WholeStockMeshIsTheSameBytesOnOneAndEightThreads)
{
    for (const bool cylinder : {false, true}) {
        TriDexelStock::Options options;
        options.cylinder = cylinder;
        TriDexelStock stock({0, 0, -5}, {20, 20, 0}, 0.25, options);
        cutMergeJob(stock);
        const std::function<SurfaceMesh()> mesh = [&] {
            return tridexel::buildDualContourMesh(stock, nullptr);
        };
        const SurfaceMesh one = onThreads(1, mesh);
        const SurfaceMesh eight = onThreads(8, mesh);
        ASSERT_GT(one.indices.size(), 3000u) << cylinder;
        EXPECT_TRUE(sameBytes(one, eight)) << cylinder;
    }
}

TEST(SimulationMeshMerge, FineStocksAreTheSameBytesOnEveryTeam)
{
    // Lattices of a million points and more, so that eight threads share
    // every stage; a box, a cylinder and a box off the cell grid.
    struct Job
    {
        const char* name;
        glm::dvec3 low;
        glm::dvec3 high;
        double cell;
        bool cylinder;
    };
    for (const Job& job : {Job{"box", {0, 0, -5}, {20, 20, 0}, 0.125, false},
                           Job{"cylinder", {0, 0, -5}, {20, 20, 0}, 0.125, true},
                           Job{"off the grid", {0.3, -0.7, -5.2}, {20.1, 19.9, 0}, 0.1, false}}) {
        TriDexelStock::Options options;
        options.cylinder = job.cylinder;
        TriDexelStock stock(job.low, job.high, job.cell, options);
        cutMergeJob(stock);
        const std::function<SurfaceMesh()> mesh = [&] {
            return tridexel::buildDualContourMesh(stock, nullptr);
        };
        const SurfaceMesh one = onThreads(1, mesh);
        ASSERT_GT(one.indices.size(), 3000u) << job.name;
        for (const int threads : {3, 8}) {
            EXPECT_TRUE(sameBytes(one, onThreads(threads, mesh))) << job.name << ", " << threads;
        }
    }
}

TEST(SimulationMeshMerge, BatchBrickMeshesAreTheSameBytesOnOneAndEightThreads)
{
    TriDexelStock::Options options;
    options.incrementalSurface = true;
    TriDexelStock stock({0, 0, -5}, {20, 20, 0}, 0.125, options);
    cutMergeJob(stock);
    ASSERT_GT(stock.brickDirty.size(), 4u);
    using Update = tridexel::SurfaceUpdate;
    const std::function<Update()> update = [&] {
        Update made;
        tridexel::buildSurfaceUpdate(made, stock, false);
        return made;
    };
    const Update one = onThreads(1, update);
    const Update eight = onThreads(8, update);
    ASSERT_EQ(one.bricks.size(), eight.bricks.size());
    ASSERT_GT(one.bricks.size(), 4u);
    for (std::size_t b = 0; b < one.bricks.size(); ++b) {
        EXPECT_EQ(one.bricks[b].brickIndex, eight.bricks[b].brickIndex);
        EXPECT_TRUE(sameBytes(one.bricks[b].mesh, eight.bricks[b].mesh)) << b;
    }
}

TEST(SimulationMeshMerge, TheVertexLimitHoldsOnEveryThreadCount)
{
    TriDexelStock stock({0, 0, -5}, {20, 20, 0}, 0.25, {});
    cutMergeJob(stock);
    const SurfaceMesh whole = tridexel::buildDualContourMesh(stock, nullptr);
    const std::uint64_t count = whole.vertices.size();
    for (const int threads : {1, 8}) {
        // At the mesh's own count it is made, the same bytes; at half of it,
        // or far fewer than the cells that change sign, it is refused.
        const std::function<SurfaceMesh()> atCount = [&] {
            return tridexel::buildDualContourMesh(stock, nullptr, count);
        };
        EXPECT_TRUE(sameBytes(onThreads(threads, atCount), whole)) << threads;
        for (const std::uint64_t limit : {count / 2, std::uint64_t{100}}) {
            const std::function<std::string()> refused = [&] {
                try {
                    tridexel::buildDualContourMesh(stock, nullptr, limit);
                } catch (const std::runtime_error& error) {
                    return std::string(error.what());
                }
                return std::string("made");
            };
            EXPECT_EQ(onThreads(threads, refused), "TriDexel dual contour mesh is too large")
                << threads << " threads, limit " << limit;
        }
    }
}
