// The passes over fitted face records that use the neighbours: cones hinted
// by a neighbour's axis, tori spreading to Other neighbours, then the inside
// sense and the angular span of each curved record.

#include "cad/step/StepFaceMeshRecords.h"
#include "geometry/MathConstants.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/StepSurfaceFits.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace StepFaceSelection {

namespace {

// The vertices of one group, also as offsets from their mean; `spread` is the largest length of
// those offsets.
struct GroupPoints
{
    std::vector<glm::dvec3> vertices; // model coordinates
    glm::dvec3 mean{0.0};
    std::vector<glm::dvec3> relative;
    double spread = 0.0;
};

GroupPoints pointsOf(const std::vector<glm::vec3>& positions, const StepFaceGroupAccumulator& g)
{
    GroupPoints out;
    out.vertices = groupVertexPositions(positions, g);
    // Without vertices the mean would be a division by zero. The spread stays 0, which makes the
    // cone pass skip the group.
    if (out.vertices.empty())
        return out;
    for (const glm::dvec3& p : out.vertices)
        out.mean += p;
    out.mean /= static_cast<double>(out.vertices.size());
    for (const glm::dvec3& p : out.vertices) {
        out.relative.push_back(p - out.mean);
        out.spread = std::max(out.spread, glm::length(out.relative.back()));
    }
    return out;
}

double largestSurfaceDistance(const StepFaceRecord& record, const std::vector<glm::dvec3>& vertices)
{
    double largest = 0.0;
    for (const glm::dvec3& v : vertices)
        largest = std::max(largest, std::abs(signedDistanceToFittedSurface(record, v)));
    return largest;
}

// The error a hinted cone has to beat. Kinds other than cylinder and sphere count as infinitely
// bad, so for them a cone with any finite error is good enough. The cylinder branch does not read
// semiAngle.
double currentError(const StepFaceRecord& record, const std::vector<glm::dvec3>& vertices)
{
    if (record.surfaceKind == StepSurfaceKind::Cylinder) {
        const glm::dvec3 a = glm::normalize(glm::dvec3(record.axis));
        double largest = 0.0;
        for (const glm::dvec3& v : vertices) {
            const glm::dvec3 d = v - glm::dvec3(record.origin);
            largest =
                std::max(largest, std::abs(glm::length(d - glm::dot(d, a) * a) - record.radius));
        }
        return largest;
    }
    if (record.surfaceKind == StepSurfaceKind::Sphere)
        return largestSurfaceDistance(record, vertices);
    return std::numeric_limits<double>::infinity();
}

// Cones whose axis a neighbour (plane, cylinder or cone) suggests. The
// neighbours are judged as they were before the pass.
void neighbourHintedCones(const std::vector<glm::vec3>& positions,
                          const std::vector<StepFaceGroupAccumulator>& groups,
                          const std::vector<std::vector<int32_t>>& neighbours,
                          std::vector<StepFaceRecord>& records)
{
    // Because hints come from this copy, a cone found in this pass cannot suggest its axis to the
    // next face, and the result does not depend on the order of the ids.
    const std::vector<StepFaceRecord> before = records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        StepFaceRecord& record = records[i];
        if (record.surfaceKind != StepSurfaceKind::Cylinder &&
            record.surfaceKind != StepSurfaceKind::Sphere &&
            record.surfaceKind != StepSurfaceKind::Other)
            continue;
        const GroupPoints g = pointsOf(positions, groups[i]);
        if (g.spread <= 1e-8 || neighbours[i].empty())
            continue;
        double error = currentError(record, g.vertices);
        for (int32_t id : neighbours[i]) {
            // Face ids start at 1 and records at index 0.
            const StepFaceRecord& hint = before[static_cast<std::size_t>(id - 1)];
            if (hint.surfaceKind != StepSurfaceKind::Plane &&
                hint.surfaceKind != StepSurfaceKind::Cylinder &&
                hint.surfaceKind != StepSurfaceKind::Cone)
                continue;
            // The fit writes into its target, so it works on a copy; a refused cone leaves the
            // record as it was.
            StepFaceRecord candidate = record;
            const glm::dvec3 axis(hint.axis);
            if (!fitConeFromNormals(candidate, groups[i].area, groups[i].normalSum,
                                    groups[i].normalScatter, g.relative, g.mean, &axis, g.spread))
                continue;
            const double e = largestSurfaceDistance(candidate, g.vertices);
            // A cone must be ten times closer than the present surface: a cylinder that is off by
            // 0.05 gives way only below 0.005. The error then drops to that of the cone, so a
            // later hint has to be ten times better again.
            if (e < 0.1 * error) {
                record = candidate;
                error = e;
            }
        }
    }
}

// Both the worst and the root mean square distance must stay within limits that grow with the
// torus but do not fall below 0.005. With radius 5 and major radius 15 the size is 20, so the
// limits are 0.02 and 0.01.
bool torusFits(const StepFaceRecord& torus, const std::vector<glm::dvec3>& vertices)
{
    if (vertices.empty())
        return false;
    const glm::dvec3 a = glm::normalize(glm::dvec3(torus.axis));
    const glm::dvec3 o(torus.origin);
    double largest = 0.0;
    double squares = 0.0;
    for (const glm::dvec3& v : vertices) {
        const glm::dvec3 d = v - o;
        const double h = glm::dot(d, a);
        const double rho = glm::length(d - h * a);
        // The distance to the circle in the middle of the tube, less the tube radius. With major
        // radius 10 and radius 2, a point at rho 13 and h 4 is 5 from that circle and so 3 outside
        // the tube.
        const double r = std::hypot(rho - torus.majorRadius, h) - torus.radius;
        largest = std::max(largest, std::abs(r));
        squares += r * r;
    }
    const double size = torus.radius + torus.majorRadius;
    return std::isfinite(largest) && std::isfinite(squares) &&
           largest <= std::max(0.001 * size, 0.005) &&
           std::sqrt(squares / static_cast<double>(vertices.size())) <=
               std::max(0.0005 * size, 0.005);
}

// Other faces next to a torus they lie on become that torus; a face turned
// earlier in a pass already counts for the faces after it.
void propagateTori(const std::vector<glm::vec3>& positions,
                   const std::vector<StepFaceGroupAccumulator>& groups,
                   const std::vector<std::vector<int32_t>>& neighbours,
                   std::vector<StepFaceRecord>& records)
{
    // Repeats until a pass changes nothing. It must end, because each change turns an Other record
    // into a torus and none is turned back.
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            StepFaceRecord& record = records[i];
            if (record.surfaceKind != StepSurfaceKind::Other)
                continue;
            const std::vector<glm::dvec3> vertices = groupVertexPositions(positions, groups[i]);
            for (int32_t id : neighbours[i]) {
                // Read from the live records, unlike the cone hints, so that a torus can travel
                // along a chain of faces.
                const StepFaceRecord& torus = records[static_cast<std::size_t>(id - 1)];
                if (torus.surfaceKind != StepSurfaceKind::Torus || !torusFits(torus, vertices))
                    continue;
                // The parameters are copied rather than refitted. All faces reached from one torus
                // are thus tested against the same surface, and errors do not build up along the
                // chain.
                record.surfaceKind = StepSurfaceKind::Torus;
                record.axis = torus.axis;
                record.origin = torus.origin;
                record.radius = torus.radius;
                record.majorRadius = torus.majorRadius;
                changed = true;
                break;
            }
        }
    }
}

// Dividing by an axis of almost no length would give useless components, so the z direction stands
// in for it.
glm::dvec3 unitAxisOrUp(const StepFaceRecord& record)
{
    const glm::dvec3 axis(record.axis);
    const double length = glm::length(axis);
    return length <= 1e-8 ? glm::dvec3(0.0, 0.0, 1.0) : axis / length;
}

// Adds up how far the triangle normals agree with the direction that leads out of the surface. The
// normals are left at twice the triangle's area, so large triangles weigh more and a few odd small
// ones do not decide the sign.
void assignInsideSense(const std::vector<glm::vec3>& positions,
                       const StepFaceGroupAccumulator& group, StepFaceRecord& record)
{
    const glm::dvec3 a = unitAxisOrUp(record);
    const glm::dvec3 o(record.origin);
    double sum = 0.0;
    for (const std::array<uint32_t, 3>& t : group.triangles) {
        const glm::dvec3 p0(positions[t[0]]), p1(positions[t[1]]), p2(positions[t[2]]);
        const glm::dvec3 n = glm::cross(p1 - p0, p2 - p0);
        const glm::dvec3 d = (p0 + p1 + p2) / 3.0 - o;
        // For a sphere the offset from the centre already points outwards; the other kinds replace
        // it below.
        glm::dvec3 outward = d;
        if (record.surfaceKind != StepSurfaceKind::Sphere) {
            const double h = glm::dot(d, a);
            const glm::dvec3 r = d - h * a;
            const double length = glm::length(r);
            // On the axis there is no radial direction, so such a triangle has no say.
            if (length < 1e-10)
                continue;
            // A cone widens along its axis, so its outward normal leans back against it: at a
            // semi-angle of 30 degrees it is 0.866 u - 0.5 a. For a torus, the last case, it is
            // the offset from the circle in the middle of the tube.
            const glm::dvec3 u = r / length;
            if (record.surfaceKind == StepSurfaceKind::Cylinder)
                outward = u;
            else if (record.surfaceKind == StepSurfaceKind::Cone)
                outward = u * std::cos(record.semiAngle) - a * std::sin(record.semiAngle);
            else
                outward = d - record.majorRadius * u;
        }
        sum += glm::dot(n, outward);
    }
    // A negative sum means the normals point mostly towards the axis, centre or tube middle, as in
    // a hole. A sum of exactly 0 counts as outside.
    record.isInternal = sum < 0.0;
}

// A range of angles in radians within [0, 2 pi]. It does not pass through 0: a range that would is
// stored as two arcs.
struct Arc
{
    double start;
    double end;
};

// Measures how much of the turn around the axis the triangles cover. Each triangle gives the arc
// it spans, and the union of the arcs is added up, so overlaps count once and openings not at all.
void assignAngularSpan(const std::vector<glm::vec3>& positions,
                       const StepFaceGroupAccumulator& group, StepFaceRecord& record)
{
    const glm::dvec3 a = unitAxisOrUp(record);
    const glm::dvec3 u = perpendicularUnitVector(a);
    const glm::dvec3 v = glm::cross(a, u);
    const glm::dvec3 o(record.origin);
    std::vector<Arc> arcs;
    for (const std::array<uint32_t, 3>& t : group.triangles) {
        double angles[3];
        bool onAxis = false;
        for (int c = 0; c < 3; ++c) {
            const glm::dvec3 q = glm::dvec3(positions[t[static_cast<std::size_t>(c)]]) - o;
            const double x = glm::dot(q, u);
            const double y = glm::dot(q, v);
            // A corner on the axis has no meaningful angle, so the whole triangle is left out,
            // such as one that ends in the apex of a cone.
            onAxis = onAxis || std::hypot(x, y) < 1e-8;
            angles[c] = std::atan2(y, x);
            if (angles[c] < 0.0)
                angles[c] += Math::kTwoPi;
        }
        if (onAxis)
            continue;
        // Three sorted angles leave three gaps around the circle, and the triangle covers
        // everything but the largest. For 10, 20 and 350 degrees the gaps are 10, 330 and 20, so
        // the arc starts at 350 and is 30 long.
        std::sort(angles, angles + 3);
        const double g01 = angles[1] - angles[0];
        const double g12 = angles[2] - angles[1];
        const double g20 = angles[0] + Math::kTwoPi - angles[2];
        double gap = g20;
        double start = angles[0];
        if (g01 > g20) {
            gap = g01;
            start = angles[1];
        }
        if (g12 > g01 && g12 > g20) {
            gap = g12;
            start = angles[2];
        }
        // An end beyond a full turn is split at 0: the arc from 350 to 380 degrees becomes 350 to
        // 360 and 0 to 20.
        const double end = start + (Math::kTwoPi - gap);
        if (end <= Math::kTwoPi) {
            arcs.push_back({start, end});
        } else {
            arcs.push_back({start, Math::kTwoPi});
            arcs.push_back({0.0, end - Math::kTwoPi});
        }
    }
    if (arcs.empty()) {
        record.angularSpan = 0.0;
        return;
    }
    // The sweep below looks only at the current run, so the arcs have to come in order of their
    // start.
    std::sort(arcs.begin(), arcs.end(), [](const Arc& x, const Arc& y) {
        return x.start < y.start || (x.start == y.start && x.end < y.end);
    });
    double total = 0.0;
    // The first run is empty and sits at 0, so it adds nothing if the first arc starts later. The
    // small tolerance joins neighbouring triangles whose shared angle differs by rounding.
    Arc run{0.0, 0.0};
    for (const Arc& arc : arcs) {
        if (arc.start > run.end + 1e-8) {
            total += run.end - run.start;
            run = arc;
        } else {
            run.end = std::max(run.end, arc.end);
        }
    }
    // The loop adds a run only when the next one begins, so the last is still missing here.
    total += run.end - run.start;
    record.angularSpan = std::min(total, Math::kTwoPi);
}

} // namespace

// Negative means inside. A sphere returns before the axis is read; the other kinds need an axis
// that is not zero.
double signedDistanceToFittedSurface(const StepFaceRecord& record, const glm::dvec3& point)
{
    const glm::dvec3 d = point - glm::dvec3(record.origin);
    if (record.surfaceKind == StepSurfaceKind::Sphere)
        return glm::length(d) - record.radius;
    const glm::dvec3 a = glm::dvec3(record.axis) / glm::length(glm::dvec3(record.axis));
    const double h = glm::dot(d, a);
    const double rho = glm::length(d - h * a);
    if (record.surfaceKind == StepSurfaceKind::Torus)
        return std::hypot(rho - record.majorRadius, h) - record.radius;
    // At height h the cone's radius is radius + h tan(semiAngle), and the cosine turns the radial
    // gap into a perpendicular one. With radius 1, 45 degrees, h 2 and rho 4 the gap is 1 and the
    // distance about 0.707.
    return (rho - record.radius - h * std::tan(record.semiAngle)) * std::cos(record.semiAngle);
}

void refineStepFaceRecordsWithNeighbours(const std::vector<glm::vec3>& positions,
                                         const std::vector<StepFaceGroupAccumulator>& groups,
                                         const std::vector<std::vector<int32_t>>& neighbours,
                                         std::vector<StepFaceRecord>& records)
{
    // Kinds have to be settled before sense and span, which depend on kind, axis and origin. A
    // face the first pass makes a cone is no longer Other, so the torus pass leaves it alone.
    // Groups, neighbours and records share one index, the id less 1.
    neighbourHintedCones(positions, groups, neighbours, records);
    propagateTori(positions, groups, neighbours, records);
    for (std::size_t i = 0; i < records.size(); ++i) {
        StepFaceRecord& record = records[i];
        const int32_t kind = record.surfaceKind;
        if (kind == StepSurfaceKind::Cylinder || kind == StepSurfaceKind::Sphere ||
            kind == StepSurfaceKind::Cone || kind == StepSurfaceKind::Torus)
            assignInsideSense(positions, groups[i], record);
        // Spheres and tori get an inside sense but no span here.
        if (kind == StepSurfaceKind::Cylinder || kind == StepSurfaceKind::Cone)
            assignAngularSpan(positions, groups[i], record);
    }
}

} // namespace StepFaceSelection
