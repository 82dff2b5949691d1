// The largest contour of all planes (or the hull of their points) as an
// outline mesh, and the nesting depth of outlines by the even-odd rule.

#include "toolpath/slicing/MeshSlicer.h"

#include "toolpath/slicing/SlicerOutline.h"

#include "geometry/MathHelper.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathGenerator.h"

namespace {

// The hull is worked out in float, then closed by repeating its first point: four hull points give
// a ring of five. The emptiness test in the loop is needed because i = 0 would pass the size test
// and the modulo would divide by zero.
glm::polygon hullPolygon(const std::vector<glm::dvec2>& all)
{
    std::vector<glm::vec2> points;
    points.reserve(all.size());
    for (const glm::dvec2& p : all)
        points.emplace_back(p);
    const std::vector<glm::vec2> hull = Utility::MathHelper::convexHull(points);
    std::vector<glm::dvec2> ring;
    for (std::size_t i = 0; i <= hull.size() && !hull.empty(); ++i)
        ring.emplace_back(hull[i % hull.size()]);
    return SlicerOutline::polygonFromPoints(ring);
}

// Even-odd test of p against the ring (closing edge first), in T.
template <typename T, typename Point> bool insideRing(const std::vector<Point>& ring, T px, T py)
{
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = ring[(i + n - 1) % n];
        const Point& b = ring[i];
        const T ax = static_cast<T>(a.x), ay = static_cast<T>(a.y);
        const T bx = static_cast<T>(b.x), by = static_cast<T>(b.y);
        // An end exactly at the point's height counts as not above it, so a vertex at that height
        // is not counted twice where the ring passes through. It also means ay and by differ,
        // which keeps the division valid, and that the zero-length edge of a closed ring has no
        // effect. For the square (0,0), (2,0), (2,2), (0,2) and the point (1,1), the right side
        // gives x = 2 and toggles, the left gives x = 0 and does not: inside.
        if ((ay > py) != (by > py)) {
            const T x = (py - by) * (ax - bx) / (ay - by) + bx;
            if (px < x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace

Mesh* MeshSlicer::GetMaxContourInContours(const std::vector<std::vector<struct Contour>>& contours,
                                          ContourParam param, PathGenerator& generator, bool offset,
                                          bool hull)
{
    glm::polygon best;
    // Starts below zero so that even a contour of zero area replaces the empty polygon.
    double bestArea = -1.0;
    std::vector<glm::dvec2> all;
    for (auto plane = contours.rbegin(); plane != contours.rend(); ++plane)
        for (const struct Contour& c : *plane) {
            if (c.points.empty())
                continue;
            glm::polygon polygon = SlicerOutline::contourPolygon(c);
            const double area = SlicerOutline::absoluteArea(polygon.points);
            all.insert(all.end(), polygon.points.begin(), polygon.points.end());
            // Planes are walked from last to first and only a strictly larger area wins, so among
            // equals the one from the later plane stays. The points were added to the hull's list
            // before this, as the move empties the polygon.
            if (area > bestArea) {
                bestArea = area;
                best = std::move(polygon);
            }
        }
    if (hull)
        best = hullPolygon(all);

    // A tool radius of 1.5 gives a distance of 1.65.
    const double distance = static_cast<double>(param.toolRadius) * 1.1;
    glm::polygon widened = generator.parseClipperPolygon(best, distance, true);
    const glm::polygon& outline = offset ? widened : best;
    if (outline.points.empty())
        return nullptr; // nothing to outline
    std::vector<glm::vec3> vertices;
    for (const glm::dvec2& p : outline.points)
        vertices.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
    vertices.push_back(vertices.front());
    return SlicerOutline::outlineMesh(vertices);
}

// Returns -1 for an index out of range and 0 for an outline without points. Only the outline's
// first point is tested, so the count is a nesting depth as long as outlines do not cross: the
// innermost of three nested squares gets 2.
int MeshSlicer::GetPolygonNumberInPolygons(const std::vector<glm::polygon>& polygons, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= polygons.size())
        return -1;
    const glm::polygon& own = polygons[index];
    if (own.points.empty())
        return 0;
    const double px = static_cast<float>(own.points.front().x);
    const double py = static_cast<float>(own.points.front().y);
    int count = 0;
    for (std::size_t i = 0; i < polygons.size(); ++i)
        if (static_cast<int>(i) != index && polygons[i].points.size() >= 3 &&
            insideRing<double>(polygons[i].points, px, py))
            ++count;
    return count;
}

std::vector<int> MeshSlicer::GetPolygonsNumberInPolygons(const std::vector<glm::polygon>& polygons)
{
    std::vector<int> counts;
    // One count per polygon, in order. Each call scans the whole list, so the work grows with the
    // square of the number of polygons.
    for (std::size_t i = 0; i < polygons.size(); ++i)
        counts.push_back(GetPolygonNumberInPolygons(polygons, static_cast<int>(i)));
    return counts;
}

// The same count as GetPolygonNumberInPolygons with the same special returns, but with the
// crossing arithmetic in float, the type of the contour points.
int MeshSlicer::GetContourNumberInContours(const std::vector<struct Contour>& contours, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= contours.size())
        return -1;
    const struct Contour& own = contours[index];
    if (own.points.empty())
        return 0;
    const float px = own.points.front().x;
    const float py = own.points.front().y;
    int count = 0;
    for (std::size_t i = 0; i < contours.size(); ++i)
        if (static_cast<int>(i) != index && contours[i].points.size() >= 3 &&
            insideRing<float>(contours[i].points, px, py))
            ++count;
    return count;
}
