/*
 * Finds the round, near-vertical walls that can carry a thread and turns the user's faces into
 * work units for them. Inner walls come from closed holes; outer walls are grown over neighbouring
 * faces that share an axis and radius. Both pass through one builder that checks the faces and
 * works out radius and height range. The unit builder then matches the walls with the committed
 * faces and gives leftover faces units of their own. World records drive the geometry tests, while
 * the axis of an outer wall is read from the model records.
 */
#include "cad/step/selection/ThreadWalls.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/ClosedHoleIndex.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/MathConstants.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace StepFaceSelection {

namespace {

// The slack below a full turn lets face angles that add up slightly short still count as closed
// all round.
constexpr double kThreadFullTurn = 6.183185307179587; // 2 pi - 0.1

// The axis scaled to unit length in single precision; false when any
// component is not finite.
bool unitAxisOf(const glm::vec3& d, glm::vec3& unit)
{
    // A zero vector gives an infinite factor and NaN components, so the finite test refuses it as
    // well.
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    unit = d * (1.0f / length);
    return std::isfinite(unit.x) && std::isfinite(unit.y) && std::isfinite(unit.z);
}

bool isThreadCone(const StepFaceRecord& r)
{
    return r.surfaceKind == StepSurfaceKind::Cone;
}

// Height range of one wall face and the angle it covers, in radians.
struct WallSpan
{
    double low, high, angle;
};

} // namespace

// Accepts cylinders and cones with a half angle under 1 degree, so 0.01 rad (0.57 degrees) passes
// and 0.02 rad (1.15 degrees) does not. Blend faces, radii or heights of 0.01 or less, and
// non-finite values are refused.
bool isThreadWallFace(const StepFaceRecord& r)
{
    const bool round = r.surfaceKind == StepSurfaceKind::Cylinder ||
                       (isThreadCone(r) && std::abs(r.semiAngle) * Math::kDegPerRad < 1.0);
    if (!round || r.blendRole != StepFaceBlendRole::None || !std::isfinite(r.radius) ||
        !(r.radius > 0.01) || !std::isfinite(r.wallZMin) || !std::isfinite(r.wallZMax) ||
        !(r.wallZMax - r.wallZMin > 0.01))
        return false;
    const glm::vec3& d = r.axis;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The range is tested in negated form so that a NaN length fails too, and a zero axis does not
    // reach the division below.
    if (!(length <= 1e6f && length >= 1e-6f))
        return false;
    // The limit is the cosine of 1 degree, and the absolute value accepts axes pointing up or
    // down. Axis (0, 0.01, -1) gives 0.99995 and passes; (0, 0.02, 1) gives 0.9998 and fails.
    return std::abs(double(d.z)) / double(length) >= 0.9998476951563913;
}

// Decides whether two faces lie on one wall: same side, same surface kind, nearly the same axis
// line and radius, and on request touching in height. The comparisons are written so that NaN
// leads to refusal.
bool isSameThreadWall(const StepFaceRecord& a, const StepFaceRecord& b, bool requireZContact)
{
    if (!isThreadWallFace(a) || !isThreadWallFace(b) || a.isInternal != b.isInternal ||
        a.surfaceKind != b.surfaceKind)
        return false;
    glm::vec3 ua, ub;
    if (!unitAxisOf(a.axis, ua) || !unitAxisOf(b.axis, ub))
        return false;
    // The absolute dot product treats opposite axis directions as equal, and the cap at 1 keeps
    // rounding from pushing acos out of its domain.
    const double angle =
        std::acos(std::min(1.0, std::abs(double(glm::dot(ua, ub))))) * 180.0 / Math::kPi;
    if (!(angle <= 0.1))
        return false;
    // Parallel axes may still lie side by side, so each origin's distance from the other face's
    // axis line is measured as the length of a cross product with the unit axis.
    const glm::vec3 d = b.origin - a.origin;
    const float da = glm::length(glm::cross(ua, d));
    const float db = glm::length(glm::cross(ub, d));
    if (!(std::isfinite(da) && da <= 0.1f && std::isfinite(db) && db <= 0.1f))
        return false;
    // The tolerance is 0.1 up to radius 100 and a thousandth of the larger radius beyond it, for
    // example 0.2 at radius 200.
    if (!(std::abs(a.radius - b.radius) <=
          std::max(0.001 * std::max(std::abs(a.radius), std::abs(b.radius)), 0.1)))
        return false;
    if (isThreadCone(a) && isThreadCone(b) && !(std::abs(a.semiAngle - b.semiAngle) <= 0.01))
        return false;
    if (!requireZContact)
        return true;
    // The difference is the height gap, negative when the faces overlap. Heights 0 to 10 and 10.05
    // to 20 leave 0.05 and count as touching.
    return std::max(a.wallZMin, b.wallZMin) - std::min(a.wallZMax, b.wallZMax) <= 0.1;
}

// Builds one wall from a set of faces, or refuses the whole set if a single face has no record or
// is no wall face. The result is written only after the checks have passed, so a refusal leaves
// `out` unchanged. The ids end ascending without repeats, which callers rely on when they take the
// first one.
bool buildThreadWallFeature(const std::vector<StepFaceRecord>& records,
                            std::vector<int32_t> faceIds, bool closedHoleMode, int32_t closedHoleId,
                            ThreadWallFeature& out)
{
    std::sort(faceIds.begin(), faceIds.end());
    faceIds.erase(std::unique(faceIds.begin(), faceIds.end()), faceIds.end());
    if (faceIds.empty())
        return false;
    std::vector<WallSpan> spans;
    double radiusSum = 0.0;
    for (int32_t id : faceIds) {
        const StepFaceRecord* r = findStepFaceRecord(records, id);
        if (r == nullptr || !isThreadWallFace(*r))
            return false;
        spans.push_back({r->wallZMin, r->wallZMax, std::max(r->angularSpan, 0.0)});
        radiusSum += r->radius;
    }
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const WallSpan& s : spans) {
        low = std::min(low, s.low);
        high = std::max(high, s.high);
    }
    if (!std::isfinite(low) || !std::isfinite(high) || !(high - low > 0.01))
        return false;
    if (!closedHoleMode) {
        // Every height band between span ends must be covered all round.
        std::vector<double> ends;
        for (const WallSpan& s : spans) {
            ends.push_back(s.low);
            ends.push_back(s.high);
        }
        std::sort(ends.begin(), ends.end());
        std::vector<double> breaks;
        // Ends within 0.01 of the last kept break merge into it, so tiny height differences do not
        // create sliver bands.
        for (double z : ends)
            if (breaks.empty() || z > breaks.back() + 0.01)
                breaks.push_back(z);
        if (breaks.size() < 2)
            return false;
        for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
            // The middle of a band stands for all of it. Two half cylinders from 0 to 10 sum to
            // 6.28 and pass; if one stops at 6, the band from 6 to 10 has only 3.14 at its middle,
            // 8, and the set is refused.
            const double m = (breaks[i] + breaks[i + 1]) * 0.5;
            double coverage = 0.0;
            for (const WallSpan& s : spans)
                if (s.low - 0.01 <= m && m <= s.high + 0.01)
                    coverage += s.angle;
            if (coverage < kThreadFullTurn)
                return false;
        }
    }
    out.faceIds = std::move(faceIds);
    out.isClosedHole = closedHoleMode;
    out.closedHoleId = closedHoleId;
    out.radius = radiusSum / static_cast<double>(spans.size());
    out.zMin = low;
    out.zMax = high;
    return true;
}

// Lists the inner and outer walls of a mesh, ordered by their smallest face id. Empty when the
// records cannot be made current.
std::vector<ThreadWallFeature> collectThreadWallFeatures(Mesh* mesh)
{
    std::vector<ThreadWallFeature> walls;
    if (mesh == nullptr || mesh->kind != MeshType::StepModel ||
        !ensureCurrentStepFaceSignatures(mesh))
        return walls;
    const StepFaceCache& cache = *mesh->stepFaceCache;
    const std::vector<StepFaceRecord>& records = cache.stepFaceWorldRecords;

    // Inner walls: whole closed holes of wall faces.
    const ClosedHoleIndex holes = buildClosedHoleIndex(*mesh);
    for (int32_t id : holes.order) {
        const ClosedHoleFacts& facts = *holes.find(id);
        ThreadWallFeature wall;
        if (!buildThreadWallFeature(records, facts.faceIds, true, id, wall))
            continue;
        const StepFaceRecord& first = *facts.first;
        // The hole's own radius replaces the mean of the face radii when it is set.
        wall.radius = first.closedHoleRadius > 0.01 ? first.closedHoleRadius : first.radius;
        walls.push_back(std::move(wall));
    }

    // Outer walls: edge-connected convex wall faces of one axis and radius.
    std::vector<int32_t> eligible;
    // Maps a face id to its slot in the eligible list, which the visited flags share.
    std::unordered_map<int32_t, std::size_t> position;
    for (const StepFaceRecord& r : records)
        if (!r.isInternal && isThreadWallFace(r)) {
            position.emplace(r.faceIndex, eligible.size());
            eligible.push_back(r.faceIndex);
        }
    std::vector<bool> visited(eligible.size(), false);
    const std::vector<std::vector<int32_t>>& neighbours = cache.stepFaceNeighbours;
    for (std::size_t i = 0; i < eligible.size(); ++i) {
        if (visited[i])
            continue;
        visited[i] = true;
        const StepFaceRecord* seed = findStepFaceRecord(records, eligible[i]);
        if (seed == nullptr)
            continue;
        std::vector<int32_t> component;
        std::vector<std::size_t> stack{i};
        while (!stack.empty()) {
            const int32_t u = eligible[stack.back()];
            stack.pop_back();
            component.push_back(u);
            const StepFaceRecord* ru = findStepFaceRecord(records, u);
            if (ru == nullptr || u < 1 || static_cast<std::size_t>(u) > neighbours.size())
                continue;
            for (int32_t v : neighbours[static_cast<std::size_t>(u) - 1]) {
                const auto at = position.find(v);
                if (at == position.end() || visited[at->second] || v == u || v < 1)
                    continue;
                const StepFaceRecord* rv = findStepFaceRecord(records, v);
                // A face must touch the face it was reached from, but match the seed in axis and
                // radius alone, since it may lie higher up. The seed test stops tolerances from
                // adding up: with radii 10, 10.08 and 10.16 the third fits the second but not the
                // seed. A refused face stays unvisited and can still join by another path or start
                // its own wall.
                if (rv == nullptr || !isSameThreadWall(*ru, *rv, true) ||
                    !isSameThreadWall(*seed, *rv, false))
                    continue;
                visited[at->second] = true;
                stack.push_back(at->second);
            }
        }
        ThreadWallFeature wall;
        if (!buildThreadWallFeature(records, std::move(component), false, -1, wall))
            continue;
        // The axis comes from the model record of the wall's first face.
        const StepFaceRecord* source = findStepFaceRecord(cache.stepFaceRecords, wall.faceIds[0]);
        // The ids are sorted, so this is the smallest one. Without a finite origin and axis the
        // wall is still kept, with hasAxis left unset.
        glm::vec3 unit;
        if (source != nullptr && std::isfinite(source->origin.x) &&
            std::isfinite(source->origin.y) && std::isfinite(source->origin.z) &&
            unitAxisOf(source->axis, unit)) {
            wall.hasAxis = true;
            for (int k = 0; k < 3; ++k) {
                wall.axisOrigin[k] = source->origin[k];
                wall.axisDirection[k] = unit[k];
            }
        }
        walls.push_back(std::move(wall));
    }
    std::stable_sort(walls.begin(), walls.end(), [](const auto& a, const auto& b) {
        const int32_t ka = a.faceIds.empty() ? INT32_MAX : a.faceIds.front();
        const int32_t kb = b.faceIds.empty() ? INT32_MAX : b.faceIds.front();
        return ka < kb;
    });
    return walls;
}

// Splits the selected faces of a wall into groups connected through shared neighbours. With faces
// 3, 4, 5 and 6 in a row and 3, 4 and 6 selected, the groups are {3, 4} and {6}, because the
// unselected 5 does not connect them.
std::vector<std::vector<int32_t>>
splitSelectedThreadWallFaces(Mesh* mesh, const ThreadWallFeature& wall,
                             const std::unordered_set<int32_t>& selected)
{
    std::vector<std::vector<int32_t>> groups;
    if (mesh == nullptr || wall.faceIds.empty() || selected.empty())
        return groups;
    std::unordered_set<int32_t> allowed;
    for (int32_t id : wall.faceIds)
        if (selected.count(id))
            allowed.insert(id);
    const std::vector<std::vector<int32_t>>& neighbours = mesh->stepFaceCache->stepFaceNeighbours;
    std::unordered_set<int32_t> visited;
    for (int32_t start : wall.faceIds) {
        if (!allowed.count(start) || !visited.insert(start).second)
            continue;
        std::vector<int32_t> group;
        std::vector<int32_t> stack{start};
        while (!stack.empty()) {
            const int32_t id = stack.back();
            stack.pop_back();
            group.push_back(id);
            // Neighbour lists are indexed by id minus 1; a face without a list stays in its group
            // but leads no further.
            if (id < 1 || static_cast<std::size_t>(id) > neighbours.size())
                continue;
            for (int32_t n : neighbours[static_cast<std::size_t>(id) - 1])
                if (allowed.count(n) && visited.insert(n).second)
                    stack.push_back(n);
        }
        std::sort(group.begin(), group.end());
        groups.push_back(std::move(group));
    }
    return groups;
}

// Makes the thread units of each distinct object. Touched walls come first, in wall order, then
// the committed faces no wall took up, in the order they were committed.
std::vector<StepFaceProcessingUnit> buildThreadWallProcessingUnits(const std::vector<Mesh*>& meshes)
{
    std::vector<StepFaceProcessingUnit> units;
    std::unordered_set<Mesh*> handled;
    for (Mesh* mesh : meshes) {
        if (mesh == nullptr || !handled.insert(mesh).second)
            continue;
        StepFaceProcessingUnit whole;
        whole.mesh = mesh;
        if (mesh->kind != MeshType::StepModel) {
            units.push_back(whole);
            continue;
        }
        const std::size_t before = units.size();
        const std::vector<int32_t> committed = collectCommittedStepFaceIds(mesh);
        const std::unordered_set<int32_t> selected(committed.begin(), committed.end());
        std::unordered_set<int32_t> covered;
        for (const ThreadWallFeature& wall : collectThreadWallFeatures(mesh)) {
            const auto matched = std::count_if(wall.faceIds.begin(), wall.faceIds.end(),
                                               [&](int32_t id) { return selected.count(id) != 0; });
            if (matched == 0)
                continue;
            // A partly selected hole wall yields just its selected pieces, without height range or
            // feature faces. An outer wall touched by even one face falls through and is taken
            // whole.
            if (wall.isClosedHole && static_cast<std::size_t>(matched) < wall.faceIds.size()) {
                for (std::vector<int32_t>& group :
                     splitSelectedThreadWallFaces(mesh, wall, selected)) {
                    covered.insert(group.begin(), group.end());
                    StepFaceProcessingUnit part;
                    part.mesh = mesh;
                    part.faceIds = std::move(group);
                    units.push_back(std::move(part));
                }
                continue;
            }
            StepFaceProcessingUnit unit;
            unit.mesh = mesh;
            unit.faceIds = wall.faceIds;
            unit.hasZRange = true;
            unit.zMin = wall.zMin;
            unit.zMax = wall.zMax;
            unit.featureFaceIds = wall.faceIds;
            // The radius travels with the axis, so units of hole walls keep the defaults for both.
            if (!wall.isClosedHole && wall.hasAxis) {
                unit.hasAxis = true;
                std::copy(std::begin(wall.axisOrigin), std::end(wall.axisOrigin), unit.axisOrigin);
                std::copy(std::begin(wall.axisDirection), std::end(wall.axisDirection),
                          unit.axisDirection);
                unit.radius = wall.radius;
            }
            covered.insert(wall.faceIds.begin(), wall.faceIds.end());
            units.push_back(std::move(unit));
        }
        // The covered set keeps faces already in a wall or piece from getting a second unit.
        for (int32_t id : committed)
            if (id >= 1 && !covered.count(id)) {
                StepFaceProcessingUnit single;
                single.mesh = mesh;
                single.faceIds = {id};
                units.push_back(std::move(single));
            }
        // Reached without a unit when nothing usable was committed on the model, which is then
        // handled as a whole.
        if (units.size() == before)
            units.push_back(whole);
    }
    return units;
}

} // namespace StepFaceSelection
