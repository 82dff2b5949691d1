// Keeping the current face records of a STEP model mesh in the frame of the
// active coordinate system: transformed from the model records, with face
// bounds from the mesh's vertices and the closed holes grouped anew.

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceFrame.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/MathConstants.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_map>

namespace StepFaceSelection {

namespace {

// Compares element by element with an absolute tolerance of 1e-5. A non-finite element never
// matches, so such a frame has its records rebuilt on every call.
bool sameFrame(const glm::mat4& stored, const glm::mat4& now)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            const float a = stored[c][r];
            const float b = now[c][r];
            if (!std::isfinite(a) || !std::isfinite(b) || std::abs(a - b) > 1e-5f)
                return false;
        }
    return true;
}

glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// The scale of a frame that scales all three axes alike and keeps them
// square; 0 when it does not.
double uniformScale(const glm::mat4& m)
{
    const glm::dvec3 c[3] = {glm::dvec3(m[0]), glm::dvec3(m[1]), glm::dvec3(m[2])};
    const double l[3] = {glm::length(c[0]), glm::length(c[1]), glm::length(c[2])};
    const double high = std::max({l[0], l[1], l[2]});
    const double low = std::min({l[0], l[1], l[2]});
    if (!std::isfinite(high) || !std::isfinite(low) || !(high > 0.0) || !(low > 1e-9))
        return 0.0;
    // Axis lengths 2, 2, 2 pass and give a scale of 2; lengths 1, 1, 1.001 differ by more than
    // 1e-5 and give 0.
    if (high - low > std::max(1e-5 * high, 1e-9))
        return 0.0;
    // Equal lengths do not rule out shear, so each pair of axes must also be square to each other;
    // the dot product is held against the squared length to make the test independent of scale.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (std::abs(glm::dot(c[i], c[j])) > 1e-5 * high * high)
                return 0.0;
    const double scale = (l[0] + l[1] + l[2]) / 3.0;
    return scale > 1e-9 ? scale : 0.0;
}

void dropCarrier(StepFaceRecord& r)
{
    r.carrierMeasured = false;
    r.carrierWidth = 0.0;
    r.widthSamples.clear();
}

void transformCarrier(const StepFaceRecord& source, StepFaceRecord& r, const glm::mat4& m)
{
    r.widthPointA = transformPoint(m, source.widthPointA);
    r.widthPointB = transformPoint(m, source.widthPointB);
    // Width samples are offsets, not points, so the translation is left out.
    const glm::dmat3 rotation{glm::mat3(m)};
    bool valid = false;
    // With samples the width is measured anew as the longest transformed one, which holds under
    // uneven scaling too: (10,0,0) and (0,8,0) with y doubled have lengths 10 and 16, so the width
    // is 16.
    if (!source.widthSamples.empty()) {
        double width = 0.0;
        bool finite = true;
        for (glm::dvec3& s : r.widthSamples) {
            s = rotation * s;
            const double length = glm::length(s);
            finite = finite && std::isfinite(length);
            width = std::max(width, length);
        }
        if (!finite) {
            dropCarrier(r);
            return;
        }
        r.carrierWidth = width;
        valid = width > 0.01 && std::isfinite(width);
    } else {
        // A lone width has no direction, so it can be carried over only when all axes scale alike;
        // otherwise the carrier is dropped.
        const double scale = uniformScale(m);
        const double width = source.carrierWidth * scale;
        if (scale > 0.0 && std::isfinite(width) && width > 0.01) {
            r.carrierWidth = width;
            valid = true;
        }
    }
    if (!valid)
        dropCarrier(r);
}

// A vertex in the frame, each coordinate from the terms it depends on: a
// non-finite x must not spoil a z that does not depend on x (0 x NaN would).
glm::vec3 transformVertex(const glm::mat4& m, const glm::vec3& p)
{
    glm::vec3 out;
    for (int r = 0; r < 3; ++r) {
        float sum = m[3][r];
        for (int c = 0; c < 3; ++c)
            if (m[c][r] != 0.0f)
                sum += m[c][r] * p[c];
        out[r] = sum;
    }
    return out;
}

// Face bounds and z ranges from the mesh's vertices in the frame.
void measureFromVertices(const Mesh& mesh, const glm::mat4& m, std::vector<StepFaceRecord>& records)
{
    // Without vertices the records keep the z values copied from the model records, and their
    // boxes stay invalid.
    if (!mesh.geometry)
        return;
    const std::vector<glm::vec3>& positions = mesh.geometry->position.data;
    const std::vector<float>& ids = mesh.geometry->face_id.data;
    const std::size_t n = std::min(positions.size(), ids.size());
    if (n == 0)
        return;
    std::unordered_map<int32_t, std::size_t> index;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].faceIndex >= 1)
            index[records[i].faceIndex] = i; // the later of two records wins
    struct Extent
    {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        bool seen = false;
        bool invalid = false;
    };
    std::vector<Extent> extents(records.size());
    for (std::size_t v = 0; v < n; ++v) {
        const float id = ids[v];
        // Converting a non-finite float to an integer is undefined, so such ids are skipped before
        // the cast.
        if (!std::isfinite(id))
            continue;
        const auto it = index.find(static_cast<int32_t>(id));
        if (it == index.end())
            continue;
        StepFaceRecord& r = records[it->second];
        Extent& e = extents[it->second];
        const glm::vec3 p = transformVertex(m, positions[v]);
        // A vertex such as (NaN, 2, 5) spoils the face's box, but its height 5 still counts
        // towards the z range.
        const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        if (!finite)
            e.invalid = true;
        if (!std::isfinite(p.z))
            continue;
        if (finite) {
            const double q[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                // worldBoxValid doubles as the mark that a first vertex was taken, so it must be
                // false on entry; ensureCurrentStepFaceSignatures clears it.
                r.worldBoxMin[k] = r.worldBoxValid ? std::min(r.worldBoxMin[k], q[k]) : q[k];
                r.worldBoxMax[k] = r.worldBoxValid ? std::max(r.worldBoxMax[k], q[k]) : q[k];
            }
            r.worldBoxValid = true;
        }
        e.seen = true;
        e.low = std::min(e.low, double(p.z));
        e.high = std::max(e.high, double(p.z));
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        StepFaceRecord& r = records[i];
        const Extent& e = extents[i];
        // Left until all vertices are read: clearing the flag inside the loop would let the next
        // good vertex start a new box that looks valid.
        if (e.invalid)
            r.worldBoxValid = false;
        if (!e.seen || !(e.low <= e.high))
            continue;
        r.zMin = e.low;
        r.zMax = e.high;
        // These wall heights feed the candidate test, the bore test and the hole depth, so
        // measuring has to come before groupHolesInFrame.
        if (r.surfaceKind == StepSurfaceKind::Cylinder || r.surfaceKind == StepSurfaceKind::Cone) {
            r.wallZMin = e.low;
            r.wallZMax = e.high;
            r.wallHeight = std::abs(e.high - e.low);
        }
    }
}

// Accepts internal, unblended cylinders, and cones with a semi-angle under one degree, whose axis
// is within about one degree of the frame's z. A bore can therefore be a hole in one coordinate
// system and not in another.
bool isHoleCandidate(const StepFaceRecord& r)
{
    const bool cylinder = r.surfaceKind == StepSurfaceKind::Cylinder;
    const bool steepCone =
        r.surfaceKind == StepSurfaceKind::Cone && std::abs(r.semiAngle) < Math::kRadPerDeg;
    if (!(cylinder || steepCone) || !r.isInternal || r.blendRole != StepFaceBlendRole::None)
        return false;
    const double length = glm::length(glm::dvec3(r.axis));
    return r.radius > 0.01 && r.wallHeight > 0.01 && length <= 1e6 && length >= 1e-6 &&
           std::abs(r.axis.z) / length >= 0.9998476951563913;
}

// Finds the root, then points every entry on the way straight at it: with 3 to 2 to 1 to 0, a call
// for 3 leaves 3, 2 and 1 all pointing at 0.
int32_t rootOf(std::vector<int32_t>& parent, int32_t i)
{
    int32_t root = i;
    while (parent[static_cast<std::size_t>(root)] != root)
        root = parent[static_cast<std::size_t>(root)];
    while (parent[static_cast<std::size_t>(i)] != root) {
        const int32_t next = parent[static_cast<std::size_t>(i)];
        parent[static_cast<std::size_t>(i)] = root;
        i = next;
    }
    return root;
}

bool oneBore(const StepFaceRecord& a, const StepFaceRecord& b)
{
    const double la = glm::length(glm::dvec3(a.axis));
    const double lb = glm::length(glm::dvec3(b.axis));
    if (!(la >= 1e-6) || !(lb >= 1e-6))
        return false;
    // Axes may point opposite ways. Origins are compared in x and y only, since candidates stand
    // nearly upright and may start at different heights. The last term is the gap between the
    // walls, negative when they overlap: 0 to 5 and 5.08 to 9 leave 0.08 and join, while a second
    // wall from 5.3 does not.
    return std::abs(glm::dot(glm::dvec3(a.axis), glm::dvec3(b.axis))) / (la * lb) > 0.9659 &&
           std::hypot(double(a.origin.x) - b.origin.x, double(a.origin.y) - b.origin.y) <= 0.1 &&
           std::abs(a.radius - b.radius) <= 0.1 &&
           std::max(a.wallZMin, b.wallZMin) - std::min(a.wallZMax, b.wallZMax) <= 0.1;
}

void groupHolesInFrame(const std::vector<StepFaceRecord>& source,
                       const std::vector<std::vector<int32_t>>& neighbours,
                       std::vector<StepFaceRecord>& records)
{
    // The hole fields were copied from the model records and would outlive a change of frame on
    // faces that no longer qualify. `source` keeps its own values, which are still read below.
    for (StepFaceRecord& r : records) {
        r.inClosedHole = r.closedHoleHasFloor = false;
        r.closedHoleId = -1;
        r.closedHoleRadius = r.closedHoleDepth = 0.0;
    }
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (isHoleCandidate(records[i]))
            candidates.push_back(i);
    // Entries are positions in `candidates`, not record indices or face ids.
    std::vector<int32_t> parent(candidates.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            const std::size_t a = candidates[i];
            const std::size_t b = candidates[j];
            // Records and source share their indices, so walls that the model records put in one
            // hole stay together even if oneBore would part them. The test for 1 or more keeps
            // unnumbered faces from all joining through their common -1.
            const bool builderJoined = a < source.size() && b < source.size() &&
                                       source[a].closedHoleId >= 1 &&
                                       source[a].closedHoleId == source[b].closedHoleId;
            if (!builderJoined && !oneBore(records[a], records[b]))
                continue;
            const int32_t ri = rootOf(parent, static_cast<int32_t>(i));
            const int32_t rj = rootOf(parent, static_cast<int32_t>(j));
            // Joining carries over: radii 5.00, 5.08 and 5.16 on one axis form one group through
            // the middle one, though the outer two differ by more than 0.1.
            if (ri != rj)
                parent[static_cast<std::size_t>(rj)] = ri;
        }
    // Groups by their first candidate; holes are numbered from the group
    // that starts last in record order.
    std::map<int32_t, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        groups[rootOf(parent, static_cast<int32_t>(i))].push_back(candidates[i]);
    std::vector<std::vector<std::size_t>> ordered;
    for (auto& [root, members] : groups)
        ordered.push_back(std::move(members));
    // Members were added in ascending order, so front() is the earliest record. Groups starting at
    // 0, 4 and 9 are numbered 3, 2 and 1 if all are accepted.
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.front() > b.front(); });

    int32_t holeId = 1;
    for (const std::vector<std::size_t>& members : ordered) {
        bool marked = false;
        double span = 0.0;
        for (std::size_t i : members) {
            marked = marked || (i < source.size() && source[i].inClosedHole);
            span += std::max(records[i].angularSpan, 0.0);
        }
        // Two half walls of 3.14 add up to 6.28 and pass; a lone wall of 4.71 is taken only if the
        // model records already mark a member as part of a closed hole. A rejected group uses up
        // no number.
        if (!marked && !(span >= 6.183185307179587))
            continue;
        std::vector<int32_t> faces;
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        double radius = 0.0;
        for (std::size_t i : members) {
            // A face without a valid id cannot be looked up among the neighbours, but it still
            // counts for height and radius.
            if (records[i].faceIndex >= 1)
                faces.push_back(records[i].faceIndex);
            low = std::min(low, records[i].wallZMin);
            high = std::max(high, records[i].wallZMax);
            radius += records[i].radius;
        }
        // The floor is sought at the lowest point of the whole group, so this needs the finished
        // loop above.
        const bool blind = hasAdjacentFloorAtHeight(faces, records, neighbours, low);
        for (std::size_t i : members) {
            StepFaceRecord& r = records[i];
            r.inClosedHole = true;
            r.closedHoleHasFloor = blind;
            r.closedHoleId = holeId;
            // A plain mean over the faces, not weighted by their size; every member gets the same
            // radius, depth and floor flag.
            r.closedHoleRadius = radius / static_cast<double>(members.size());
            r.closedHoleDepth = std::abs(high - low);
        }
        ++holeId;
    }
}

} // namespace

// Always transforms from the model records, never from the previous world records, so rounding
// does not build up over frame changes.
bool ensureCurrentStepFaceSignatures(Mesh* mesh)
{
    if (mesh == nullptr || mesh->kind != MeshType::StepModel)
        return false;
    StepFaceCache& cache = *mesh->stepFaceCache;
    if (cache.stepFaceRecords.empty()) {
        if (cache.stepFaceWorldRecords.empty())
            return false;
        // When only world records exist they become the model records, and clearing the flag
        // forces them through the transform below.
        cache.stepFaceRecords = cache.stepFaceWorldRecords;
        cache.stepFaceWorldRecordsValid = false;
    }
    const StepFaceFrame frame = computeStepFaceFrame(mesh);
    // The size check notices a changed number of model records only. Code that replaces them with
    // equally many must clear stepFaceWorldRecordsValid, or the old results are kept.
    if (cache.stepFaceWorldRecordsValid &&
        cache.stepFaceWorldRecords.size() == cache.stepFaceRecords.size() &&
        sameFrame(cache.stepFaceWorldMatrix, frame.modelToFrame))
        return true;

    const glm::mat4& m = frame.modelToFrame;
    const glm::mat3 rotation(m);
    std::vector<StepFaceRecord> records;
    records.reserve(cache.stepFaceRecords.size());
    for (const StepFaceRecord& source : cache.stepFaceRecords) {
        StepFaceRecord r = source;
        // Turned without translation but with any scale in the frame, so the axis may lose unit
        // length; the tests on it divide by its length.
        r.axis = rotation * source.axis;
        r.centroid = transformPoint(m, source.centroid);
        r.origin = transformPoint(m, source.origin);
        if (source.carrierMeasured)
            transformCarrier(source, r, m);
        for (int k = 0; k < 3; ++k)
            r.worldBoxMin[k] = r.worldBoxMax[k] = 0.0;
        r.worldBoxValid = false;
        records.push_back(std::move(r));
    }
    measureFromVertices(*mesh, m, records);
    if (!records.empty())
        groupHolesInFrame(cache.stepFaceRecords, cache.stepFaceNeighbours, records);
    // Records, matrix and flag are stored together at the end, so the matrix always tells which
    // frame the records are in.
    cache.stepFaceWorldRecords = std::move(records);
    cache.stepFaceWorldMatrix = m;
    cache.stepFaceWorldRecordsValid = true;
    return true;
}

} // namespace StepFaceSelection
