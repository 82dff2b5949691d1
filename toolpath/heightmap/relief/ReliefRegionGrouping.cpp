// Relief region grouping: outlines grouped with their holes, either by the
// tree of one union or by pairwise containment, and regrouped until nothing
// nested is left, so the region is its outermost outlines.
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/relief/ReliefRegionForms.h"

#include "geometry/ClipperHelper.h"
#include "toolpath/engine/PolylineCrossings.h"

#include <algorithm>
#include <cmath>

namespace {

// A regrouping pass drops holes and swallows islands, so the list shrinks
// until a pass changes nothing; the cap only guards against an input whose
// union keeps splitting it (a self-crossing outline).
constexpr int kMaxRegroupPasses = 256;

using PolygonGroups = std::vector<std::vector<glm::polygon>>;

// Needs groups with at least one member, as front() on an empty one is undefined. Both grouping
// methods keep this rule by dropping empty groups.
std::vector<glm::polygon> firstOfEach(const PolygonGroups& groups)
{
    std::vector<glm::polygon> firsts;
    firsts.reserve(groups.size());
    for (const std::vector<glm::polygon>& group : groups)
        firsts.push_back(group.front());
    return firsts;
}

double containmentArea(const MeshContours::Outline& ring)
{
    return ring.size() < 2 ? 0.0 : MeshContours::signedArea(ring);
}

} // namespace

// Groups by one union of all rings. A group's first outline matters most, since reduceToOutermost
// carries only that one into the next pass.
PolygonGroups
ReliefGenerator::groupMeshesForOffsetClipper(const std::vector<glm::polygon>& polygons)
{
    Utility::RingList rings;
    rings.reserve(polygons.size());
    for (const glm::polygon& polygon : polygons)
        rings.push_back(polygon.points);
    const Utility::ContourMap nested = Utility::ClipperHelper().FlattenNestedGroups(rings);
    PolygonGroups groups;
    for (const auto& [key, group] : nested) {
        std::vector<glm::polygon> outlines;
        for (const Utility::Ring& ring : group) {
            // Rings of fewer than two points copy as empty paths.
            std::vector<glm::dvec2> points;
            if (ring.size() >= 2)
                points = ring;
            // Appends the closing edge as a pair, last point then first: p0, p1, p2 becomes p0,
            // p1, p2, p2, p0. The check is needed because back() and front() require a point.
            if (!points.empty()) {
                points.push_back(points.back());
                points.push_back(points.front());
            }
            outlines.emplace_back(points);
        }
        if (!outlines.empty())
            groups.push_back(std::move(outlines));
    }
    return groups;
}

std::vector<glm::polygon> ReliefGenerator::reduceToOutermost(std::vector<glm::polygon> polygons)
{
    for (int pass = 0; pass < kMaxRegroupPasses; ++pass) {
        if (polygons.empty())
            return {};
        const PolygonGroups groups = groupMeshesForOffsetClipper(polygons);
        // With no groups the first outline is returned, whereas the containment variant returns an
        // empty list.
        if (groups.empty())
            return {polygons.front()};
        // As many groups as outlines means the pass merged nothing, so the list is settled.
        if (groups.size() == polygons.size())
            return polygons;
        polygons = firstOfEach(groups);
    }
    return polygons;
}

// Returns the relation and an area ratio: 0 for no containment, 1 when the first holds the second,
// 2 for the reverse, and -1 when the outlines cross.
std::pair<int, float> ReliefGenerator::contain2D(glm::polygon first, glm::polygon second)
{
    const int e = first.bounds.intersect(second.bounds);
    if (e == 2)
        return {0, 0.0f};
    const int f = second.bounds.intersect(first.bounds);
    MeshContours::Outline p = relief::edgeStarts(first);
    MeshContours::Outline q = relief::edgeStarts(second);
    // From here on p is the candidate container and q the outline tested against it.
    if (e != 0 && f == 0)
        std::swap(p, q);
    // A single crossing or shared stretch is tolerated as a touch; more than one rules out
    // containment.
    const auto [crossings, stretches] = MeshContours::countCrossings(p, q);
    if (crossings > 1 || stretches > 1)
        return {-1, 0.0f};
    if (p.size() < 2 || q.empty())
        return {0, 0.0f};
    // An odd winding number puts the point inside. One point of q is enough, as crossing outlines
    // were turned away above.
    if (MeshContours::windingNumber(p, q.front()) % 2 == 0)
        return {0, 0.0f};
    // Smaller area over larger, so areas 100 and 25 give 0.25. A q without area makes r infinite
    // and the ratio 0, which can't beat the starting value in computeInsideOrNot.
    const double r = std::abs(containmentArea(p) / containmentArea(q));
    const float ratio = float(r > 1.0 ? 1.0 / r : r);
    return {e == 0 ? 1 : 2, ratio};
}

// Finds for each outline its tightest container, or -1. Of two containers with areas 100 and 40
// around an outline of 10, the ratios are 0.1 and 0.25, so the second wins. One crossing pair
// empties the whole result.
std::vector<int> ReliefGenerator::computeInsideOrNot(const std::vector<glm::polygon>& polygons)
{
    std::vector<int> parents(polygons.size(), -1);
    std::vector<float> best(polygons.size(), 0.0f);
    for (std::size_t i = 0; i < polygons.size(); ++i)
        for (std::size_t j = i + 1; j < polygons.size(); ++j) {
            const auto [relation, ratio] = contain2D(polygons[i], polygons[j]);
            if (relation == -1)
                return {};
            if (relation == 1 && ratio > best[j]) {
                parents[j] = int(i);
                best[j] = ratio;
            } else if (relation == 2 && ratio > best[i]) {
                parents[i] = int(j);
                best[i] = ratio;
            }
        }
    return parents;
}

// Puts each container at an even depth in front of its direct children. For A holding B holding C
// holding D, the groups are {A, B} and {C, D}.
PolygonGroups ReliefGenerator::groupMeshesForOffset(const std::vector<glm::polygon>& polygons)
{
    const std::vector<int> parents = computeInsideOrNot(polygons);
    PolygonGroups groups;
    if (parents.empty())
        return groups;
    const std::size_t n = polygons.size();
    std::vector<std::vector<std::size_t>> children(n);
    for (std::size_t k = 0; k < n; ++k)
        if (parents[k] >= 0)
            children[std::size_t(parents[k])].push_back(k);
    std::vector<bool> taken(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (taken[i])
            continue;
        taken[i] = true;
        const int p = parents[i];
        std::vector<glm::polygon> group;
        // An outermost outline with children forms no group here; it is added when one of its
        // children is visited.
        if (p < 0) {
            if (children[i].empty())
                group.push_back(polygons[i]);
        } else {
            // Depth below the outermost container; the walk is bounded in
            // case the containments ever formed a cycle.
            std::size_t ancestors = 0;
            // Counts the containers above i: 1 for a child of an outermost outline, 2 for a
            // grandchild.
            for (int a = p; a >= 0 && ancestors <= n; a = parents[std::size_t(a)])
                ++ancestors;
            // An even number of containers makes i the start of a group of its own, like C above.
            // It is added here only without children, because otherwise they bring it in.
            if ((ancestors - 1) % 2 == 1) {
                if (children[i].empty())
                    group.push_back(polygons[i]);
            } else {
                group.push_back(polygons[std::size_t(p)]);
                for (std::size_t c : children[std::size_t(p)]) {
                    group.push_back(polygons[c]);
                    // Marks the siblings, so the same container isn't grouped again for each of
                    // them.
                    taken[c] = true;
                }
            }
        }
        if (!group.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}

// Repeats the grouping on the first outline of each group. The nest A, B, C, D shrinks to A and C,
// then to A, and a third pass finds one group for one outline and stops.
std::vector<glm::polygon>
ReliefGenerator::reduceToOutermostByContainment(std::vector<glm::polygon> polygons)
{
    for (int pass = 0; pass < kMaxRegroupPasses; ++pass) {
        if (polygons.empty())
            return {};
        const PolygonGroups groups = groupMeshesForOffset(polygons);
        // Crossing outlines end here with an empty list, which IsSinglePolygon relies on.
        if (groups.empty())
            return {};
        if (groups.size() == polygons.size())
            return polygons;
        polygons = firstOfEach(groups);
    }
    return polygons;
}

// Answers true when the reduction comes back empty, that is for no outlines at all or for a
// crossing pair. One plain outline gives false, so read the result by this rule and not by the
// name.
bool ReliefGenerator::IsSinglePolygon(std::vector<Mesh*> meshes)
{
    std::vector<glm::dvec2> corners;
    for (Mesh* mesh : meshes) {
        glm::AABB discarded;
        const std::vector<glm::dvec2> c = getTrianglesClipperPositive(mesh, discarded, true);
        // The triangles of all meshes go into one list, so outlines unite across meshes too.
        corners.insert(corners.end(), c.begin(), c.end());
    }
    std::vector<glm::polygon> outlines;
    for (const Utility::Ring& ring : relief::unitedTriangles(corners))
        if (!ring.empty())
            outlines.push_back(relief::edgePairPolygon(ring));
    // Shoelace area, without sign. The doubled points of the edge-pair form add nothing, since a
    // point crossed with itself is 0; a square of side 2 sums to 8 and gives 4.
    const auto areaOf = [](const glm::polygon& polygon) {
        float sum = 0.0f;
        const std::size_t n = polygon.points.size();
        for (std::size_t k = 0; k < n; ++k) {
            const glm::dvec2& a = polygon.points[k];
            const glm::dvec2& b = polygon.points[(k + 1) % n];
            sum += float(a.x * b.y - b.x * a.y);
        }
        return std::abs(sum / 2.0f);
    };
    // Largest first, so a container comes before what it holds; equal areas keep their order.
    std::stable_sort(
        outlines.begin(), outlines.end(),
        [&](const glm::polygon& a, const glm::polygon& b) { return areaOf(a) > areaOf(b); });
    return reduceToOutermostByContainment(std::move(outlines)).empty();
}
