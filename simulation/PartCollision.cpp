#include "simulation/PartCollision.h"

#include "geometry/MathConstants.h"
#include "geometry/MedianBoxTree.h"
#include "simulation/CutSample.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace tridexel {

// One triangle of the part (named: the part's data holds them).
struct PartTriangle
{
    glm::dvec3 a, b, c;
};

namespace {

// The cutter shrunk by an erosion, as pieces in the tool frame (tip at the
// origin, axis +z): a sphere about (0, 0, centre), a cylinder, or a frustum
// of radius r + slope z, each between z0 and z1.
struct ErodedPiece
{
    enum class Kind { Sphere, Cylinder, Frustum };
    Kind kind = Kind::Cylinder;
    double radius = 0.0;
    double slope = 0.0;
    double centre = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;
};

struct ErodedCutter
{
    std::array<ErodedPiece, 3> pieces;
    int count = 0;

    void add(const ErodedPiece& piece)
    {
        if (piece.z1 > piece.z0 && (piece.radius > 0.0 || piece.slope > 0.0))
            pieces[static_cast<std::size_t>(count++)] = piece;
    }
};

// Shrinking by e moves every surface point e inwards. A cone's radius
// shrinks by e / cos(a); e (1 + tan a) is at least that, so the frustum
// below never holds a point the shrunk cutter does not.
ErodedCutter erodedCutter(const MillingTool& tool, double e)
{
    using Kind = ErodedPiece::Kind;
    const double R = tool.radius;
    const double L = tool.fluteLength;
    ErodedCutter cutter;
    switch (tool.kind) {
    case 0: // ball
        cutter.add({Kind::Sphere, R - e, 0.0, R, 0.0, std::min(R, L - e)});
        cutter.add({Kind::Cylinder, R - e, 0.0, 0.0, R, L - e});
        break;
    case 2:
    case 3: { // tapered ball, tapered flat
        const double tanA = std::tan(Math::radiansOf(tool.halfAngle));
        const bool ball = tool.kind == 2;
        const double rt = tool.tipRadius;
        double hj = 0.0;
        double rj = std::min(rt, R);
        if (ball) {
            const double a = Math::radiansOf(tool.halfAngle);
            hj = tool.angleFromCornerRadius ? rt : rt * (1.0 - std::sin(a));
            rj = std::min(tool.angleFromCornerRadius ? rt : rt * std::cos(a), R);
            cutter.add({Kind::Sphere, rt - e, 0.0, rt, 0.0, std::min(hj, L - e)});
        }
        const double top = tanA > 0.0 ? hj + (R - rj) / tanA : L;
        const double shrink = e * (1.0 + tanA);
        cutter.add({Kind::Frustum, rj - tanA * hj - shrink, tanA, 0.0, std::max(hj, e),
                    std::min(top, L - e)});
        if (top < L)
            cutter.add({Kind::Cylinder, R - e, 0.0, 0.0, top, L - e});
        break;
    }
    default: // flat end
        cutter.add({Kind::Cylinder, R - e, 0.0, 0.0, e, L - e});
        break;
    }
    return cutter;
}

// A triangle clipped to a slab of the tool frame: at most five corners.
struct Clipped
{
    std::array<glm::dvec3, 8> p;
    int n = 0;
};

void clipBelow(const Clipped& in, double z, bool keepAbove, Clipped& out)
{
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const glm::dvec3& s = in.p[static_cast<std::size_t>(i)];
        const glm::dvec3& t = in.p[static_cast<std::size_t>((i + 1) % in.n)];
        const bool sIn = keepAbove ? s.z >= z : s.z <= z;
        const bool tIn = keepAbove ? t.z >= z : t.z <= z;
        if (sIn)
            out.p[static_cast<std::size_t>(out.n++)] = s;
        if (sIn != tIn) {
            const double f = (z - s.z) / (t.z - s.z);
            out.p[static_cast<std::size_t>(out.n++)] = s + (t - s) * f;
        }
    }
}

Clipped clipToSlab(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, double z0,
                   double z1)
{
    Clipped start;
    start.p[0] = a;
    start.p[1] = b;
    start.p[2] = c;
    start.n = 3;
    Clipped lower;
    clipBelow(start, z0, true, lower);
    Clipped slab;
    clipBelow(lower, z1, false, slab);
    return slab;
}

double segmentDistance(const glm::dvec3& q, const glm::dvec3& s, const glm::dvec3& t)
{
    const glm::dvec3 d = t - s;
    const double dd = glm::dot(d, d);
    const double f = dd > 0.0 ? std::clamp(glm::dot(q - s, d) / dd, 0.0, 1.0) : 0.0;
    return glm::length(q - (s + d * f));
}

double edgesDistance(const Clipped& poly, const glm::dvec3& q)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < poly.n; ++i)
        best = std::min(best, segmentDistance(q, poly.p[static_cast<std::size_t>(i)],
                                              poly.p[static_cast<std::size_t>((i + 1) % poly.n)]));
    return best;
}

// The distance from q to the convex planar polygon.
double polygonDistance(const Clipped& poly, const glm::dvec3& q)
{
    if (poly.n == 0)
        return std::numeric_limits<double>::infinity();
    glm::dvec3 normal(0.0);
    for (int i = 0; i < poly.n; ++i) {
        const glm::dvec3& s = poly.p[static_cast<std::size_t>(i)];
        const glm::dvec3& t = poly.p[static_cast<std::size_t>((i + 1) % poly.n)];
        normal += glm::cross(s, t);
    }
    const double area = glm::length(normal);
    if (area > 1e-12) {
        normal /= area;
        const double height = glm::dot(q - poly.p[0], normal);
        const glm::dvec3 foot = q - normal * height;
        bool inside = true;
        for (int i = 0; i < poly.n && inside; ++i) {
            const glm::dvec3& s = poly.p[static_cast<std::size_t>(i)];
            const glm::dvec3& t = poly.p[static_cast<std::size_t>((i + 1) % poly.n)];
            inside = glm::dot(glm::cross(t - s, foot - s), normal) >= 0.0;
        }
        if (inside)
            return std::fabs(height);
    }
    return edgesDistance(poly, q);
}

// Whether the triangle (in the tool frame) meets the piece.
bool pieceMeets(const ErodedPiece& piece, const glm::dvec3& a, const glm::dvec3& b,
                const glm::dvec3& c)
{
    using Kind = ErodedPiece::Kind;
    if (std::max({a.z, b.z, c.z}) < piece.z0 || std::min({a.z, b.z, c.z}) > piece.z1)
        return false;
    if (piece.kind == Kind::Sphere) {
        const Clipped slab = clipToSlab(a, b, c, piece.z0, piece.z1);
        return polygonDistance(slab, glm::dvec3(0.0, 0.0, piece.centre)) < piece.radius;
    }
    // The polygon flattened onto the tool's cross-section, against the
    // axis: a frustum goes in slabs no thicker than 0.05 mm, each held at
    // the radius of its lower face (the cone only widens upwards).
    const int slabs =
        piece.kind == Kind::Frustum
            ? std::clamp(static_cast<int>(std::ceil((piece.z1 - piece.z0) / 0.05)), 1, 64)
            : 1;
    const double step = (piece.z1 - piece.z0) / slabs;
    for (int s = 0; s < slabs; ++s) {
        const double z0 = piece.z0 + step * s;
        const double radius = piece.radius + piece.slope * z0;
        if (!(radius > 0.0))
            continue;
        Clipped slab = clipToSlab(a, b, c, z0, z0 + step);
        for (int i = 0; i < slab.n; ++i)
            slab.p[static_cast<std::size_t>(i)].z = 0.0;
        if (polygonDistance(slab, glm::dvec3(0.0)) < radius)
            return true;
    }
    return false;
}

} // namespace

struct PartSolid::Data
{
    std::vector<PartTriangle> triangles;
    geometry::BasicMedianBoxTree<double> tree;
};

PartSolid::PartSolid(const std::vector<glm::dvec3>& corners) : data(std::make_unique<Data>())
{
    using Box = geometry::BasicMedianBox<double>;
    std::vector<Box> boxes;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const glm::dvec3& a = corners[i];
        const glm::dvec3& b = corners[i + 1];
        const glm::dvec3& c = corners[i + 2];
        const auto finite = [](const glm::dvec3& p) {
            return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        };
        if (!finite(a) || !finite(b) || !finite(c))
            continue;
        data->triangles.push_back({a, b, c});
        boxes.push_back({glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))});
    }
    data->tree = geometry::BasicMedianBoxTree<double>(std::move(boxes), {});
}

PartSolid::~PartSolid() = default;

bool PartSolid::empty() const
{
    return data->triangles.empty();
}

namespace {

struct Pose
{
    glm::dvec3 tip;
    glm::dquat orientation; // tool frame into the part's frame
};

// The box the cutter at the pose may reach, and the pose's turn back into
// the tool frame.
struct PoseReach
{
    glm::dvec3 low, high;
    glm::dquat inverse;

    PoseReach() = default;
    PoseReach(const glm::dvec3& from, const glm::dvec3& to) : low(from), high(to) {}
    PoseReach(const MillingTool& tool, const Pose& pose)
    {
        const glm::dvec3 axis = pose.orientation * glm::dvec3(0.0, 0.0, 1.0);
        const glm::dvec3 top = pose.tip + axis * tool.fluteLength;
        const glm::dvec3 reach(tool.radius);
        low = glm::min(pose.tip, top) - reach;
        high = glm::max(pose.tip, top) + reach;
        inverse = glm::conjugate(pose.orientation);
    }

    template <class Box> bool outside(const Box& box) const
    {
        return box.min.x > high.x || low.x > box.max.x || box.min.y > high.y || low.y > box.max.y ||
               box.min.z > high.z || low.z > box.max.z;
    }
};

// Whether the cutter at the pose meets the triangle of the slot, where the
// slot's box meets the pose's reach.
bool slotMeets(const PartSolid::Data& part, const ErodedCutter& cutter, const Pose& pose,
               const PoseReach& reach, std::uint64_t slot)
{
    const auto& box = part.tree.slotBoxes()[static_cast<std::size_t>(slot)];
    if (reach.outside(box))
        return false;
    const PartTriangle& t = part.triangles[static_cast<std::size_t>(part.tree.order()[slot])];
    const glm::dvec3 a = reach.inverse * (t.a - pose.tip);
    const glm::dvec3 b = reach.inverse * (t.b - pose.tip);
    const glm::dvec3 c = reach.inverse * (t.c - pose.tip);
    for (int p = 0; p < cutter.count; ++p)
        if (pieceMeets(cutter.pieces[static_cast<std::size_t>(p)], a, b, c))
            return true;
    return false;
}

// Calls slot(index) for each slot in a leaf whose box meets [low, high],
// until it answers true; whether one did.
template <class Slot>
bool anySlotWithin(const PartSolid::Data& part, const glm::dvec3& low, const glm::dvec3& high,
                   Slot slot)
{
    bool met = false;
    part.tree.visit(
        [&](const auto& node) {
            return !met && node.boxMin.x <= high.x && low.x <= node.boxMax.x &&
                   node.boxMin.y <= high.y && low.y <= node.boxMax.y && node.boxMin.z <= high.z &&
                   low.z <= node.boxMax.z;
        },
        [&](const auto& leaf) {
            for (std::uint64_t k = leaf.first; k < leaf.end && !met; ++k)
                met = slot(k);
        });
    return met;
}

// Whether the cutter shrunk by e at the pose meets a triangle of the part.
bool poseMeets(const PartSolid::Data& part, const MillingTool& tool, const Pose& pose, double e)
{
    const ErodedCutter cutter = erodedCutter(tool, e);
    if (cutter.count == 0)
        return false;
    const PoseReach reach(tool, pose);
    return anySlotWithin(part, reach.low, reach.high, [&](std::uint64_t slot) {
        return slotMeets(part, cutter, pose, reach, slot);
    });
}

const MillingTool& toolOf(const ParsedProgram& program, const ProgramMove& move)
{
    const auto found = program.tools.find(move.toolNumber);
    return found == program.tools.end() ? program.activeTool : found->second;
}

// The poses of a move, its start only for the first move checked (every
// other move starts where the one before ended).
int poseCount(const ProgramMove& move, const MillingTool& tool)
{
    const double step = std::clamp(tool.radius / 4.0, 0.02, 0.5);
    const double along = glm::length(move.endPosition - move.startPosition);
    const double dot =
        std::min(1.0, std::fabs(glm::dot(move.startOrientation, move.endOrientation)));
    const double turn = 2.0 * std::acos(dot);
    const auto radial = [](const glm::dvec3& p) { return std::hypot(p.y, p.z); };
    const double reach =
        std::max(radial(move.startPosition), radial(move.endPosition)) + tool.fluteLength;
    const double path = std::max(along, turn * reach);
    if (!std::isfinite(path))
        return 1;
    return static_cast<int>(std::clamp(std::ceil(path / step), 1.0, 100000.0));
}

Pose poseAt(const ProgramMove& move, double t)
{
    return {move.startPosition + (move.endPosition - move.startPosition) * t,
            interpolateOrientation(move.startOrientation, move.endOrientation, t)};
}

// The first pose of the move at which the cutter shrunk by the tolerance
// meets the part, as its fraction along the move; negative when none does.
// A pose meets the part when a triangle whose box meets the pose's reach
// meets the cutter, whichever is tried first: the slots within the reach
// of a few poses together are gathered once, and each pose tries those
// that meet its own.
double firstMeetingPose(const PartSolid::Data& part, const ProgramMove& move,
                        const MillingTool& tool, bool withStart, double tolerance, PoseWalk walk)
{
    const int n = poseCount(move, tool);
    const int start = withStart ? 0 : 1;
    if (walk == PoseWalk::PoseByPose) {
        for (int i = start; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            if (poseMeets(part, tool, poseAt(move, t), tolerance))
                return t;
        }
        return -1.0;
    }
    const ErodedCutter cutter = erodedCutter(tool, tolerance);
    if (cutter.count == 0)
        return -1.0;
    constexpr int kTogether = 8;
    thread_local std::vector<std::uint64_t> slots;
    for (int i = start; i <= n; i += kTogether) {
        const int end = std::min(n + 1, i + kTogether);
        std::array<Pose, kTogether> poses;
        std::array<PoseReach, kTogether> reaches;
        glm::dvec3 low(std::numeric_limits<double>::infinity()), high(-low);
        for (int k = i; k < end; ++k) {
            poses[std::size_t(k - i)] = poseAt(move, static_cast<double>(k) / n);
            reaches[std::size_t(k - i)] = PoseReach(tool, poses[std::size_t(k - i)]);
            low = glm::min(low, reaches[std::size_t(k - i)].low);
            high = glm::max(high, reaches[std::size_t(k - i)].high);
        }
        slots.clear();
        const PoseReach all{low, high};
        anySlotWithin(part, low, high, [&](std::uint64_t slot) {
            if (!all.outside(part.tree.slotBoxes()[static_cast<std::size_t>(slot)]))
                slots.push_back(slot);
            return false;
        });
        for (int k = i; k < end; ++k)
            for (const std::uint64_t slot : slots)
                if (slotMeets(part, cutter, poses[std::size_t(k - i)], reaches[std::size_t(k - i)],
                              slot))
                    return static_cast<double>(k) / n;
    }
    return -1.0;
}

// How deep the cutter goes at the pose: the largest shrink at which it
// still meets the part, `inside` being one at which it does.
double depthAt(const PartSolid::Data& part, const MillingTool& tool, const Pose& pose,
               double inside)
{
    double outside = tool.radius;
    for (int i = 0; i < 20; ++i) {
        const double middle = (inside + outside) / 2.0;
        (poseMeets(part, tool, pose, middle) ? inside : outside) = middle;
    }
    return inside;
}

// The deepest the cutter goes along the move, from its first pose in the
// part on, at up to 2000 poses.
double deepestAlong(const PartSolid::Data& part, const ProgramMove& move, const MillingTool& tool,
                    double from, double tolerance)
{
    const int n = std::min(poseCount(move, tool), 2000);
    double deepest = depthAt(part, tool, poseAt(move, from), tolerance);
    for (int i = 0; i <= n; ++i) {
        const double t = from + (1.0 - from) * static_cast<double>(i) / n;
        const Pose pose = poseAt(move, t);
        // Only a pose that goes deeper than the deepest so far is measured.
        if (poseMeets(part, tool, pose, deepest + 1e-3))
            deepest = depthAt(part, tool, pose, deepest + 1e-3);
    }
    return deepest;
}

} // namespace

PartCollision findPartCollision(const ParsedProgram& program, const PartSolid& part,
                                double tolerance, PoseWalk walk)
{
    PartCollision result;
    const PartSolid::Data& solid = *part.data;
    if (solid.triangles.empty() || program.moves.empty())
        return result;
    const long count = static_cast<long>(program.moves.size());
    // Before the program names a whole position the reader's start is a
    // stand-in (the origin, on a bar its axis): a move from there says
    // nothing of where the tool really goes.
    const long known = static_cast<long>(std::min(program.knownFrom, program.moves.size()));
    // The lowest move found so far: later moves need no look.
    std::atomic<long> first{count};
    std::vector<double> at(program.moves.size(), -1.0);
// Threads pay only for long programs (waking them costs more than a few
// thousand moves take).
#pragma omp parallel for schedule(dynamic, 64) if (count > 4096)
    for (long m = known; m < count; ++m) {
        if (m > first.load(std::memory_order_relaxed))
            continue;
        const ProgramMove& move = program.moves[static_cast<std::size_t>(m)];
        const MillingTool& tool = toolOf(program, move);
        if (!tool.mechanicalTool || !(tool.radius > 0.0))
            continue;
        const double t = firstMeetingPose(solid, move, tool, m == known, tolerance, walk);
        if (t < 0.0)
            continue;
        at[static_cast<std::size_t>(m)] = t;
        long seen = first.load();
        while (m < seen && !first.compare_exchange_weak(seen, m)) {
        }
    }
    const long hit = first.load();
    if (hit >= count)
        return result;
    const ProgramMove& move = program.moves[static_cast<std::size_t>(hit)];
    const MillingTool& tool = toolOf(program, move);
    result.found = true;
    result.sourceLine = move.sourceLine;
    result.rapid = move.rapid != 0;
    if (hit == known && known > 0 && at[static_cast<std::size_t>(hit)] == 0.0) {
        // The tool stands in the part at the first known position: the line
        // that took it there is to blame, whatever its unknown start.
        const ProgramMove& before = program.moves[static_cast<std::size_t>(known - 1)];
        result.sourceLine = before.sourceLine;
        result.rapid = before.rapid != 0;
    }
    result.depth = deepestAlong(solid, move, tool, at[static_cast<std::size_t>(hit)], tolerance);
    return result;
}

} // namespace tridexel
