/*
 * Splits one straight move at the edges of a tab's rectangle and appends the pieces to `out`,
 * lifted ones as kRapid and the rest as kCut. The crossings are found in the tab frame and brought
 * back through toWorld, while the tab itself judges from the world coordinates whether each end is
 * inside.
 */
#include "toolpath/engine/TabFootprint.h"

#include "toolpath/engine/PathHelper.h"

namespace TabFootprint {

bool crossFootprint(const PathSupport& tab, const glm::dmat4& toWorld, const glm::dvec3& from,
                    const glm::dvec3& to, const glm::dvec3& fromLocal, const glm::dvec3& toLocal,
                    double halfLength, double halfThickness, std::vector<PathVertex>& out)
{
    const glm::polygon rectangle(std::vector<glm::dvec2>{{-halfLength, -halfThickness},
                                                         {-halfLength, halfThickness},
                                                         {halfLength, halfThickness},
                                                         {halfLength, -halfThickness},
                                                         {-halfLength, -halfThickness}});
    std::vector<glm::dvec2> crossings;
    PathHelper::getSegmentPolygonIntersections(rectangle, fromLocal.x, fromLocal.z, toLocal.x,
                                               toLocal.z, &crossings);
    const bool inFrom = tab.inside(from);
    const bool inTo = tab.inside(to);
    if (crossings.empty()) {
        // Without crossings only a move with both ends inside is lifted; otherwise `out` stays
        // untouched.
        if (!(inFrom && inTo))
            return false;
        out.push_back(tabVertex(from, PathVertex::kRapid));
        out.push_back(tabVertex(to, PathVertex::kRapid));
        return true;
    }
    int32_t kind = inFrom ? PathVertex::kRapid : PathVertex::kCut;
    out.push_back(tabVertex(from, kind));
    // A vertex's kind describes the move arriving at it, and each crossing flips it: a move right
    // across the tab gives cut, cut, rapid, cut.
    for (const glm::dvec2& c : crossings) {
        const glm::dvec4 world = toWorld * glm::dvec4(c.x, fromLocal.y, c.y, 1.0);
        out.push_back(tabVertex(glm::dvec3(world), kind));
        kind = kind == PathVertex::kRapid ? PathVertex::kCut : PathVertex::kRapid;
    }
    out.push_back(tabVertex(to, inTo ? PathVertex::kRapid : PathVertex::kCut));
    return true;
}

} // namespace TabFootprint
