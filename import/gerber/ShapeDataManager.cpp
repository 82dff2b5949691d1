/*
 * Builds outlines from pen operations, one at a time. addPt picks a line, arc, swept shape, move
 * or flash and gathers vertices in `current`; endPoly moves them to `shapes` and copies flash
 * outlines to `flashShapes` as well. The last point, the polarity and the vertices left in
 * `current` carry over between operations, so these must come in drawing order. A layer has to be
 * bound first, and an endPoly after the last operation files what is still gathered.
 */
#include "import/gerber/ShapeDataManager.h"

#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Five degrees counter-clockwise, one degree clockwise, as the outlines
// have always been drawn.
constexpr double kCcwStep = 0.08726646111111111;
constexpr double kCwStep = -(Math::kPiTo7Places / 180.0);

} // namespace

ShapeDataManager* ShapeDataManager::Instance()
{
    static ShapeDataManager instance;
    return &instance;
}

void ShapeDataManager::reset()
{
    // A large layer leaves a million shapes: their room goes back too.
    shapes = std::vector<ShapeData>();
    flashShapes = std::vector<ShapeData>();
    current.points.clear();
    current.isFlash = false;
    // A draw before any move starts at the origin.
    needStartPoint = true;
    clearPolarity = false;
    singleQuadrant = false;
    g = nullptr;
    // The cache is keyed by index into the bound table, so it must not outlive the binding.
    macroCache.clear();
    lastPoint = glm::dvec2(0.0, 0.0);
}

double ShapeDataManager::apertureWidth(int aperture) const
{
    if (aperture < 0 || static_cast<std::size_t>(aperture) >= g->apertures.size())
        return 0.0;
    const std::vector<double>& params = g->apertures[static_cast<std::size_t>(aperture)].params;
    return params.empty() ? 0.0 : params.front();
}

// Only x and y take the unit scale; the width stays in file units. With a scale of 25.4, (0.1,
// 0.2) and width 0.01 become (2.54, 5.08, 0.01).
void ShapeDataManager::appendVertex(const glm::dvec2& p, double width)
{
    const float scale = static_cast<float>(g->unitScale);
    current.points.emplace_back(static_cast<float>(p.x) * scale, static_cast<float>(p.y) * scale,
                                static_cast<float>(width));
}

// Files whatever is gathered, even a lone vertex, and does nothing when there is none. The name
// and the hole mark go with the filed outline, so only the first ring of a flash is named and each
// hole must be marked anew; polarity, flash mark and radius stay for the next one.
void ShapeDataManager::endPoly()
{
    if (current.points.empty())
        return;
    if (current.isFlash)
        flashShapes.push_back(current);
    ShapeData finished;
    finished.points = std::move(current.points);
    finished.name = std::move(current.name);
    finished.isClear = current.isClear;
    finished.isFlash = current.isFlash;
    finished.isHole = current.isHole;
    finished.radius = current.radius;
    shapes.push_back(std::move(finished));
    current.points.clear();
    current.name.clear();
    current.isHole = false;
}

// Files the first half and leaves the second in `current`, both holding the middle vertex so that
// the stroke has no gap. Of 7 vertices, 0 to 3 are filed and 3 to 6 remain.
void ShapeDataManager::splitAtMiddle()
{
    const std::size_t n = current.points.size();
    if (n < 3)
        return;
    ShapeData tail;
    tail.isClear = current.isClear;
    tail.isFlash = current.isFlash;
    tail.isHole = current.isHole;
    tail.name = current.name;
    tail.radius = current.radius;
    tail.points.assign(current.points.begin() + static_cast<std::ptrdiff_t>(n / 2),
                       current.points.end());
    current.points.resize(n / 2 + 1);
    endPoly();
    current = std::move(tail);
}

void ShapeDataManager::captureFlash()
{
    if (!current.points.empty() && current.isFlash)
        flashShapes.push_back(current);
}

void ShapeDataManager::fileOrDropCurrent()
{
    if (current.points.size() >= 2) {
        endPoly();
    } else {
        // The name goes too, or the "DRILL_SLOT" of a move that drew nothing would pass to the
        // next outline.
        current.points.clear();
        current.name.clear();
    }
}

// Appends to `current` and leaves the filing of the arc's end to the caller. Angles are radians,
// at most a turn apart. An end that does not lie ahead in the given direction is taken one turn
// further, so equal angles give a full circle.
void ShapeDataManager::appendArc(const glm::vec2& centre, double r, double a0, double a1,
                                 double width, bool ccw)
{
    double e = 0.0;
    double step = 0.0;
    if (ccw) {
        e = a1 > a0 ? a1 : a1 + Math::kTwoPi;
        step = kCcwStep;
    } else {
        e = a0 > a1 ? a1 : a1 - Math::kTwoPi;
        step = kCwStep;
    }
    const double sweep = e - a0;
    const float scale = static_cast<float>(g->unitScale);
    const auto vertexAt = [&](double angle) {
        const glm::vec2 p = static_cast<float>(r) * glm::vec2(static_cast<float>(std::cos(angle)),
                                                              static_cast<float>(std::sin(angle))) +
                            centre;
        return glm::vec3(p.x * scale, p.y * scale, static_cast<float>(width));
    };

    if ((ccw && std::fabs(sweep - Math::kTwoPi) < 1e-9) ||
        (!ccw && std::fabs(sweep + Math::kTwoPi) < 1e-9)) {
        // A full circle is kept as two open halves.
        const double middle = ccw ? a0 + Math::kPi : a0 - Math::kPi;
        const bool clear = current.isClear;
        const std::string name = current.name;
        appendArc(centre, r, a0, middle, width, ccw);
        endPoly();
        current.isClear = clear;
        current.name = name;
        // The second half opens on the vertex the first ended with; the repeat check below then
        // skips its own first one.
        current.points.push_back(vertexAt(middle));
        appendArc(centre, r, middle, e, width, ccw);
        return;
    }

    // Whole steps only. A counter-clockwise quarter turn gives n = 18, so 19 stepped vertices, and
    // the exact end follows because 18 steps stop just short of it.
    const int n = static_cast<int>(std::fabs(sweep / step));
    current.points.reserve(current.points.size() + static_cast<std::size_t>(n) + 2);
    glm::vec3 previous = current.points.empty() ? glm::vec3(-10000.0f) : current.points.back();
    double angle = a0;
    for (int k = 0; k <= n; ++k) {
        angle = a0 + k * step;
        const glm::vec3 v = vertexAt(angle);
        // Equality is exact, in single precision: it drops the arc's start when the track already
        // ends there, and steps too small to tell apart.
        if (v == previous)
            continue;
        current.points.push_back(v);
        previous = v;
    }
    const double taken = (n + 1) * step;
    if (angle != e)
        current.points.push_back(vertexAt(e));
    // A stroked counter-clockwise arc from about 340 degrees up (69 steps of 5 degrees make 6.02
    // radians) is cut in two, while the halves of a full circle (37 steps, 3.23) are not.
    if (width > 0.0 && !current.points.empty() && taken > 6.0)
        splitAtMiddle();
}

bool ShapeDataManager::quadrantOffset(const glm::dvec2& start, const glm::dvec2& end, bool ccw,
                                      glm::dvec2& offset)
{
    // Of the four centres the unsigned offsets allow, the one whose arc in
    // the move's direction spans at most a quarter turn, with the start and
    // end nearest to one radius.
    const glm::dvec2 size(std::fabs(offset.x), std::fabs(offset.y));
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    for (const glm::dvec2 sign :
         {glm::dvec2(1, 1), glm::dvec2(-1, 1), glm::dvec2(1, -1), glm::dvec2(-1, -1)}) {
        // From (1, 0) to (0, 1) counter-clockwise with offset (1, 0), the centre (2, 0) would need
        // about 333 degrees and is passed over; (0, 0) needs 90, so the offset becomes (-1, 0).
        const glm::dvec2 candidate = size * sign;
        const glm::dvec2 centre = start + candidate;
        const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
        const double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
        double sweep = std::fmod(ccw ? a1 - a0 : a0 - a1, Math::kTwoPi);
        // fmod keeps the sign of its first argument, so a negative sweep is brought up by a turn;
        // one that is a rounding error short of a full turn counts as zero.
        if (sweep < 0.0)
            sweep += Math::kTwoPi;
        if (sweep > Math::kTwoPi - 1e-9)
            sweep = 0.0;
        if (sweep > 0.25 * Math::kTwoPi + 1e-6)
            continue;
        const double mismatch = std::fabs(glm::length(start - centre) - glm::length(end - centre));
        if (mismatch < best) {
            best = mismatch;
            offset = candidate;
            found = sweep > 0.0;
        }
    }
    return found;
}

GAperture ShapeDataManager::macroPrimitive(const GAperture& aperture, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) > aperture.extraNames.size())
        throw std::runtime_error("not valid idx");
    GAperture primitive;
    if (index == 0) {
        primitive.name = aperture.name;
        primitive.params = aperture.params;
    } else {
        const auto k = static_cast<std::size_t>(index - 1);
        primitive.name = aperture.extraNames[k];
        if (k < aperture.extraParams.size())
            primitive.params = aperture.extraParams[k];
    }
    return primitive;
}

std::vector<glm::vec2> ShapeDataManager::regularPolygonPoints(int n, float radius)
{
    std::vector<glm::vec2> points;
    if (n <= 0)
        return points;
    points.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const float angle = static_cast<float>(k) * Math::kTwoPiF / static_cast<float>(n);
        points.push_back(radius * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

void ShapeDataManager::addPt(const glm::dvec4& pt, int aperture, int operation, int interpolation,
                             bool region)
{
    if (!g)
        throw std::runtime_error("g is not binded");
    const glm::dvec2 target(pt.x, pt.y);
    const double w = aperture < 0 ? 0.0 : apertureWidth(aperture);
    // An index past the end of the table counts as zero size too; a negative one, no aperture,
    // goes on to draw zero-width lines.
    const bool zeroSize = aperture >= 0 && w == 0.0;

    if (zeroSize && (operation == 1 || operation == 2)) {
        // Nothing is drawn, but the pen still travels: the next track
        // starts here, not at the point before.
        if (operation == 1 && current.isFlash && !current.points.empty())
            flashShapes.push_back(current);
        if (operation == 2)
            endPoly();
        else
            fileOrDropCurrent();
        current.isFlash = false;
        current.isClear = clearPolarity;
        needStartPoint = true;
        lastPoint = target;
        return;
    }

    if (operation == 1) {
        if (current.isFlash && !current.points.empty())
            flashShapes.push_back(current);
        current.isFlash = false;
        const bool ccw = interpolation == 3;
        glm::dvec2 offset(pt.z, pt.w);
        const bool arc = (interpolation == 2 || interpolation == 3) &&
                         (!singleQuadrant || quadrantOffset(lastPoint, target, ccw, offset));
        if (arc) {
            const glm::dvec2 centre = lastPoint + offset;
            // 0.0 - v, not -v: a start due west of the centre reads +pi, never -pi.
            const double a0 = std::atan2(0.0 - offset.y, 0.0 - offset.x);
            // An arc that ends on its start is a full circle from any start
            // (equal angles make appendArc go all the way round).
            const double a1 =
                target == lastPoint ? a0 : std::atan2(target.y - centre.y, target.x - centre.x);
            const double r = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            const glm::vec2 c(static_cast<float>(centre.x), static_cast<float>(centre.y));
            if (aperture >= 0 && !region && w > 0.0) {
                // A lone start vertex is dropped because the start is added again below; the name
                // a move has set stays for the arc.
                if (current.points.size() < 2)
                    current.points.clear();
                else
                    endPoly();
                current.isClear = clearPolarity;
                appendVertex(lastPoint, w);
                appendArc(c, r, a0, a1, w, ccw);
                endPoly();
                current.isClear = clearPolarity;
                appendVertex(target, w);
            } else {
                appendArc(c, r, a0, a1, w, ccw);
            }
        } else if (!region && w > 0.0 && sweeps(aperture)) {
            fileOrDropCurrent();
            current.isClear = clearPolarity;
            sweptDraw(aperture, lastPoint, target);
            endPoly();
            current.isClear = clearPolarity;
            // The next round track starts at this draw's end.
            needStartPoint = true;
            // Returns here because the common end of the method would clear needStartPoint.
            lastPoint = target;
            return;
        } else {
            if (needStartPoint) {
                appendVertex(lastPoint, w);
                needStartPoint = false;
            }
            appendVertex(target, w);
            // Each stroked segment is filed alone: a move to (0, 0) and draws to (1, 0) and (1, 1)
            // with a round pen give two outlines of two vertices and leave (1, 1) in `current`.
            // With no aperture the vertices keep gathering into one polyline.
            if (w > 0.0 && current.points.size() >= 2) {
                endPoly();
                current.isClear = clearPolarity;
                appendVertex(target, w);
            }
        }
    } else if (operation == 2) {
        endPoly();
        current.isFlash = false;
        current.isClear = clearPolarity;
        current.radius = 0.5 * w;
        current.name = "DRILL_SLOT";
        appendVertex(target, w);
    } else if (operation == 3) {
        endPoly();
        current.isFlash = true;
        current.isClear = clearPolarity;
        // An outline layer passes no aperture, and a flash of an aperture
        // the table lacks has no outline to draw.
        if (aperture >= 0 && static_cast<std::size_t>(aperture) < g->apertures.size()) {
            const GAperture& shape = g->apertures[static_cast<std::size_t>(aperture)];
            current.name = shape.name;
            flashOutline(shape, target);
        }
        endPoly();
        current.isClear = clearPolarity;
    }
    // A move or draw has left its end in `current` for the next draw to go on from; a flash leaves
    // nothing there, so the next draw adds lastPoint itself.
    needStartPoint = operation == 3;
    lastPoint = target;
}
