#include "toolpath/fouraxis/finishing/FinishTipPlacement.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/finishing/FinishProgramBlocks.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace FourAxisFinishing {

namespace {

constexpr double kCollisionTolerance = 1e-4;
constexpr float kResolution = 0.001f; // mm
constexpr int kMoveRounds = 8;
constexpr double kSampleSpacing = 0.05;    // mm
constexpr double kSampleTurnDegrees = 0.1; // of A

bool fedPose(const ToolCollision::FinishLayerPose& pose)
{
    return !pose.rapid && !pose.straightFeed;
}

// The route's planned poses and how far each is lowered.
struct Lowering
{
    std::vector<ToolCollision::FinishLayerPose> planned;
    std::vector<float> drop;

    ToolCollision::FinishLayerPose at(std::size_t i, float by) const
    {
        ToolCollision::FinishLayerPose pose = planned[i];
        pose.position -= by * pose.direction;
        return pose;
    }
};

class TipChecks
{
public:
    TipChecks(const ToolCollision::Mesh& model, const ToolGeometry& tool,
              const FinishExportSettings& settings)
        : model_(model), tool_(tool), settings_(settings)
    {
    }

    bool poseClear(const ToolCollision::FinishLayerPose& pose) const
    {
        return !model_.Collides(
            tool_, ToolCollision::Pose{glm::dvec3(pose.position), glm::dvec3(pose.direction)},
            kFinishTipClearance, kCollisionTolerance);
    }

    // The move from a into b as the machine makes it: the program's blocks,
    // each straight in X, Y, Z and A, tested every 0.05 mm and 0.1 degree
    // with the poses' clearance. Between two samples clear by that much the
    // cutter cannot dip further than its own curvature allows over 0.05 mm,
    // a small part of the clearance, so the program's continuous proof of
    // the same blocks agrees; it stays the judge.
    bool moveClear(const ToolCollision::FinishLayerPose& a,
                   const ToolCollision::FinishLayerPose& b) const
    {
        std::vector<FinishBlockMove> moves;
        try {
            moves = FinishBlockMoves({a, b}, settings_);
        } catch (const std::runtime_error&) {
            return false; // a pose the program cannot write: the writer names it
        }
        const FinishBlockMove& move = moves[1];
        glm::dvec4 previous = FinishBlockPosition(tool_, move, 0.0);
        for (std::int64_t k = 1; k <= move.blocks; ++k) {
            const glm::dvec4 target =
                FinishBlockPosition(tool_, move, double(k) / double(move.blocks));
            const double travel = glm::length(glm::dvec3(target) - glm::dvec3(previous));
            const double samples =
                std::max({1.0, std::ceil(travel / kSampleSpacing),
                          std::ceil(std::fabs(target.w - previous.w) / kSampleTurnDegrees)});
            for (double j = 1.0; j <= samples; ++j) {
                const glm::dvec4 at = previous + (j / samples) * (target - previous);
                if (model_.Collides(tool_, ToolCollision::Mesh::MachinePose(at),
                                    kFinishTipClearance, kCollisionTolerance))
                    return false;
            }
            previous = target;
        }
        return true;
    }

private:
    const ToolCollision::Mesh& model_;
    const ToolGeometry& tool_;
    const FinishExportSettings& settings_;
};

// The largest lowering in [0, radius] that keeps the pose clear; the
// planned point itself is taken as clear (the route was planned there).
float poseDrop(const TipChecks& checks, const Lowering& lowering, std::size_t i, float radius)
{
    if (checks.poseClear(lowering.at(i, radius)))
        return radius;
    float clear = 0.0f, blocked = radius;
    while (blocked - clear > kResolution) {
        const float middle = 0.5f * (clear + blocked);
        (checks.poseClear(lowering.at(i, middle)) ? clear : blocked) = middle;
    }
    return clear;
}

// The lowerings of the move's two ends after raising both by lift (a pose
// that is not cut keeps its planned point).
std::pair<float, float> raised(const Lowering& lowering, std::size_t b, float lift)
{
    return {std::max(lowering.drop[b - 1] - lift, 0.0f), std::max(lowering.drop[b] - lift, 0.0f)};
}

bool raisedMoveClear(const TipChecks& checks, const Lowering& lowering, std::size_t b, float lift)
{
    const std::pair<float, float> drops = raised(lowering, b, lift);
    return checks.moveClear(lowering.at(b - 1, drops.first), lowering.at(b, drops.second));
}

// The smallest common raise of the move's ends that clears it, to within the
// resolution; the whole lowering when nothing less does.
float moveLift(const TipChecks& checks, const Lowering& lowering, std::size_t b)
{
    const float most = std::max(lowering.drop[b - 1], lowering.drop[b]);
    float blocked = 0.0f, clear = most;
    while (clear - blocked > kResolution) {
        const float middle = 0.5f * (clear + blocked);
        (raisedMoveClear(checks, lowering, b, middle) ? clear : blocked) = middle;
    }
    return clear;
}

// Raises the ends of every move that touches, in rounds, until none does or
// the rounds are spent (the program's proof then refuses what is left).
void clearMoves(const TipChecks& checks, Lowering& lowering)
{
    const std::size_t count = lowering.planned.size();
    std::vector<std::uint8_t> pending(count, 0);
    for (std::size_t b = 1; b < count; ++b)
        pending[b] = lowering.drop[b - 1] > 0.0f || lowering.drop[b] > 0.0f;
    for (int round = 0; round < kMoveRounds; ++round) {
        std::vector<float> lift(count, 0.0f);
        FourAxis::ParallelForLowestError(std::int64_t(count), 16, [&](std::int64_t k) {
            const std::size_t b = std::size_t(k);
            if (pending[b] && !raisedMoveClear(checks, lowering, b, 0.0f))
                lift[b] = moveLift(checks, lowering, b);
        });
        std::fill(pending.begin(), pending.end(), 0);
        bool raisedAny = false;
        for (std::size_t b = 1; b < count; ++b) {
            if (lift[b] <= 0.0f)
                continue;
            const std::pair<float, float> drops = raised(lowering, b, lift[b]);
            for (const auto& [i, drop] :
                 {std::pair{b - 1, drops.first}, std::pair{b, drops.second}}) {
                if (drop >= lowering.drop[i])
                    continue;
                lowering.drop[i] = drop;
                raisedAny = true;
                pending[i] = i > 0;
                if (i + 1 < count)
                    pending[i + 1] = 1;
            }
        }
        if (!raisedAny)
            return;
    }
}

// A way down onto a layer ends where the layer's first cut begins, and the
// route keeps one pose for both. The way down stays as planned, so the cut
// gets its own pose there again, to be lowered like the rest.
void restoreEntryCuts(std::vector<ToolCollision::FinishLayerPose>& route)
{
    std::vector<ToolCollision::FinishLayerPose> out;
    out.reserve(route.size() + route.size() / 16);
    for (std::size_t i = 0; i < route.size(); ++i) {
        out.push_back(route[i]);
        const ToolCollision::FinishLayerPose& way = route[i];
        if (way.straightFeed && i + 1 < route.size() && fedPose(route[i + 1]) &&
            route[i + 1].position != way.position) {
            out.push_back(way);
            out.back().straightFeed = false;
        }
    }
    route = std::move(out);
}

} // namespace

FinishTipPlacement PlaceFinishToolTips(std::vector<ToolCollision::FinishLayerPose>& route,
                                       const ToolCollision::Mesh& model, const ToolGeometry& tool,
                                       const FinishExportSettings& settings)
{
    FinishTipPlacement placement;
    const float radius = float(0.5 * tool.tipDiameter);
    if (!(radius > 0.0f) || route.empty())
        return placement;
    restoreEntryCuts(route);
    const TipChecks checks(model, tool, settings);
    Lowering lowering{route, std::vector<float>(route.size(), 0.0f)};
    FourAxis::ParallelForLowestError(std::int64_t(route.size()), 16, [&](std::int64_t k) {
        const std::size_t i = std::size_t(k);
        if (fedPose(route[i]))
            lowering.drop[i] = poseDrop(checks, lowering, i, radius);
    });
    clearMoves(checks, lowering);
    for (std::size_t i = 0; i < route.size(); ++i) {
        if (!fedPose(route[i]))
            continue;
        const float drop = lowering.drop[i];
        route[i] = lowering.at(i, drop);
        placement.lowered += drop == radius ? 1 : 0;
        placement.partial += drop > 0.0f && drop < radius ? 1 : 0;
        placement.unchanged += drop <= 0.0f ? 1 : 0;
    }
    return placement;
}

} // namespace FourAxisFinishing
