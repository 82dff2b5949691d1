/*
 * Replaces the rapid moves between two cuts with shorter ones where the given check allows it.
 * findRuns lists the runs as index ranges, decideRun tries a direct move and then transfers at
 * rising heights, and the second ShortenRetractions splices the outcomes into a new list.
 * Decisions read poses and write to their own run alone, so they can run side by side, and poses
 * is replaced after all are made. The first ShortenRetractions wraps the mesh check as that
 * callback.
 */
#include "toolpath/fouraxis/finishing/FinishRetraction.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/collision/FinishPoseTransition.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace FourAxisFinishing {

namespace {

// Added to the higher end of a run, in rising order: decideRun takes the first lift that passes,
// which is then the lowest.
constexpr std::array<double, 5> kTransferLifts{0.5, 2.0, 5.0, 10.0, 20.0};

struct RetractionRun
{
    std::uint64_t start = 0; // the run is the poses [start, end)
    std::uint64_t end = 0;
    std::vector<ToolCollision::FinishLayerPose> replacement; // empty: the run is kept
    bool direct = false;
};

// The runs come out ascending and disjoint, with a cut at poses[start - 1] and at poses[end];
// decideRun and the splicing rely on that. Rapid flags 1 0 1 1 0 1 give the single run [2, 4).
std::vector<RetractionRun> findRuns(const std::vector<ToolCollision::FinishLayerPose>& poses)
{
    std::vector<RetractionRun> runs;
    std::uint64_t i = 0;
    while (i < poses.size()) {
        if (!poses[i].rapid) {
            ++i;
            continue;
        }
        std::uint64_t end = i;
        while (end < poses.size() && poses[end].rapid)
            ++end;
        // Only runs between two cuts: not the approach at the start nor the final retract.
        if (i > 0 && end < poses.size())
            runs.push_back({i, end, {}, false});
        i = end;
    }
    return runs;
}

glm::dvec4 machineOf(const ToolCollision::FinishLayerPose& pose)
{
    return ToolCollision::RoundedMachinePosition(
        ToolCollision::Pose{glm::dvec3(pose.position), glm::dvec3(pose.direction)});
}

// The pose moved along its own direction until its machine Z is height.
ToolCollision::FinishLayerPose liftedTo(const ToolCollision::FinishLayerPose& pose, double height,
                                        std::int32_t layer)
{
    const glm::dvec3 p(pose.position);
    // Z is dropped before normalising, so the lift is radial and the pose keeps its Z. The
    // direction needs an XY part, since its length is the divisor. Point (30, 0, 5) with direction
    // (1, 0, 0) and height 50 becomes (50, 0, 5).
    glm::dvec3 d(pose.direction.x, pose.direction.y, 0.0);
    d /= glm::length(d);
    ToolCollision::FinishLayerPose out = pose;
    out.position = glm::vec3(p + (height - glm::dot(p, d)) * d);
    out.rapid = out.link = out.continuousCheck = true;
    out.layer = layer;
    return out;
}

void decideRun(const std::vector<ToolCollision::FinishLayerPose>& poses,
               const RetractionTransitionCheck& clear, RetractionRun& run)
{
    const ToolCollision::FinishLayerPose& p0 = poses[run.start - 1];
    const ToolCollision::FinishLayerPose& p1 = poses[run.end - 1];
    glm::dvec4 previous = machineOf(p0);
    double runLength = 0.0;
    double zMax = previous.z;
    for (std::uint64_t k = run.start; k < run.end; ++k) {
        const glm::dvec4 current = machineOf(poses[k]);
        runLength += glm::length(glm::dvec3(current) - glm::dvec3(previous));
        zMax = std::max(zMax, current.z);
        previous = current;
    }
    // NaN lengths or heights compare false below, so such a run is kept.
    ToolCollision::FinishLayerPose p1Linked = p1;
    // Both kinds of replacement end in this pose, so the cut after the run still starts from the
    // same place.
    p1Linked.link = p1Linked.continuousCheck = true;

    double length = 0.0;
    if (clear(p0, p1Linked, length) && length < runLength) {
        run.replacement = {p1Linked};
        run.direct = true;
        return;
    }
    const double base = std::max(machineOf(p0).z, machineOf(p1).z);
    for (const double lift : kTransferLifts) {
        // Rounded up at the fifth decimal so that the lift is not cut short: base 50.123456 plus
        // 0.5 gives 50.62346.
        const double height = std::ceil((base + lift) * 100000.0) / 100000.0;
        // A transfer must stay more than 0.01 below the run's peak. With base 50 and peak 55 the
        // lifts 0.5 and 2 are tried, and 5 and above are skipped.
        if (!(height < zMax - 0.01))
            continue;
        const ToolCollision::FinishLayerPose up = liftedTo(p0, height, p1.layer);
        const ToolCollision::FinishLayerPose over = liftedTo(p1, height, p1.layer);
        // The check adds to length, so the sum of an earlier attempt has to be cleared. The
        // comparison comes last because the total is complete only after all three moves have
        // passed.
        length = 0.0;
        if (clear(p0, up, length) && clear(up, over, length) && clear(over, p1Linked, length) &&
            length < runLength) {
            run.replacement = {up, over, p1Linked};
            return;
        }
    }
}

} // namespace

FinishRetractionStats ShortenRetractions(std::vector<ToolCollision::FinishLayerPose>& poses,
                                         const ToolCollision::Mesh& model,
                                         const ToolGeometry& cutter, double tolerance,
                                         double standingAllowance)
{
    // In this argument order a NaN allowance becomes 0, as a negative one does.
    const double clearance = std::max(0.0, standingAllowance);
    return ShortenRetractions(poses, [&](const ToolCollision::FinishLayerPose& from,
                                         const ToolCollision::FinishLayerPose& to, double& length) {
        return ToolCollision::FinishPoseTransitionClear(model, cutter, from, to, length, false,
                                                        tolerance, clearance);
    });
}

FinishRetractionStats ShortenRetractions(std::vector<ToolCollision::FinishLayerPose>& poses,
                                         const RetractionTransitionCheck& clear)
{
    std::vector<RetractionRun> runs = findRuns(poses);
    if (runs.empty())
        return {};

    FourAxis::ParallelForLowestError(std::int64_t(runs.size()), 1, [&](std::int64_t k) {
        decideRun(poses, clear, runs[std::size_t(k)]);
    });

    FinishRetractionStats stats;
    std::vector<ToolCollision::FinishLayerPose> rebuilt;
    rebuilt.reserve(poses.size());
    std::uint64_t next = 0;
    // next is the first pose not copied yet, which works because the runs are ascending and
    // disjoint.
    for (const RetractionRun& run : runs) {
        rebuilt.insert(rebuilt.end(), poses.begin() + std::ptrdiff_t(next),
                       poses.begin() + std::ptrdiff_t(run.start));
        if (run.replacement.empty()) {
            rebuilt.insert(rebuilt.end(), poses.begin() + std::ptrdiff_t(run.start),
                           poses.begin() + std::ptrdiff_t(run.end));
            ++stats.originalFallback;
        } else {
            rebuilt.insert(rebuilt.end(), run.replacement.begin(), run.replacement.end());
            ++(run.direct ? stats.direct : stats.lowered);
        }
        next = run.end;
    }
    rebuilt.insert(rebuilt.end(), poses.begin() + std::ptrdiff_t(next), poses.end());
    poses = std::move(rebuilt);
    return stats;
}

} // namespace FourAxisFinishing
