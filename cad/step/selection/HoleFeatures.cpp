/*
 * Rebuilds whole holes from a model's separate face records. The records flagged as closed-hole
 * walls are first gathered into one bore per hole number, then coaxial bores standing on one
 * another are joined into stacks, narrowest first. From each stack's walls a walk over
 * neighbouring faces takes in the cones, floors and rings that fit, and the result is measured and
 * judged through or blind. Records are made current before any of this, since the hole numbers
 * come from them. Face id lists are kept ascending because later lookups search them by bisection.
 */
#include "cad/step/selection/HoleFeatures.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "geometry/MathConstants.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <set>

namespace StepFaceSelection {

namespace {

// Heights and positions of one model's faces agree to this; the records
// are exact, the face bounds come from the tessellation.
constexpr double kTouch = 0.15;
constexpr double kOnAxis = 0.1;

// One closed hole number's walls taken together. The id of -1 marks an entry not yet filled, and
// low and high start at opposite extremes so that the first wall sets both.
struct Bore
{
    int32_t id = -1;
    std::vector<int32_t> faces;
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
};

// True for an axis within about 1.1 degrees of vertical (the cosine of that angle is 0.9998),
// pointing up or down. The length test comes first so that a zero vector is never divided by.
bool upright(const glm::vec3& axis)
{
    const float length = glm::length(axis);
    return length > 1e-6f && length <= 1e6f && std::abs(axis.z) / length >= 0.9998f;
}

std::vector<Bore> boresOf(const std::vector<StepFaceRecord>& records)
{
    std::map<int32_t, Bore> byId;
    for (const StepFaceRecord& r : records) {
        if (!r.inClosedHole || r.closedHoleId < 1 || r.faceIndex < 1)
            continue;
        Bore& bore = byId[r.closedHoleId];
        // The first record of a hole number fixes the centre and radius; later records add only
        // their face and stretch the height range.
        if (bore.id < 0) {
            bore.id = r.closedHoleId;
            bore.cx = r.origin.x;
            bore.cy = r.origin.y;
            bore.radius = r.closedHoleRadius > 0.0 ? r.closedHoleRadius : r.radius;
        }
        bore.faces.push_back(r.faceIndex);
        bore.low = std::min(bore.low, r.wallZMin);
        bore.high = std::max(bore.high, r.wallZMax);
    }
    std::vector<Bore> bores;
    // The map yields ascending hole numbers, so the bores come out in that order. A bore without a
    // finite centre and heights or a positive radius is dropped, and its faces then neither start
    // a hole nor block another one's walk.
    for (auto& [id, bore] : byId)
        if (std::isfinite(bore.cx) && std::isfinite(bore.cy) && std::isfinite(bore.low) &&
            std::isfinite(bore.high) && bore.radius > 0.0) {
            std::sort(bore.faces.begin(), bore.faces.end());
            bores.push_back(std::move(bore));
        }
    return bores;
}

bool coaxial(const Bore& a, double x, double y)
{
    return std::hypot(a.cx - x, a.cy - y) <= kOnAxis;
}

// The bores of one hole: a bore and the wider ones standing on it, step
// by step upwards, each on the same axis; the narrowest first.
std::vector<std::vector<size_t>> stacksOf(const std::vector<Bore>& bores)
{
    std::vector<size_t> order(bores.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // Narrowest first, so that a counterbore is not made the start of a stack before the bore
    // under it has had the chance to claim it. Equal radii keep their hole number order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return bores[a].radius < bores[b].radius; });
    std::vector<bool> used(bores.size(), false);
    std::vector<std::vector<size_t>> stacks;
    for (size_t k : order) {
        if (used[k])
            continue;
        std::vector<size_t> stack{k};
        used[k] = true;
        // Each pass adds at most one step and then measures from the new top. With a bore of
        // radius 3 ending at 10 and a coaxial one of radius 5 from 10.1 to 15, the gap of 0.1 is
        // within kTouch, so the second joins; the next must be wider than 5.01 and begin near 15.
        for (bool grew = true; grew;) {
            grew = false;
            const Bore& top = bores[stack.back()];
            for (size_t j : order)
                if (!used[j] && bores[j].radius > top.radius + 0.01 &&
                    coaxial(top, bores[j].cx, bores[j].cy) &&
                    std::abs(bores[j].low - top.high) <= kTouch) {
                    stack.push_back(j);
                    used[j] = true;
                    grew = true;
                    break;
                }
        }
        stacks.push_back(std::move(stack));
    }
    return stacks;
}

// How far the face's bounds reach from the axis along x or y; infinite
// without bounds.
double reachFromAxis(const StepFaceRecord& r, double cx, double cy)
{
    // Infinity fails each "inside the widest circle" test, so a plane, sphere or torus without
    // bounds is not taken in.
    if (!r.worldBoxValid)
        return std::numeric_limits<double>::infinity();
    // The farthest of the four box sides, not of its corners: for a round face centred on the axis
    // this is its radius. An axis at x = 10 and a box from 4 to 16 give 6.
    return std::max({std::abs(r.worldBoxMin[0] - cx), std::abs(r.worldBoxMax[0] - cx),
                     std::abs(r.worldBoxMin[1] - cy), std::abs(r.worldBoxMax[1] - cy)});
}

bool onAxis(const StepFaceRecord& r, const Bore& bore)
{
    // Either the record's origin or the middle of its bounds may lie on the axis; one match is
    // enough.
    if (coaxial(bore, r.origin.x, r.origin.y))
        return true;
    return r.worldBoxValid && coaxial(bore, 0.5 * (r.worldBoxMin[0] + r.worldBoxMax[0]),
                                      0.5 * (r.worldBoxMin[1] + r.worldBoxMax[1]));
}

// Whether a face next to the hole belongs to it: a cone on its axis (a
// countersink, a chamfered rim or exit, a drill point), or a level plane,
// sphere or torus inside its widest circle so far (a floor, a ring
// between steps, a rounded floor).
bool belongsToHole(const StepFaceRecord& r, const Bore& bore, double widest)
{
    // A sphere looks the same about any axis, so its axis is not asked to be upright.
    if (!upright(r.axis) && r.surfaceKind != StepSurfaceKind::Sphere)
        return false;
    switch (r.surfaceKind) {
    case StepSurfaceKind::Cone:
        return onAxis(r, bore);
    case StepSurfaceKind::Plane:
        return reachFromAxis(r, bore.cx, bore.cy) <= widest + 0.05;
    case StepSurfaceKind::Sphere:
    case StepSurfaceKind::Torus:
        return onAxis(r, bore) && reachFromAxis(r, bore.cx, bore.cy) <= widest + 0.05;
    default:
        return false;
    }
}

// A screw head's countersink widens its hole by some four tenths of its
// diameter each side; a cone at the top widening it by less than this share
// of the opening is the rim's chamfer (a bore's 1 mm edge break).
constexpr double kRimChamferShare = 0.08;

// `stackRadius`: the radius of the bore or counterbore the top cone stands
// on.
void classifyCone(const StepFaceRecord& r, const Bore& bore, double stackTop, double stackRadius,
                  HoleFeature& hole)
{
    const double reach = reachFromAxis(r, bore.cx, bore.cy);
    // The reach limit tells a drill point from a chamfered exit: both lie below the wall, but the
    // chamfer opens wider than the bore. Such an exit cone stays part of the hole without being
    // recorded as any feature.
    if (r.zMax <= bore.low + kTouch && r.zMin < bore.low - 0.01 && reach <= bore.radius + 0.05) {
        // Narrowing below the bore's wall: the tip a drill left.
        hole.drillPoint = true;
        hole.drillPointHalfAngle = std::abs(r.semiAngle) * Math::kDegPerRad;
    } else if (r.zMin >= stackTop - kTouch && std::isfinite(reach)) {
        // On a radius of 5 the limit is 0.08 * 10 = 0.8: a cone reaching 5.5 widens it by 0.5 and
        // is a rim chamfer, one reaching 9 widens it by 4 and is a countersink of diameter 18.
        const bool rim = reach - stackRadius < kRimChamferShare * 2.0 * stackRadius;
        double& diameter = rim ? hole.rimChamferDiameter : hole.countersinkDiameter;
        // The widest cone of each sort wins, and its height is stored with it so that the two
        // figures describe the same face.
        if (2.0 * reach > diameter) {
            diameter = 2.0 * reach;
            (rim ? hole.rimChamferHeight : hole.countersinkHeight) = r.zMax - r.zMin;
        }
    }
}

HoleFeature featureOf(const StepFaceCache& cache, const std::vector<Bore>& bores,
                      const std::vector<size_t>& stack, const std::set<int32_t>& otherHoles)
{
    const Bore& bore = bores[stack.front()];
    HoleFeature hole;
    hole.boreHoleId = bore.id;
    hole.boreFaceIds = bore.faces;
    hole.centreX = bore.cx;
    hole.centreY = bore.cy;
    hole.diameter = 2.0 * bore.radius;
    hole.boreTopZ = bore.high;
    hole.boreBottomZ = bore.low;
    double widest = bore.radius;
    double stackTop = bore.high;
    double stackRadius = bore.radius;
    std::set<int32_t> taken;
    std::deque<int32_t> open;
    // The wall faces of all steps seed the walk. The highest step also gives the level and radius
    // against which cones at the top are judged.
    for (size_t k = 0; k < stack.size(); ++k) {
        const Bore& step = bores[stack[k]];
        if (k > 0)
            hole.counterbores.push_back({2.0 * step.radius, step.high - step.low});
        widest = std::max(widest, step.radius);
        if (step.high > stackTop) {
            stackTop = step.high;
            stackRadius = step.radius;
        }
        for (int32_t f : step.faces)
            if (taken.insert(f).second)
                open.push_back(f);
    }
    while (!open.empty()) {
        const int32_t f = open.front();
        open.pop_front();
        const std::vector<int32_t>* next = stepFaceNeighboursOf(cache, f);
        if (next == nullptr)
            continue;
        for (int32_t n : *next) {
            // Walls of bores outside this stack are barred, which keeps the walk from running
            // through a shared face into a neighbouring hole.
            if (taken.count(n) || otherHoles.count(n))
                continue;
            const StepFaceRecord* r = findStepFaceRecord(cache.stepFaceWorldRecords, n);
            // A refused face is not marked as taken, so it is tested again when reached from
            // another face, by which time a cone may have raised the widest circle. The model's
            // broad top face fails the reach test, and the walk ends there.
            if (r == nullptr || !belongsToHole(*r, bore, widest))
                continue;
            taken.insert(n);
            open.push_back(n);
            if (r->surfaceKind == StepSurfaceKind::Cone) {
                classifyCone(*r, bore, stackTop, stackRadius, hole);
                const double reach = reachFromAxis(*r, bore.cx, bore.cy);
                if (std::isfinite(reach))
                    widest = std::max(widest, reach);
            }
        }
    }
    // The set iterates in ascending order, which holeWithFace needs for its binary search.
    hole.faceIds.assign(taken.begin(), taken.end());
    hole.topZ = std::numeric_limits<double>::lowest();
    hole.bottomZ = std::numeric_limits<double>::max();
    bool closedBelow = false;
    for (int32_t f : hole.faceIds) {
        const StepFaceRecord* r = findStepFaceRecord(cache.stepFaceWorldRecords, f);
        if (r == nullptr)
            continue;
        hole.topZ = std::max(hole.topZ, std::max(r->zMax, r->wallZMax));
        hole.bottomZ = std::min(hole.bottomZ, std::min(r->zMin, r->wallZMin));
        const bool boreWall = std::binary_search(bore.faces.begin(), bore.faces.end(), f);
        // A floor at 2 under a bore wall from 2 to 10 passes (2 <= 2.15) and makes the hole blind;
        // a counterbore ring at 10 does not. Cones are left out because a chamfered exit lies just
        // as low; a closing cone counts through drillPoint instead.
        if (!boreWall && r->surfaceKind != StepSurfaceKind::Cone && r->zMax <= bore.low + kTouch)
            closedBelow = true;
    }
    hole.through = !closedBelow && !hole.drillPoint;
    return hole;
}

} // namespace

std::vector<HoleFeature> holeFeatures(Mesh* mesh)
{
    if (mesh == nullptr || mesh->kind != MeshType::StepModel || !mesh->stepFaceCache.exists() ||
        !ensureCurrentStepFaceSignatures(mesh))
        return {};
    const StepFaceCache& cache = *mesh->stepFaceCache;
    const std::vector<Bore> bores = boresOf(cache.stepFaceWorldRecords);
    std::vector<HoleFeature> holes;
    for (const std::vector<size_t>& stack : stacksOf(bores)) {
        std::set<int32_t> otherHoles;
        for (size_t k = 0; k < bores.size(); ++k)
            if (std::find(stack.begin(), stack.end(), k) == stack.end())
                otherHoles.insert(bores[k].faces.begin(), bores[k].faces.end());
        holes.push_back(featureOf(cache, bores, stack, otherHoles));
    }
    // Stacks arrive by bore radius. Each bore belongs to one stack, so the numbers differ and the
    // order is definite.
    std::sort(holes.begin(), holes.end(), [](const HoleFeature& a, const HoleFeature& b) {
        return a.boreHoleId < b.boreHoleId;
    });
    return holes;
}

// When a face belongs to two holes, the first in the list wins. The pointer refers into `holes`
// and is good only while that vector lives unchanged.
const HoleFeature* holeWithFace(const std::vector<HoleFeature>& holes, int32_t faceId)
{
    for (const HoleFeature& hole : holes)
        if (std::binary_search(hole.faceIds.begin(), hole.faceIds.end(), faceId))
            return &hole;
    return nullptr;
}

std::vector<int32_t> holeFacesAsBores(const std::vector<HoleFeature>& holes,
                                      const std::vector<int32_t>& faceIds)
{
    std::vector<int32_t> out;
    const auto add = [&out](int32_t id) {
        if (std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    };
    // With bore walls 4 and 5 and floor 9 in one hole, the ids 9, 2, 4 become 4, 5, 2: the floor
    // brings in both walls, 2 is kept, and 4 is already there.
    for (int32_t id : faceIds) {
        if (const HoleFeature* hole = holeWithFace(holes, id))
            for (int32_t wall : hole->boreFaceIds)
                add(wall);
        else
            add(id);
    }
    return out;
}

void selectHoleBores(Mesh* mesh)
{
    const std::vector<int32_t> committed = collectCommittedStepFaceIds(mesh);
    if (committed.empty())
        return;
    const std::vector<HoleFeature> holes = holeFeatures(mesh);
    const std::vector<int32_t> bores = holeFacesAsBores(holes, committed);
    // When nothing would change, the mesh is left alone, its current face included.
    if (bores == committed)
        return;
    mesh->selectedFaces = bores;
    mesh->pickedFace = bores.back();
}

std::string holeKindText(const HoleFeature& hole)
{
    std::vector<std::string> parts;
    if (hole.counterbored())
        parts.emplace_back("counterbored");
    if (hole.countersunk())
        parts.emplace_back("countersunk");
    if (hole.chamferedRim())
        parts.emplace_back("chamfered");
    if (hole.drillPoint)
        parts.emplace_back("drill-pointed");
    // Through or blind is told only for a hole without any other feature. Three parts read as
    // "counterbored, countersunk and drill-pointed": a comma between the earlier ones, "and"
    // before the last.
    if (parts.empty())
        return hole.through ? "plain through" : "plain blind";
    std::string text = parts.front();
    for (size_t k = 1; k < parts.size(); ++k)
        text += (k + 1 == parts.size() ? " and " : ", ") + parts[k];
    return text;
}

} // namespace StepFaceSelection
