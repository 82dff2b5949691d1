/*
 * Describes a tab in a frame of its own and answers whether points lie in it and where level moves
 * cross it. initialize derives the axes and the two matrices from position, size and direction;
 * inside and isIntersect take points through toLocal, where the tests become comparisons with half
 * sizes, and crossings return through toWorld. The fields are public, but the derived ones follow
 * a change only when initialize or changeSupport runs.
 */
#include "toolpath/engine/ObjectSupport.h"

#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/TabFootprint.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

ObjectSupport::ObjectSupport(const glm::dvec3& position, const glm::dvec3& size,
                             const glm::dvec3& direction)
{
    initialize(position, size, direction);
}

void ObjectSupport::initialize(const glm::dvec3& newPosition, const glm::dvec3& newSize,
                               const glm::dvec3& newDirection)
{
    position = newPosition;
    size = newSize;
    // The direction needs a length above zero, and for the next line a part in XY: `side` is that
    // part turned a quarter to the left, so (1, 0, 0) gives (0, 1, 0).
    direction = newDirection / glm::length(newDirection);
    side = glm::normalize(glm::dvec3(-direction.y, direction.x, 0.0));
    up = glm::dvec3(0.0, 0.0, 1.0);
    bounds = glm::AABB();
    const glm::dvec3 half = (direction * size.x + side * size.z) / 2.0;
    bounds.extend(glm::vec3(position - half));
    bounds.extend(glm::vec3(position + half + up * size.y));
    // The columns are the three axes and the origin, so the frame point (1, 0, 0) lands one unit
    // along `direction` from `position`.
    toWorld = glm::dmat4(glm::dvec4(direction, 0.0), glm::dvec4(side, 0.0), glm::dvec4(up, 0.0),
                         glm::dvec4(position, 1.0));
    toLocal = glm::inverse(toWorld);
    initialize();
}

void ObjectSupport::initialize()
{
    // Size (10, 4, 2) gives the corners (-5, 0), (0, 4) and (5, 0) in x and z. For the box form
    // the old triangle stays in place but is not read.
    if (isTriangle())
        triangle = glm::Triangle(glm::dvec3(-size.x / 2.0, 0.0, 0.0), glm::dvec3(0.0, 0.0, size.y),
                                 glm::dvec3(size.x / 2.0, 0.0, 0.0));
}

void ObjectSupport::changeSupport(SupportType form)
{
    type = form;
    initialize();
}

void ObjectSupport::changeSupport(SupportType form, const glm::dvec3& newPosition,
                                  const glm::dvec3& newSize, const glm::dvec3& newDirection)
{
    // The form has to be set first, since initialize decides by it whether to build the triangle.
    type = form;
    initialize(newPosition, newSize, newDirection);
}

bool ObjectSupport::inside(const glm::dvec3& point) const
{
    if (!bounds.contain(glm::vec3(point)))
        return false;
    const glm::dvec3 l(toLocal * glm::dvec4(point, 1.0));
    // Strict comparisons leave points exactly on the tab's faces outside, and the negated form
    // also rejects NaN.
    if (!(std::abs(l.y) < size.z / 2.0))
        return false;
    if (!isTriangle())
        return std::abs(l.x) < size.x / 2.0 && l.z > 0.0 && l.z < size.y;
    return l.z > 0.0 && triangle.inside(glm::dvec3(l.x, 0.0, l.z));
}

double ObjectSupport::halfLengthAt(double z) const
{
    if (!(size.y > 0.0))
        return -1.0;
    const double rel = z / size.y;
    // The foot belongs to the tab and the top does not: height 0 has a section, height size.y has
    // none.
    if (!(rel >= 0.0 && rel < 1.0))
        return -1.0;
    // The triangle narrows linearly: length 10 and height 4 give 5 * 0.75 = 3.75 at height 1. The
    // lower limit keeps the section from shrinking to nothing just below the tip.
    return isTriangle() ? size.x / 2.0 * std::max(1e-4, 1.0 - rel) : size.x / 2.0;
}

bool ObjectSupport::isIntersect(const glm::dvec3& from, const glm::dvec3& to,
                                std::vector<PathVertex>& out) const
{
    if (bounds.intersect(glm::AABB(glm::vec3(from), glm::vec3(to))) == 2)
        return false;
    const glm::dvec3 f(toLocal * glm::dvec4(from, 1.0));
    const glm::dvec3 t(toLocal * glm::dvec4(to, 1.0));
    if (std::abs(f.z - t.z) > 1e-6)
        return false; // only moves at one height
    const double halfLength = halfLengthAt(f.z);
    if (halfLength < 0.0)
        return false;
    const double halfThickness = size.z / 2.0;
    // The first corner is repeated at the end to close the rectangle.
    const glm::polygon section(std::vector<glm::dvec2>{{-halfLength, -halfThickness},
                                                       {-halfLength, halfThickness},
                                                       {halfLength, halfThickness},
                                                       {halfLength, -halfThickness},
                                                       {-halfLength, -halfThickness}});
    std::vector<glm::dvec2> crossings;
    PathHelper::getSegmentPolygonIntersections(section, f.x, f.y, t.x, t.y, &crossings);
    const bool inFrom = inside(from);
    const bool inTo = inside(to);
    int32_t kind = PathVertex::kRapid;
    for (const glm::dvec2& c : crossings) {
        const glm::dvec4 world = toWorld * glm::dvec4(c.x, c.y, f.z, 1.0);
        out.push_back(TabFootprint::tabVertex(glm::dvec3(world), kind));
        // A move right through the tab, with two crossings, yields rapid, cut and then its end as
        // a cut.
        kind = kind == PathVertex::kRapid ? PathVertex::kCut : PathVertex::kRapid;
    }
    // No crossing still counts as a hit when both ends lie inside; the end alone is then added, as
    // a rapid. Otherwise `out` is returned untouched.
    if (crossings.empty() && !(inFrom && inTo))
        return false;
    out.push_back(TabFootprint::tabVertex(to, inTo ? PathVertex::kRapid : PathVertex::kCut));
    return true;
}

std::vector<glm::vec3> ObjectSupport::getVertices() const
{
    return {};
}
