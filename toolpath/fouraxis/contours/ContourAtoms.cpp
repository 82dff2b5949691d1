/*
 * Turns a layer's closed contours into lists of atoms in two timed phases. First the contours are
 * cleaned, offset together in the plane and resampled into points at the layer's z. Then each pair
 * of neighbouring samples, wrapping at the end, becomes one chord, and a segment tree over the
 * input contours answers three nearest-point queries for it, which give the contact points and the
 * normal. Both public overloads run this same path and differ in the planner they read and in how
 * the sampler is chosen.
 */
#include "toolpath/fouraxis/contours/ContourAtoms.h"

#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/contours/ContourSegmentTree.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace FourAxisContours {

namespace {

using AtomPolyline = std::vector<glm::vec3>;

// Far beyond any workpiece at the smallest spacing; the memory such a
// contour would take is refused up front with a clear error.
constexpr float kMaxContourSamples = 1e8f;

// Drops z and leaves out each point within 1e-8 mm of the last one kept. The negated test also
// rejects NaN distances, so a contour starting with a NaN point shrinks to one point and is
// omitted.
Clipper2Lib::PathsD cleanedAtomPaths(const std::vector<AtomPolyline>& contours)
{
    Clipper2Lib::PathsD paths;
    for (const AtomPolyline& contour : contours) {
        Clipper2Lib::PathD path;
        for (const glm::vec3& p : contour) {
            const Clipper2Lib::PointD q{double(p.x), double(p.y)};
            if (!path.empty()) {
                const double dx = q.x - path.back().x, dy = q.y - path.back().y;
                if (!(dx * dx + dy * dy > 1e-16))
                    continue;
            }
            path.push_back(q);
        }
        // The offset closes paths by itself, so a repeated first point at the end would only add a
        // tiny edge; here the limit is 1e-6 mm.
        if (path.size() >= 2) {
            const double dx = path.front().x - path.back().x;
            const double dy = path.front().y - path.back().y;
            if (dx * dx + dy * dy <= 1e-12)
                path.pop_back();
        }
        if (path.size() >= 3)
            paths.push_back(std::move(path));
    }
    return paths;
}

// Evenly spaced samples by arc length, at least three.
std::vector<glm::vec3> samplesByArcLength(const AtomPolyline& points, float spacing)
{
    const std::size_t n = points.size();
    std::vector<float> lengths(n);
    float total = 0.0f;
    for (std::size_t k = 0; k < n; ++k) {
        // Edge k runs to point k + 1 and the last one back to point 0, so total is the closed
        // perimeter.
        lengths[k] = glm::length(points[(k + 1) % n] - points[k]);
        total += lengths[k];
    }
    if (!(total > 1e-8f))
        return {};
    // Rounding up keeps the step at or below the spacing: a perimeter of 10 with spacing 3 gives 4
    // samples 2.5 apart. A perimeter of 4 would give 2, which is raised to 3.
    const float countF = std::ceil(total / spacing);
    // Tested as a float before the cast, because converting an out-of-range float to an integer is
    // undefined. Infinity and NaN fail the test and throw too.
    if (!(countF <= kMaxContourSamples))
        throw std::runtime_error("Contour atom count exceeds 100000000");
    const std::size_t count = std::max<std::size_t>(std::size_t(countF), 3);
    const float step = total / float(count);
    std::vector<glm::vec3> samples;
    samples.reserve(count);
    std::size_t k = 0;
    // b and e are the arc lengths at the start and end of edge k. Targets only grow, so k only
    // moves forward and one pass is enough.
    float b = 0.0f, e = lengths[0];
    for (std::size_t j = 0; j < count; ++j) {
        const float target = float(j) * step;
        // The bound on k keeps the walk on the last edge when rounding leaves e just below the
        // target.
        while (k + 1 < n && target > e) {
            b = e;
            ++k;
            e += lengths[k];
        }
        const float t =
            lengths[k] > 1e-8f ? std::clamp((target - b) / lengths[k], 0.0f, 1.0f) : 0.0f;
        samples.push_back(points[k] * (1.0f - t) + points[(k + 1) % n] * t);
    }
    return samples;
}

// Every vertex kept, each edge cut into pieces of at most the spacing.
std::vector<glm::vec3> samplesByEdge(const AtomPolyline& points, float spacing)
{
    const std::size_t n = points.size();
    std::vector<glm::vec3> samples;
    for (std::size_t k = 0; k < n; ++k) {
        const glm::vec3 a = points[k], b = points[(k + 1) % n];
        const float length = glm::length(b - a);
        // Nothing is lost by skipping: the next edge starts at practically the same point and
        // emits it.
        if (!(length > 1e-8f))
            continue;
        // A 5 mm edge with spacing 2 gives 3 pieces, sampled at 0, 1.667 and 3.333 mm. The end
        // point is left to the next edge as its first sample, so no vertex appears twice.
        const float piecesF = std::max(std::ceil(length / spacing), 1.0f);
        // The first test guards the cast, the second limits the running total of the whole
        // contour.
        if (!(piecesF <= kMaxContourSamples) ||
            samples.size() + std::size_t(piecesF) > std::size_t(kMaxContourSamples))
            throw std::runtime_error("Contour atom count exceeds 100000000");
        const auto pieces = std::size_t(piecesF);
        for (std::size_t i = 0; i < pieces; ++i)
            samples.push_back(a + (float(i) / float(pieces)) * (b - a));
    }
    return samples;
}

// Without a tree the query itself comes back. Otherwise the search starts with no candidate, at
// infinite distance and the largest index.
glm::vec3 nearestOnContours(const ContourSegmentTree& tree, const glm::vec3& query)
{
    glm::vec3 best = query;
    if (tree.root < 0)
        return best;
    float distance = std::numeric_limits<float>::infinity();
    std::uint64_t index = std::numeric_limits<std::uint64_t>::max();
    NearestContourPoint(tree, tree.root, query, best, distance, index);
    return best;
}

// The count limit can throw only while sampling, when result has already been reset and holds no
// lists yet.
void buildAtoms(LayerAtoms& result, std::int32_t layer, const std::vector<AtomPolyline>& contours,
                float spacing, float tipRadius, bool sampleEveryEdge, double* samplingSeconds,
                double* mappingSeconds)
{
    result.layer = layer;
    result.height = 0.0f;
    result.contours.clear();

    const SteadyClock::time_point samplingStart = SteadyClock::now();
    // The offset is planar, so one z taken from the first non-empty contour is given back to all
    // samples. Nearest points are searched in 3D, which is why the contours must share that z.
    float z = 0.0f;
    for (const AtomPolyline& contour : contours)
        if (!contour.empty()) {
            z = contour.front().z;
            break;
        }
    // All contours go into one call so that their offsets are merged. A tip radius of 1 mm offsets
    // by 1.002 mm; coordinates are kept to 6 decimals and round joins follow their arc within
    // 0.0005 mm.
    const Clipper2Lib::PathsD compensated = Clipper2Lib::InflatePaths(
        cleanedAtomPaths(contours), double(tipRadius) + 0.002, Clipper2Lib::JoinType::Round,
        Clipper2Lib::EndType::Polygon, 2.0, 6, 0.0005);
    std::vector<std::vector<glm::vec3>> sampleLists;
    for (const Clipper2Lib::PathD& path : compensated) {
        if (path.size() < 3)
            continue;
        AtomPolyline points;
        points.reserve(path.size());
        for (const Clipper2Lib::PointD& p : path)
            points.emplace_back(float(p.x), float(p.y), z);
        std::vector<glm::vec3> samples =
            sampleEveryEdge ? samplesByEdge(points, spacing) : samplesByArcLength(points, spacing);
        if (samples.size() >= 3)
            sampleLists.push_back(std::move(samples));
    }
    if (samplingSeconds)
        *samplingSeconds += SecondsSince(samplingStart);

    const SteadyClock::time_point mappingStart = SteadyClock::now();
    // Built from the contours as given, not the cleaned copies, so contact points lie on the input
    // geometry.
    ContourSegmentTree tree;
    std::uint64_t running = 0;
    for (const AtomPolyline& contour : contours) {
        if (contour.size() < 2)
            continue;
        for (std::size_t k = 0; k < contour.size(); ++k) {
            ContourSegment s;
            s.start = contour[k];
            s.delta = contour[(k + 1) % contour.size()] - s.start;
            s.lengthSquared = glm::dot(s.delta, s.delta);
            s.boxMin = glm::min(s.start, s.start + s.delta);
            s.boxMax = glm::max(s.start, s.start + s.delta);
            // Numbered across all contours, so a segment keeps its input position whatever its
            // place in the tree.
            s.index = running++;
            tree.segments.push_back(s);
        }
    }
    if (!tree.segments.empty())
        tree.root = BuildContourSegmentTree(tree, 0, tree.segments.size());

    for (const std::vector<glm::vec3>& samples : sampleLists) {
        std::vector<ContourAtom> atoms;
        atoms.reserve(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const glm::vec3 p = samples[i], q = samples[(i + 1) % samples.size()];
            const glm::vec3 m = (p + q) / 2.0f;
            ContourAtom atom;
            atom.startPoint = nearestOnContours(tree, p);
            atom.endPoint = nearestOnContours(tree, q);
            atom.contactPoint = nearestOnContours(tree, m);
            atom.toolPoint = m;
            glm::vec3 v = m - atom.contactPoint;
            if (glm::dot(v, v) <= 1e-12f) {
                // On the contour itself: the chord's clockwise perpendicular,
                // outward for a counter-clockwise contour.
                const glm::vec3 t = q - p;
                // For a chord from (0,0) to (2,0) this gives (0,-2): below the edge, while the
                // inside of a counter-clockwise contour lies above it.
                v = glm::vec3(t.y, -t.x, 0.0f);
                // A chord without length has no perpendicular; skipping it avoids dividing by zero
                // below.
                if (glm::dot(v, v) <= 1e-12f)
                    continue;
            }
            atom.normal = v / glm::length(v);
            atoms.push_back(std::move(atom));
        }
        // Skipped chords can bring a list below three atoms, and it is then dropped. The height
        // stays 0 if no list survives.
        if (atoms.size() >= 3) {
            result.height = atoms.front().contactPoint.z;
            result.contours.push_back(std::move(atoms));
        }
    }
    if (mappingSeconds)
        *mappingSeconds += SecondsSince(mappingStart);
}

} // namespace

// Samples purely by arc length, so chords have even spacing along the contour but may cut across
// its corners.
void BuildLayerAtoms(LayerAtoms& result, std::int32_t layer,
                     const LayerContourMap::mapped_type& contours, const MiddlePlanner& planner,
                     double* samplingSeconds, double* mappingSeconds)
{
    const PlannerParameters& p = planner.Parameters();
    buildAtoms(result, layer, contours, p.atomic_spacing_mm, p.tool_tip_radius_mm, false,
               samplingSeconds, mappingSeconds);
}

void BuildLayerAtoms(FourAxisContours::LayerAtoms& result, std::int32_t layer,
                     const LayerContourMap::mapped_type& contours, const FinishPlanner& planner,
                     double* samplingSeconds, double* mappingSeconds)
{
    const PlannerParameters& p = planner.Parameters();
    // Sampling by edge makes chords end at the corners, at the price of uneven chord lengths
    // between edges.
    const bool tapered = p.cutting_tool.kind == 2 || p.cutting_tool.kind == 3;
    buildAtoms(result, layer, contours, p.atomic_spacing_mm, p.tool_tip_radius_mm, tapered,
               samplingSeconds, mappingSeconds);
}

} // namespace FourAxisContours
