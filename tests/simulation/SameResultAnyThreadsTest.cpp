// The tri-dexel simulation's threaded stages (the cut and the dual-contour
// mesh) give the same stock and the same mesh, to the bit, on one thread
// and on every core: on a small job, where the stages may keep to one
// thread, and on a large one, where they share the work; also where all
// cores are asked on a machine that has only some, or none, free.

#include "geometry/LoadSizedTeam.h"
#include "geometry/UsableProcessors.h"
#include "simulation/DualContour.h"
#include "simulation/TriDexelStock.h"
#include "tests/simulation/StockTestSupport.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cstring>

namespace {

// Threads other than ours that want a processor, as the stages see it.
int g_others = 0;

Utility::MachineLoad fakeLoad()
{
    return {g_others + 1, Utility::usableProcessors()};
}

struct FakeMachine
{
    FakeMachine() { Utility::setMachineLoadProbe(fakeLoad); }
    ~FakeMachine() { Utility::setMachineLoadProbe(nullptr); }
};

struct ThreadRun
{
    std::vector<std::vector<tridexel::DexelIntervalList>> dexels; // per axis
    tridexel::SurfaceMesh mesh;
    // What each batch tells the next of its work: the same whatever team
    // cut it, or a batch cut on one thread under load would keep every
    // later batch on one thread once the load has gone.
    std::vector<double> worths;
};

struct ThreadCase
{
    const char* name;
    glm::dvec3 stockMax;
    double cell;
};

ThreadRun simulateOn(int threads, const ThreadCase& job, const tridexel::ParsedProgram& program)
{
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    tridexel::TriDexelStock stock({0, 0, -8}, job.stockMax, job.cell, {});
    ThreadRun run;
    for (std::size_t first = 0; first < program.moves.size(); first += 3) {
        stock.cutMoves(program, first, std::min(first + 3, program.moves.size()));
        run.worths.push_back(stock.lastCutWorth);
    }
    run.mesh = tridexel::buildDualContourMesh(stock, nullptr);
    omp_set_num_threads(saved);
    for (int axis = 0; axis < 3; ++axis)
        run.dexels.push_back(stock.grid(axis).dexels);
    return run;
}

} // namespace

TEST(SimulationThreads, SameResultAnyThreads)
{
    tridexel::ParsedProgram program;
    program.activeTool.kind = 0; // ball end
    program.activeTool.radius = 1.5;
    program.activeTool.fluteLength = 9;
    for (int k = 0; k < 9; ++k) {
        const double y = 2 + 4.0 * k;
        program.moves.push_back(brenwick::test::feedMove({1, y, -1 - 0.3 * k}, {38, y + 1.5, -2}));
        program.moves.push_back(
            brenwick::test::feedMove({38, y + 1.5, -2}, {20, y + 3, -4 - 0.2 * k}));
    }
    const ThreadCase cases[] = {
        {"small job", {40, 38, 0}, 1.2},
        {"large job", {40, 38, 0}, 0.1},
    };
    const int all = std::max(omp_get_num_procs(), 2);
    // Every core asked: on an idle machine (the whole team, whatever the
    // test machine's own load), with half the processors busy, with all.
    const int othersCases[] = {0, all / 2, all};
    const FakeMachine machine;
    for (const ThreadCase& job : cases) {
        g_others = 0;
        const ThreadRun one = simulateOn(1, job, program);
        for (const int others : othersCases) {
            g_others = others;
            const ThreadRun every = simulateOn(all, job, program);
            for (int axis = 0; axis < 3; ++axis) {
                const auto& a = one.dexels[static_cast<std::size_t>(axis)];
                const auto& b = every.dexels[static_cast<std::size_t>(axis)];
                ASSERT_EQ(a.size(), b.size()) << job.name << ", " << others << " others";
                for (std::size_t d = 0; d < a.size(); ++d) {
                    ASSERT_EQ(a[d].size(), b[d].size()) << job.name << ", " << others << " others"
                                                        << ", axis " << axis;
                    for (std::size_t n = 0; n < a[d].size(); ++n)
                        ASSERT_TRUE(a[d][n].begin == b[d][n].begin && a[d][n].end == b[d][n].end)
                            << job.name << ", " << others << " others"
                            << ", axis " << axis << ", dexel " << d;
                }
            }
            EXPECT_EQ(one.worths, every.worths) << job.name << ", " << others << " others";
            ASSERT_FALSE(one.mesh.indices.empty()) << job.name << ", " << others << " others";
            EXPECT_EQ(one.mesh.indices, every.mesh.indices)
                << job.name << ", " << others << " others";
            ASSERT_EQ(one.mesh.vertices.size(), every.mesh.vertices.size())
                << job.name << ", " << others << " others";
            EXPECT_EQ(std::memcmp(one.mesh.vertices.data(), every.mesh.vertices.data(),
                                  one.mesh.vertices.size() * sizeof(tridexel::SurfaceVertex)),
                      0)
                << job.name << ", " << others << " others";
        }
    }
}
