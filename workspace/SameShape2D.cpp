/*
 * Finds 2D outlines of equal size in the scene and tests single outlines for being a circle or a
 * rectangle, measured in the active coordinate system. Each search gathers candidate meshes,
 * measures them and groups them: boxes and rectangles by a rounded size key, circles by nearness
 * to the diameter of a group's first mesh. Rectangles are recognised by sorting the points,
 * dropping near duplicates and requiring a hull of exactly four corners. The single-shape tests
 * take their frame from the caller and use other tolerances, so a test and a search can disagree
 * about the same mesh.
 */
#include "workspace/SameShape2D.h"

#include "geometry/StockFit.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/FeatureCandidates.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace sameshape {

namespace {

// Box and rectangle searches.
constexpr double kShortestBoxSide = 0.1;
constexpr double kRectangleMerge = 0.05;
constexpr double kSquareCorner = 0.001;
// Lower limit for the side lengths used as divisors, so that a side of no length cannot cause a
// division by zero.
constexpr double kLengthFloor = 1e-12;
// The area factor is the largest double below 100, so that an area ending
// in exactly half a hundredth rounds down as the grouping always did.
constexpr double kAreaFactor = 99.99999999999999;
// Circle search.
constexpr std::size_t kFewestCirclePoints = 20;
constexpr double kRoundness = 0.005;
constexpr float kClosedSpan = 6.0f;
constexpr double kSameDiameter = 0.1;
// Single-shape tests.
constexpr double kTestClusterX = 0.001;
constexpr double kTestMerge = 0.005;

std::vector<glm::dvec2> planarPoints(const Mesh& mesh, const glm::mat4& frame)
{
    std::vector<glm::dvec2> points;
    if (!mesh.geometry)
        return points;
    points.reserve(mesh.geometry->position.data.size());
    for (const glm::vec3& p : mesh.geometry->position.data) {
        const glm::vec4 q = frame * glm::vec4(p, 1.0f);
        // Z is dropped only after the transform, so a shape is measured as seen along the active
        // system's Z axis.
        points.emplace_back(double(q.x), double(q.y));
    }
    return points;
}

bool byXThenY(const glm::dvec2& a, const glm::dvec2& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Points whose x values chain within `clusterX` of each other form one
// column, ordered by y: the order the single-shape tests want, kept a
// strict weak order (the pairwise tolerant comparison is not one, and a
// sort given such a comparison may run outside its range).
void sortByColumns(std::vector<glm::dvec2>& points, double clusterX)
{
    std::sort(points.begin(), points.end(), byXThenY);
    std::vector<std::pair<std::size_t, glm::dvec2>> keyed;
    keyed.reserve(points.size());
    std::size_t column = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each point is compared with its predecessor, not with the column's first point, so a
        // column may grow wider than clusterX: at 0.001, x values of 0, 0.0008 and 0.0016 share
        // one column.
        if (i > 0 && points[i].x - points[i - 1].x > clusterX)
            ++column;
        keyed.emplace_back(column, points[i]);
    }
    // The column number replaces x as the first key; points of one column with equal y keep their
    // x order because the sort is stable.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second.y < b.second.y);
    });
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = keyed[i].second;
}

struct Sides
{
    double e[4];
    glm::dvec2 edge[4];
};

// Reads four corners without checking, so callers must test the hull's size first. Edge i runs
// from corner i to the next, the last one back to corner 0, which makes 0 and 2 opposite sides,
// and likewise 1 and 3.
Sides sidesOf(const std::vector<glm::dvec2>& hull)
{
    Sides s{};
    for (int i = 0; i < 4; ++i) {
        s.edge[i] = hull[static_cast<std::size_t>((i + 1) % 4)] - hull[static_cast<std::size_t>(i)];
        s.e[i] = glm::length(s.edge[i]);
    }
    return s;
}

// The measured sides of a rectangle candidate of the search, or none.
std::optional<std::pair<double, double>> measureRectangle(const Mesh& mesh, const glm::mat4& frame)
{
    std::vector<glm::dvec2> points = planarPoints(mesh, frame);
    std::sort(points.begin(), points.end(), byXThenY);
    std::vector<glm::dvec2> kept;
    // A point is dropped only when both its x and its y lie within the tolerance of the last kept
    // point. A closing point that repeats the first corner sorts next to it and vanishes here.
    for (const glm::dvec2& p : points)
        if (kept.empty() || std::fabs(p.x - kept.back().x) > kRectangleMerge ||
            std::fabs(p.y - kept.back().y) > kRectangleMerge)
            kept.push_back(p);
    if (kept.size() < 4)
        return std::nullopt;
    const std::vector<glm::dvec2> hull =
        featurecandidates::monotoneChainHull(kept, kRectangleMerge);
    if (hull.size() != 4)
        return std::nullopt;
    const Sides s = sidesOf(hull);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double cosine = std::fabs(glm::dot(s.edge[i], s.edge[j])) /
                              (std::max(s.e[i], kLengthFloor) * std::max(s.e[j], kLengthFloor));
        // A cosine below 0.001 allows a corner to be about 0.06° off square. The negated
        // comparison also rejects NaN.
        if (!(cosine < kSquareCorner))
            return std::nullopt;
    }
    if (std::fabs(s.e[0] - s.e[2]) > kRectangleMerge ||
        std::fabs(s.e[1] - s.e[3]) > kRectangleMerge)
        return std::nullopt;
    const double a = (s.e[0] + s.e[2]) / 2.0;
    const double b = (s.e[1] + s.e[3]) / 2.0;
    // Ordering the averaged sides lets a 20 by 10 rectangle and a 10 by 20 one arrive at the same
    // key.
    const double width = std::min(a, b);
    const double length = std::max(a, b);
    if (width < kRectangleMerge || length < kRectangleMerge)
        return std::nullopt;
    return std::make_pair(width, length);
}

// Groups by size key, in key order, then by width; equal widths keep the
// key order.
class SizeGrouping
{
public:
    void add(Mesh* mesh, double width, double length)
    {
        const SizeKey key = sizeKey(width, length);
        members[key].push_back(mesh);
        // emplace leaves an existing entry alone, so a group keeps the exact size of its first
        // mesh while later ones only join the member list.
        sizes.emplace(key, std::make_pair(width, length));
    }
    std::vector<SameSizeGroup2D> result() const
    {
        std::vector<SameSizeGroup2D> groups;
        for (const auto& [key, meshes] : members) {
            const auto& size = sizes.at(key);
            groups.push_back(SameSizeGroup2D{size.first, size.second, meshes});
        }
        std::stable_sort(groups.begin(), groups.end(),
                         [](const auto& a, const auto& b) { return a.width < b.width; });
        return groups;
    }

private:
    // Both maps always hold the same keys, because add writes to both; result depends on this when
    // it looks up a size with at().
    std::map<SizeKey, std::vector<Mesh*>> members;
    std::map<SizeKey, std::pair<double, double>> sizes;
};

} // namespace

SizeKey sizeKey(double width, double length)
{
    // The area part can separate sizes that the tenths would join: 10.00 by 20.00 and 10.04 by
    // 20.00 both give 100 and 200, but their areas give 20000 and 20080, so they land in different
    // groups.
    return SizeKey{std::llround(width * 10.0), std::llround(length * 10.0),
                   std::llround(width * length * kAreaFactor)};
}

std::vector<SameSizeGroup2D> findSameBoxes(Scene& scene)
{
    const auto inverse = featurecandidates::activeInverse(scene);
    if (!inverse)
        return {};
    SizeGrouping grouping;
    for (Mesh* mesh : featurecandidates::gather(scene, MeshType::Vector2D)) {
        mesh->updateBoundingBox();
        const glm::AABB world = mesh->getWorldBounds();
        if (world.isEmpty())
            continue;
        // The world box enters the active system once, by its two corners.
        const glm::AABB box = stockfit::boxInCoordinate(world, *inverse);
        const double dx = double(box.max.x) - double(box.min.x);
        const double dy = double(box.max.y) - double(box.min.y);
        // Outlines thinner than 0.1 in either direction, such as a line parallel to an axis, have
        // no usable box and join no group.
        if (dx < kShortestBoxSide || dy < kShortestBoxSide)
            continue;
        grouping.add(mesh, std::min(dx, dy), std::max(dx, dy));
    }
    return grouping.result();
}

std::vector<SameSizeGroup2D> findSameRectangles(Scene& scene)
{
    const auto inverse = featurecandidates::activeInverse(scene);
    if (!inverse)
        return {};
    SizeGrouping grouping;
    for (Mesh* mesh : featurecandidates::gather(scene, MeshType::Vector2D)) {
        if (mesh->geometry->position.data.empty())
            continue;
        // The vertices themselves are measured here, not the box, so a rectangle turned in the
        // plane still yields its own sides.
        if (const auto sides = measureRectangle(*mesh, featurecandidates::frameOf(*inverse, *mesh)))
            grouping.add(mesh, sides->first, sides->second);
    }
    return grouping.result();
}

std::vector<SameCircleGroup2D> findSameCircles(Scene& scene)
{
    const auto inverse = featurecandidates::activeInverse(scene);
    if (!inverse)
        return {};
    std::vector<SameCircleGroup2D> groups;
    for (Mesh* mesh : featurecandidates::gather(scene, MeshType::Vector2D)) {
        const std::vector<glm::vec3>& positions = mesh->geometry->position.data;
        if (positions.size() < kFewestCirclePoints)
            continue;
        const glm::mat4 frame = featurecandidates::frameOf(*inverse, *mesh);
        std::vector<glm::vec3> points;
        points.reserve(positions.size());
        // Summed in double, though the points are float, so that rounding does not build up over
        // long outlines.
        glm::dvec3 sum(0.0);
        for (const glm::vec3& p : positions) {
            const glm::vec3 q = glm::vec3(frame * glm::vec4(p, 1.0f));
            points.push_back(q);
            sum += glm::dvec3(q);
        }
        const double n = double(points.size());
        // This is the mean of the vertices, so unevenly spaced points pull it towards the denser
        // side and raise the deviation checked below.
        const glm::vec3 centre = glm::vec3(sum / n);
        std::vector<float> distances;
        distances.reserve(points.size());
        double total = 0.0;
        for (const glm::vec3& q : points) {
            const glm::vec3 d = q - centre;
            distances.push_back(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
            total += double(distances.back());
        }
        const double mean = total / n;
        double spread = 0.0;
        for (float d : distances)
            spread += (double(d) - mean) * (double(d) - mean);
        const double deviation = std::sqrt(spread / n);
        // The limit is relative: at a mean radius of 10 the standard deviation must stay below
        // 0.05. A mean of zero gives NaN, which the negated comparison rejects.
        if (!(deviation / mean < kRoundness))
            continue;
        float low = 0.0f;
        float high = 0.0f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float angle = std::atan2(points[i].y - centre.y, points[i].x - centre.x);
            low = i == 0 ? angle : std::min(low, angle);
            high = i == 0 ? angle : std::max(high, angle);
        }
        // atan2 jumps at half a turn, so the span is a full turn, about 6.283, less the gap
        // between points at that seam. Evenly spaced, 24 points span about 6.02 and pass, while 20
        // span about 5.97 and do not.
        if (!(high - low > kClosedSpan))
            continue;
        const double diameter = 2.0 * mean;
        // The diameter is compared with that of the group's first mesh, and the first group in
        // reach wins, so the result depends on the order of the meshes: 10.00, 10.08 and 10.16 in
        // turn give two groups, the third being 0.16 from the first.
        auto group = std::find_if(groups.begin(), groups.end(), [diameter](const auto& g) {
            return std::fabs(g.diameter - diameter) <= kSameDiameter;
        });
        if (group == groups.end())
            groups.push_back(SameCircleGroup2D{diameter, {mesh}});
        else
            group->meshes.push_back(mesh);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.diameter < b.diameter; });
    return groups;
}

CircleTest isCircle(const Mesh& mesh, const glm::mat4& frame)
{
    const std::vector<glm::dvec2> points = planarPoints(mesh, frame);
    if (points.empty())
        return CircleTest{};
    glm::dvec2 centre(0.0);
    for (const glm::dvec2& p : points)
        centre += p;
    centre /= double(points.size());
    double radius = 0.0;
    for (const glm::dvec2& p : points)
        radius += glm::length(p - centre);
    radius /= double(points.size());
    // The fixed part keeps the tolerance from vanishing on tiny shapes: a radius of 10 allows
    // 0.51, a radius of 0.1 allows 0.015. Every point must keep to it, whereas the search judges
    // the standard deviation.
    const double tolerance = 0.05 * radius + 0.01;
    bool round = true;
    for (const glm::dvec2& p : points)
        if (std::fabs(glm::length(p - centre) - radius) > tolerance)
            round = false;
    return CircleTest{round, radius};
}

RectangleTest isRectangle(const Mesh& mesh, const glm::mat4& frame)
{
    std::vector<glm::dvec2> points = planarPoints(mesh, frame);
    if (points.empty())
        return RectangleTest{};
    sortByColumns(points, kTestClusterX);
    std::vector<glm::dvec2> kept;
    for (const glm::dvec2& p : points)
        if (kept.empty() || glm::length(p - kept.back()) > kTestMerge)
            kept.push_back(p);
    // Dropping points can remove a link that held a column together, so the columns are worked out
    // again: of x values 0, 0.0008 and 0.0016, losing the middle one leaves a step of 0.0016 and
    // two columns.
    sortByColumns(kept, kTestClusterX);
    const std::vector<glm::dvec2> hull = featurecandidates::monotoneChainHull(kept, kTestMerge);
    if (hull.size() != 4)
        return RectangleTest{};
    const Sides s = sidesOf(hull);
    if (std::fabs(s.e[0] - s.e[2]) > kTestMerge || std::fabs(s.e[1] - s.e[3]) > kTestMerge)
        return RectangleTest{};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // The same cosine limit as in the search, multiplied out so that nothing is divided: sides
        // of 10 and 20 allow a dot product of up to 0.2.
        if (std::fabs(glm::dot(s.edge[i], s.edge[j])) > kSquareCorner * s.e[i] * s.e[j])
            return RectangleTest{};
    }
    // The sides stay in hull order, so sideA may be the longer one, unlike the sorted width and
    // length of the search.
    return RectangleTest{true, (s.e[0] + s.e[2]) / 2.0, (s.e[1] + s.e[3]) / 2.0};
}

BoxSize2D boundingBoxSize(const glm::mat4& matrix, Mesh& mesh)
{
    mesh.updateBoundingBox();
    const glm::AABB world = mesh.getWorldBounds();
    const glm::vec4 high = matrix * glm::vec4(world.max, 1.0f);
    const glm::vec4 low = matrix * glm::vec4(world.min, 1.0f);
    const glm::vec2 size = glm::vec2(high) - glm::vec2(low);
    // Only two opposite corners were transformed, so a matrix that reverses an axis gives a
    // negative size. That, a size under 0.001 and NaN all end as an invalid result.
    if (!(size.x >= 0.001f) || !(size.y >= 0.001f))
        return BoxSize2D{};
    return BoxSize2D{true, double(size.x), double(size.y)};
}

} // namespace sameshape
