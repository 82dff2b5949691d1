// The outlines of flashed apertures: circles, rectangles, obrounds, regular
// polygons (each with its optional round or rectangular hole) and aperture
// macros (MacroShapes.h); and the area a rectangle or obround sweeps along
// a straight draw.

#include "geometry/MathConstants.h"
#include "import/gerber/GerberLimits.h"
#include "import/gerber/MacroShapes.h"
#include "import/gerber/ObroundPoints.h"
#include "import/gerber/ShapeDataManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Single-precision 2 pi lies about 1.7e-7 from the double value, outside the 1e-9 within which
// appendArc splits a full turn into two open halves. With the double value, circles and round
// holes would not stay one closed outline.
constexpr double kFullTurnFloat = Math::kTwoPiF; // 2 pi in single precision

// Parameter k of a primitive, 0 when the file did not give it.
double param(const std::vector<double>& params, std::size_t k)
{
    return k < params.size() ? params[k] : 0.0;
}

// Positive degrees turn counter-clockwise: (1, 0) by 90 about the origin gives (0, 1).
glm::dvec2 rotated(const glm::dvec2& p, float degrees, const glm::dvec2& about)
{
    const float a = static_cast<float>(degrees) * Math::kRadPerDegF;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const glm::dvec2 d = p - about;
    return about + glm::dvec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

// Positive when o, a, b turn left, negative when they turn right, 0 on one line.
double cross(const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise from the lowest-leftmost point, its
// first point repeated at the end.
std::vector<glm::dvec2> convexHull(std::vector<glm::dvec2> points)
{
    // Sorted by x, then y, so that equal points lie side by side, as std::unique needs, and the
    // first and last are hull corners.
    std::sort(points.begin(), points.end(), [](const glm::dvec2& a, const glm::dvec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // Fewer than three distinct points come back sorted and not closed.
    if (points.size() < 3)
        return points;
    std::vector<glm::dvec2> hull(2 * points.size());
    std::size_t k = 0;
    // The lower chain, left to right: a last point that makes no left turn is dropped, points
    // along a straight edge included.
    for (const glm::dvec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0)
            --k;
        hull[k++] = p;
    }
    // The upper chain may drop its own points but never the rightmost one, where the lower chain
    // ended; it runs back to the first point, which closes the ring.
    const std::size_t lower = k + 1;
    for (auto p = points.rbegin() + 1; p != points.rend(); ++p) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], *p) <= 0.0)
            --k;
        hull[k++] = *p;
    }
    hull.resize(k);
    return hull;
}

} // namespace

bool ShapeDataManager::sweeps(int aperture) const
{
    if (aperture < 0 || static_cast<std::size_t>(aperture) >= g->apertures.size())
        return false;
    const GAperture& shape = g->apertures[static_cast<std::size_t>(aperture)];
    return (shape.name == "R" || shape.name == "O") && param(shape.params, 0) > 0.0 &&
           param(shape.params, 1) > 0.0;
}

// Needs an aperture for which sweeps() is true, since the index is not checked here. Rectangles
// and obrounds are convex, so the area swept along a straight line is the hull of the outlines at
// both ends. A 2 by 1 rectangle from (0, 0) to (5, 0) gives (-1, -0.5), (6, -0.5), (6, 0.5), (-1,
// 0.5) and the first corner again.
void ShapeDataManager::sweptDraw(int aperture, const glm::dvec2& from, const glm::dvec2& to)
{
    const GAperture& shape = g->apertures[static_cast<std::size_t>(aperture)];
    const double w = param(shape.params, 0);
    const double h = param(shape.params, 1);
    std::vector<glm::dvec2> ends;
    for (const glm::dvec2& at : {from, to}) {
        if (shape.name == "R") {
            for (const glm::dvec2& corner : {glm::dvec2(-w, -h), {w, -h}, {w, h}, {-w, h}})
                ends.push_back(at + 0.5 * corner);
        } else {
            const std::vector<glm::dvec2> outline = obroundOutline(at.x, at.y, w, h, 1.0);
            ends.insert(ends.end(), outline.begin(), outline.end());
        }
    }
    for (const glm::dvec2& p : convexHull(std::move(ends)))
        appendVertex(p, 0.0);
}

// Leaves its last ring in `current` for addPt to file, unless a hole or a macro has filed it
// already.
void ShapeDataManager::flashOutline(const GAperture& aperture, const glm::dvec2& at)
{
    const std::vector<double>& p = aperture.params;
    const std::string& name = aperture.name;
    const glm::vec2 centre(static_cast<float>(at.x), static_cast<float>(at.y));
    if (name == "C") {
        current.radius = 0.5 * param(p, 0);
        appendArc(centre, 0.5 * param(p, 0), 0.0, kFullTurnFloat, 0.0, true);
        holeOutline(p, 1, at);
    } else if (name == "R") {
        const double hw = param(p, 0) / 2.0;
        const double hh = param(p, 1) / 2.0;
        appendVertex(at + glm::dvec2(-hw, -hh), 0.0);
        appendVertex(at + glm::dvec2(hw, -hh), 0.0);
        appendVertex(at + glm::dvec2(hw, hh), 0.0);
        appendVertex(at + glm::dvec2(-hw, hh), 0.0);
        appendVertex(at + glm::dvec2(-hw, -hh), 0.0);
        holeOutline(p, 2, at);
    } else if (name == "O") {
        const std::vector<glm::dvec2> outline =
            obroundOutline(at.x, at.y, param(p, 0), param(p, 1), 1.0);
        for (const glm::dvec2& q : outline)
            appendVertex(q, 0.0);
        if (!outline.empty() && glm::distance(outline.back(), outline.front()) > 0.001)
            appendVertex(outline.front(), 0.0);
        holeOutline(p, 2, at);
    } else if (name == "P") {
        // The negated test also turns away NaN. A fraction is cut off later, so the upper limit
        // admits values up to just under the maximum plus one.
        const double count = param(p, 1);
        // A polygon of too few or too many vertices flashes nothing.
        if (!(count >= gerber::kMinPolygonVertices && count < gerber::kMaxPolygonVertices + 1))
            return;
        std::vector<glm::vec2> points =
            regularPolygonPoints(static_cast<int>(count), static_cast<float>(0.5 * param(p, 0)));
        points.push_back(points.front());
        const float degrees = static_cast<float>(param(p, 2));
        for (const glm::vec2& q : points)
            appendVertex(rotated(glm::dvec2(q), degrees, glm::dvec2(0.0)) + at, 0.0);
        holeOutline(p, 3, at);
    } else if (!name.empty() && name[0] == 'M') {
        macroOutline(aperture, at);
    }
}

void ShapeDataManager::macroOutline(const GAperture& aperture, const glm::dvec2& at)
{
    // Flashed apertures come from the bound table; their index keys the cache.
    const auto index = static_cast<std::size_t>(&aperture - g->apertures.data());
    auto cached = macroCache.find(index);
    // A macro is composed once per binding, so its unsupported codes are reported at its first
    // flash only.
    if (cached == macroCache.end()) {
        std::vector<int> unknown;
        cached = macroCache.emplace(index, gerber::macroRings(aperture, unknown)).first;
        for (int code : unknown)
            std::printf("not supported type:%d\n", code);
    }
    for (const gerber::MacroRing& ring : cached->second) {
        current.isHole = ring.hole;
        for (const glm::dvec2& p : ring.points)
            appendVertex(p + at, 0.0);
        endPoly();
    }
}

// `first` is 1 for a circle, 2 for a rectangle or obround and 3 for a polygon. A rectangle with
// parameters 2, 1, 0.5 gets a round hole 0.5 across; a further 0.3 makes the hole 0.5 by 0.3.
void ShapeDataManager::holeOutline(const std::vector<double>& params, std::size_t first,
                                   const glm::dvec2& at)
{
    const double width = param(params, first);
    if (!(width > 0.0))
        return;
    // The body is filed first, so that the hole follows the object it cuts. The mark is set only
    // afterwards because endPoly clears it.
    endPoly();
    current.isHole = true;
    // Older files give a second hole size: the hole is then a rectangle of
    // those sides, centred on the flash and not turned with the aperture.
    if (const double height = param(params, first + 1); height > 0.0) {
        const double hw = width / 2.0, hh = height / 2.0;
        appendVertex(at + glm::dvec2(-hw, -hh), 0.0);
        appendVertex(at + glm::dvec2(hw, -hh), 0.0);
        appendVertex(at + glm::dvec2(hw, hh), 0.0);
        appendVertex(at + glm::dvec2(-hw, hh), 0.0);
        appendVertex(at + glm::dvec2(-hw, -hh), 0.0);
    } else {
        const glm::vec2 centre(static_cast<float>(at.x), static_cast<float>(at.y));
        appendArc(centre, 0.5 * width, 0.0, kFullTurnFloat, 0.0, true);
    }
    endPoly();
}
