/*
 * Prepares the cutting segments of each finishing layer and joins them. ConnectFinishLayer first
 * filters the contacts when fast validation has a mesh and a tool, then finds a safety radius from
 * the poses that are left, and hands both to ConnectLayerSegments. ContactFilter does the
 * filtering: a pose passes through repair and then join, collects in run, and flush moves each
 * finished run to the output lists. Collision tests work on planning poses while the layers keep
 * path poses, so contactPose and pathPose convert between the two.
 */
#include "toolpath/fouraxis/finishing/FinishConnections.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/collision/FinishPoseTransition.h"
#include "toolpath/fouraxis/collision/MachineRounding.h"
#include "toolpath/fouraxis/contours/LayerConnection.h"
#include "toolpath/fouraxis/contours/LocalLink.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace FourAxisFinishing {

namespace {

constexpr double kConnectDegree = Math::kRadPerDeg;
// Just above two steps of 5 degrees, so a turn of exactly 10 degrees still passes after rounding.
constexpr double kStableAxisTurn = 0.1747074581246324; // 10.01 degrees
// A turning move beyond this many steps is not proven clear.
constexpr double kMaxRotarySteps = 1e6;

double connectBallRadius(const ToolGeometry& tool)
{
    return tool.kind == 2 && tool.variant == 1 ? tool.tipDiameter / 2.0 : 0.0;
}

// The planning tool pose of a path pose: its tool axis flattened to the
// plane across the rotary axis.
ToolCollision::Pose contactPose(const FourAxisContours::MdsLayerSet& header,
                                const FourAxisContours::PipelinePose& pose)
{
    const glm::vec3 axis = header.rotation * pose.toolDirection;
    glm::vec2 flat(axis.x, axis.y);
    flat = flat / std::sqrt(flat.x * flat.x + flat.y * flat.y);
    return {glm::dvec3(header.rotation * pose.position + header.translation),
            glm::dvec3(flat.x, flat.y, 0.0)};
}

double turnOf(const glm::dvec3& d)
{
    return std::atan2(d.y, d.x);
}

// Rounds theta to the nearest of 72 directions and reads its bit. -10 degrees gives -2, since the
// remainder of a negative number is negative in C++; adding 72 makes it 70, which is bit 6 of word
// 1.
bool binReachable(const FourAxisContours::PipelinePose& pose, double theta)
{
    long long bin = std::llround(theta / (5.0 * kConnectDegree)) % 72;
    if (bin < 0)
        bin += 72;
    return (pose.directionMask[std::size_t(bin / 64)] >> (bin % 64)) & 1u;
}

glm::dvec3 connectUnitAt(double theta)
{
    return {std::cos(theta), std::sin(theta), 0.0};
}

// The filtering state of one layer. Output gathers in segments, contours and flags, which must
// stay index for index together; run is the piece being built and input the number of its source
// segment.
struct ContactFilter
{
    ContactFilter(const FourAxisContours::MdsLayerSet& h, const ToolCollision::Mesh& m,
                  const ToolGeometry& t, FourAxisContours::MdsLayer& l)
        : header(h), mesh(m), tool(t), layer(l), ballRadius(connectBallRadius(t))
    {
    }

    const FourAxisContours::MdsLayerSet& header;
    const ToolCollision::Mesh& mesh;
    const ToolGeometry& tool;
    FourAxisContours::MdsLayer& layer;
    double ballRadius = 0.0;
    std::vector<std::vector<FourAxisContours::PipelinePose>> segments;
    std::vector<std::int32_t> contours;
    std::vector<bool> flags;
    std::vector<FourAxisContours::PipelinePose> run;
    std::size_t input = 0;
    std::optional<glm::dvec3> stableAxis;

    bool clear(const ToolCollision::Pose& pose) const
    {
        return !mesh.Collides(tool, pose, 0.002, 0.0001);
    }

    // Ends the current run. A single pose makes no cutting move, so it is dropped and counted; a
    // longer run takes over the contour and flag of its source segment. The stable axis is
    // forgotten too, so the next run does not inherit it.
    void flush()
    {
        if (run.size() <= 1) {
            layer.droppedContacts += run.size();
        } else {
            segments.push_back(std::move(run));
            contours.push_back(input < layer.segmentContours.size() ? layer.segmentContours[input]
                                                                    : -1);
            flags.push_back(input < layer.segmentFlags.size() ? bool(layer.segmentFlags[input])
                                                              : false);
        }
        run.clear();
        stableAxis.reset();
    }

    // The accepted planning pose of cur, or none when it must be dropped;
    // fromStable tells that it took the stable axis.
    std::optional<ToolCollision::Pose> repair(const FourAxisContours::PipelinePose& cur,
                                              bool& fromStable)
    {
        const ToolCollision::Pose own = contactPose(header, cur);
        const glm::dvec3 p = own.position, d = own.direction;
        const double r = ballRadius;
        fromStable = false;
        // The axis that rescued an earlier contact is tried first, which keeps neighbouring poses
        // on one direction. It must lie within about 10 degrees of this pose's own axis and be set
        // in this pose's mask.
        if (stableAxis &&
            std::fabs(std::remainder(turnOf(*stableAxis) - turnOf(d), 2.0 * Math::kPi)) <=
                kStableAxisTurn &&
            binReachable(cur, turnOf(*stableAxis))) {
            // The position shifts so that p + r * d, the centre of the tool ball, stays put while
            // the axis turns. With p at the origin, r = 1, d = +X and a new axis of +Y, it becomes
            // (1, -1, 0). With r = 0 the position does not change.
            const ToolCollision::Pose candidate{p + r * d - r * *stableAxis, *stableAxis};
            if (clear(candidate)) {
                fromStable = true;
                return candidate;
            }
        }
        stableAxis.reset();
        if (clear(own))
            return own;
        // Turns by 5, -5, 10, -10 and on to -20 degrees, smallest change first. The axis that
        // works is kept for the poses that follow.
        for (const int k : {1, -1, 2, -2, 3, -3, 4, -4}) {
            const double phi = turnOf(d) + k * 5.0 * kConnectDegree;
            if (!binReachable(cur, phi))
                continue;
            const glm::dvec3 u = connectUnitAt(phi);
            const ToolCollision::Pose turned{p + r * d - r * u, u};
            if (clear(turned)) {
                stableAxis = u;
                ++layer.repairedContacts;
                return turned;
            }
        }
        // The last resort keeps the direction and moves the tool by up to 0.1 along the surface
        // normal, or along the tool axis when the normal has no length. It sets no stable axis.
        glm::dvec3 push = glm::dvec3(header.rotation * cur.surfaceNormal);
        if (glm::length(push) < 1e-8)
            push = {d.x, d.y, 0.0};
        push = glm::normalize(push);
        for (const double e : {0.002, 0.005, 0.01, 0.02, 0.04, 0.08, 0.1}) {
            const ToolCollision::Pose pushed{p + e * push, d};
            if (clear(pushed)) {
                ++layer.repairedContacts;
                return pushed;
            }
        }
        return std::nullopt;
    }

    FourAxisContours::PipelinePose pathPose(const ToolCollision::Pose& pose,
                                            const FourAxisContours::PipelinePose& flags) const
    {
        // The transpose of a rotation is its inverse, so this undoes the move made by contactPose,
        // though not the flattening of the axis. The remaining fields are copied from flags.
        const glm::mat3 back = glm::transpose(header.rotation);
        FourAxisContours::PipelinePose out = flags;
        out.position = back * (glm::vec3(pose.position) - header.translation);
        out.toolDirection = glm::normalize(back * glm::vec3(pose.direction));
        return out;
    }

    // Used when the plain move from the last pose is not clear. If no link is found, the run ends
    // and cur starts the next one, so the blocked move does not stay inside a segment.
    void localLink(FourAxisContours::PipelinePose& cur)
    {
        const FourAxisContours::PipelinePose& prev = run.back();
        const FourAxisContours::LocalLink link = FourAxisContours::PlanLocalLink(
            mesh, tool, contactPose(header, prev), contactPose(header, cur),
            glm::dvec3(header.rotation * prev.surfaceNormal),
            glm::dvec3(header.rotation * cur.surfaceNormal), 0.5, 2.0, true);
        if (link.poses.empty()) {
            ++layer.bypassedCornerEdges;
            flush();
            run.push_back(cur);
            return;
        }
        // Starts at 1 because the run already ends with the pose the link leaves from.
        for (std::size_t k = 1; k < link.poses.size(); ++k) {
            FourAxisContours::PipelinePose pose = pathPose(link.poses[k], cur);
            pose.adjusted = 1;
            pose.directLinked = 1;
            run.push_back(pose);
        }
        if (link.lift > 0.0)
            ++layer.liftedLinks;
        else
            ++layer.directLinks;
    }

    void join(FourAxisContours::PipelinePose& cur)
    {
        if (run.empty()) {
            run.push_back(cur);
            return;
        }
        const FourAxisContours::PipelinePose& prev = run.back();
        const ToolCollision::Pose a = contactPose(header, prev), b = contactPose(header, cur);
        const bool changed = cur.moved || prev.moved;
        // remainder gives the short way round: from 350 to 10 degrees is 20, not -340.
        const double turn = std::remainder(ToolCollision::RotaryAngleOf(b.direction) -
                                               ToolCollision::RotaryAngleOf(a.direction),
                                           2.0 * Math::kPi);
        bool clearMove = true;
        if (std::fabs(turn) < 1e-6) {
            // Without a turn, and with neither pose moved, the step is the path's own and is taken
            // without a sweep. A moved pose makes it a new move that must be proven.
            if (!changed) {
                run.push_back(cur);
                return;
            }
            clearMove = mesh.PlanningSweepClear(tool, a, b, false, 1);
        } else {
            clearMove = RotaryStepsClear(mesh, tool, a, b);
        }
        if (!clearMove) {
            localLink(cur);
            return;
        }
        if (changed) {
            cur.directLinked = 1;
            ++layer.directLinks;
        }
        run.push_back(cur);
    }

    void filter()
    {
        for (input = 0; input < layer.segments.size(); ++input) {
            for (FourAxisContours::PipelinePose cur : layer.segments[input]) {
                bool fromStable = false;
                const std::optional<ToolCollision::Pose> accepted = repair(cur, fromStable);
                if (!accepted) {
                    ++layer.droppedContacts;
                    flush();
                    continue;
                }
                const ToolCollision::Pose own = contactPose(header, cur);
                // A pose that was not changed keeps its exact float values and is not marked as
                // moved here, which lets join skip the sweep for it.
                if (glm::length(accepted->position - own.position) > 1e-8 ||
                    glm::length(accepted->direction - own.direction) > 1e-8) {
                    const FourAxisContours::PipelinePose moved = pathPose(*accepted, cur);
                    cur.position = moved.position;
                    cur.toolDirection = moved.toolDirection;
                    cur.adjusted = 1;
                    cur.moved = 1;
                    if (fromStable)
                        ++layer.stableAxisContacts;
                }
                join(cur);
            }
            flush();
        }
        // Replaced only after the loop, since the loop reads the old segments and flush the old
        // contours and flags. From here the three lists have equal length.
        layer.segments = std::move(segments);
        layer.segmentContours = std::move(contours);
        layer.segmentFlags = std::move(flags);
    }
};

bool filtering(const FinishConnectionSettings& settings)
{
    return settings.fastValidation && settings.collisionMesh && settings.tool;
}

} // namespace

// The second bound grows with the turn, the travel and the farther end's distance from the rotary
// axis. A quarter turn at distance 50 without travel gives sqrt(2.467 * 50 / 0.04), rounded up to
// 56, which beats the roughly 45 steps of 2 degrees.
std::int64_t RotaryStepCount(const ToolCollision::Pose& a, const ToolCollision::Pose& b)
{
    const double turn = std::remainder(ToolCollision::RotaryAngleOf(b.direction) -
                                           ToolCollision::RotaryAngleOf(a.direction),
                                       2.0 * Math::kPi);
    const double reach =
        std::max(std::hypot(a.position.x, a.position.y), std::hypot(b.position.x, b.position.y));
    const double travel = std::hypot(b.position.x - a.position.x, b.position.y - a.position.y);
    const double steps = std::max(
        std::ceil(std::fabs(turn) / (2.0 * kConnectDegree)),
        std::ceil(std::sqrt((travel * 2.0 * std::fabs(turn) + turn * turn * reach) / 0.04)));
    // The negated test also sends a NaN count to 0, which RotaryStepsClear takes as not clear.
    if (!(steps <= kMaxRotarySteps))
        return 0;
    return steps < 2.0 ? 1 : std::int64_t(steps);
}

// Tests the end of each step and the midpoint before it, so n = 2 looks at about 1/4, 1/2, 3/4 and
// the end of the move. The start pose is not tested here, so the caller must have checked it.
bool RotaryStepsClear(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                      const ToolCollision::Pose& a, const ToolCollision::Pose& b)
{
    const std::int64_t n = RotaryStepCount(a, b);
    if (n == 0)
        return false;
    const double angleA = ToolCollision::RotaryAngleOf(a.direction);
    const double turn =
        std::remainder(ToolCollision::RotaryAngleOf(b.direction) - angleA, 2.0 * Math::kPi);
    glm::dvec4 previous;
    ToolCollision::InterpolateMachinePosition(previous, tool, false, angleA, turn, angleA, 0.0,
                                              a.position, b.position);
    for (std::int64_t i = 1; i <= n; ++i) {
        glm::dvec4 current;
        ToolCollision::InterpolateMachinePosition(current, tool, false, angleA, turn, angleA,
                                                  double(i) / double(n), a.position, b.position);
        if (mesh.Collides(tool, ToolCollision::Mesh::MachinePose(current), 0.0002, 0.0001) ||
            mesh.Collides(tool, ToolCollision::Mesh::MachinePose(0.5 * (previous + current)),
                          0.0002, 0.0001))
            return false;
        previous = current;
    }
    return true;
}

// Needs settings with a collision mesh and a tool, as both are dereferenced untested;
// ConnectFinishLayer asks filtering first.
void FilterSelectedContacts(FourAxisContours::MdsLayer& layer,
                            const FourAxisContours::MdsLayerSet& header,
                            const FinishConnectionSettings& settings)
{
    ContactFilter filter(header, *settings.collisionMesh, *settings.tool, layer);
    filter.filter();
}

float FinishLayerSafetyRadius(const FourAxisContours::MdsLayer& layer,
                              const FourAxisContours::MdsLayerSet& header,
                              const FinishConnectionSettings& settings)
{
    float radius = std::max(1.0f, settings.fallbackRadius);
    if (settings.dynamicSafetyRadius) {
        const glm::vec3 u = settings.layerFrame.u, v = settings.layerFrame.v;
        float extent = 0.0f;
        const auto reach = [&](const glm::vec3& q) {
            const glm::vec3 w = q - settings.axisOrigin;
            const float x = glm::dot(w, u), y = glm::dot(w, v);
            extent = std::max(extent, std::sqrt(x * x + y * y));
        };
        if (settings.layerContours) {
            const auto found = settings.layerContours->find(layer.layerIndex);
            if (found != settings.layerContours->end())
                for (const std::vector<glm::vec3>& contour : found->second)
                    for (const glm::vec3& q : contour)
                        reach(q);
        }
        for (const std::vector<FourAxisContours::PipelinePose>& segment : layer.segments)
            for (const FourAxisContours::PipelinePose& pose : segment)
                reach(pose.position);
        radius = extent > 0.0f ? extent + std::max(0.1f, settings.safetyClearance)
                               : settings.globalSafetyRadius;
    }
    if (filtering(settings)) {
        const auto first = std::find_if(
            layer.segments.begin(), layer.segments.end(),
            [](const std::vector<FourAxisContours::PipelinePose>& s) { return !s.empty(); });
        if (first == layer.segments.end())
            return settings.globalSafetyRadius;
        const float shank = float(settings.tool->shankDiameter) / 2.0f;
        // The height of the first pose stands for the whole layer. The slab reaches just over the
        // shank radius above and below it, to take in material beside the shank.
        const float z = (header.rotation * first->front().position + header.translation).z;
        const float h = shank + 0.001f, m = std::max(0.1f, settings.safetyClearance);
        // Replaces any radius found above. An extent of 20, a shank diameter of 6 and a clearance
        // of 2 give 20 + 3 + 2 = 25; a pose at distance 24 then raises it to 26.
        radius = float(settings.collisionMesh->RadialExtentInSlab(z - h, z + h)) + shank + m;
        for (const std::vector<FourAxisContours::PipelinePose>& segment : layer.segments)
            for (const FourAxisContours::PipelinePose& pose : segment) {
                const glm::vec3 q = header.rotation * pose.position + header.translation;
                radius = std::max(radius, std::sqrt(q.x * q.x + q.y * q.y) + m);
            }
    }
    return radius;
}

void ConnectFinishLayer(FourAxisContours::MdsLayer& layer,
                        const FourAxisContours::MdsLayerSet& header,
                        const FinishConnectionSettings& settings)
{
    // Must come first: filtering moves and drops poses, and the radius below has to cover the
    // poses that remain.
    if (filtering(settings))
        FilterSelectedContacts(layer, header, settings);
    const float radius = FinishLayerSafetyRadius(layer, header, settings);
    const std::vector<std::vector<glm::vec3>>* contours = nullptr;
    if (settings.layerContours) {
        const auto found = settings.layerContours->find(layer.layerIndex);
        if (found != settings.layerContours->end())
            contours = &found->second;
    }
    FourAxisContours::ConnectLayerSegments(layer, contours, header, settings.layerFrame, true,
                                           settings.taperedTool, settings.atomicSpacing,
                                           settings.toolLength, radius, settings.collisionMesh,
                                           settings.tool, settings.fastValidation);
}

// Layers are changed in place, so when one throws, others may already be connected.
void ConnectFinishLayers(FourAxisContours::MdsLayerSet& layerSet,
                         const FinishConnectionSettings& settings)
{
    // The header every layer reads, apart from the layers being written.
    FourAxisContours::MdsLayerSet header = layerSet;
    header.layers.clear();
    const std::uint64_t total = layerSet.layers.size();
    std::atomic<std::uint64_t> done{0};
    FourAxis::ParallelForLowestError(std::int64_t(total), 1, [&](std::int64_t i) {
        ConnectFinishLayer(layerSet.layers[std::size_t(i)], header, settings);
        const std::uint64_t n = ++done;
        if (n % 50 == 0 || n == total)
            FourAxis::Report(FourAxis::ReportStream::Error,
                             fmt::format("Finish connections: {}/{} layers\n", n, total));
    });
}

} // namespace FourAxisFinishing
