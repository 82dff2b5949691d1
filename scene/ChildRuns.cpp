/*
 * Splits a read-only check over a long list of children into runs, one on the calling thread and
 * the others on short-lived helpers, and joins them before answering. The kind-bit queries are
 * built on it by checking the opposite, that no child has the bit.
 */
#include "scene/ChildRuns.h"

#include "scene/BatchedChildren.h"
#include "scene/Mesh.h"
#include "scene/MeshKindBits.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A few threads hide most of the wait; more only take cores from the
// frame's rasteriser.
constexpr std::size_t kMostRuns = 8;

} // namespace

bool child_runs::everyRunHolds(std::size_t count,
                               const std::function<bool(std::size_t, std::size_t)>& check)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // With 10000 children and 8 cores this gives min(4, 8, 8) = 4 runs, starting at 0, 2500, 5000
    // and 7500.
    const std::size_t runs = std::min({count / kLeastRun, kMostRuns, cores});
    if (count < kParallelFrom || runs < 2)
        return check(0, count);
    // Multiplying before dividing makes the last bound exactly `count`, so the runs leave no gap.
    auto begin = [&](std::size_t run) { return count * run / runs; };
    std::atomic<bool> holds{true};
    auto checkRun = [&](std::size_t run) {
        if (!check(begin(run), begin(run + 1)))
            holds.store(false, std::memory_order_relaxed);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(runs - 1);
    try {
        for (std::size_t run = 1; run < runs; ++run)
            helpers.emplace_back(checkRun, run);
    } catch (const std::system_error&) {
        // The runs no thread took are checked below.
    }
    checkRun(0);
    // If starting run 2 failed, one helper exists and this begins at 2.
    for (std::size_t run = helpers.size() + 1; run < runs; ++run)
        checkRun(run);
    for (std::thread& helper : helpers)
        helper.join();
    // Relaxed order is enough because the joins make the helpers' stores visible.
    return holds.load(std::memory_order_relaxed);
}

bool child_runs::anyChildHasKindBit(const Mesh& parent, int bit)
{
    if (parent.batchedChildren())
        return parent.batchedChildren()->anyChildHasKindBit(parent, bit);
    return anyHasKindBit(parent.children, bit);
}

bool child_runs::anyHasKindBit(const std::vector<Mesh*>& children, int bit)
{
    return !everyRunHolds(children.size(), [&](std::size_t begin, std::size_t end) {
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kAhead < end && children[i + kAhead])
                __builtin_prefetch(&children[i + kAhead]->kind);
            // False here means "found", and ends only this run.
            if (children[i] && hasKindBit(children[i]->kind, bit))
                return false;
        }
        return true;
    });
}
