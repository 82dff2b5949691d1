/*
 * Builds the outline of a macro aperture by polygon clipping on an integer grid. Each primitive's
 * values become points in file units, which onGrid rotates, scales and orients; the resulting area
 * is then united with the shape so far or cut out of it. Orientation carries meaning throughout:
 * positive paths are filled, negative ones are holes, and the NonZero rule depends on it. Only at
 * the end are the paths scaled back to file units and closed.
 */
#include "import/gerber/MacroShapes.h"

#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "import/gerber/GerberLimits.h"
#include "import/gerber/ShapeDataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gerber {

namespace {

using Clipper2Lib::Path64;
using Clipper2Lib::Paths64;

// Macro geometry is small and relative to the flash point: a grid of a
// millionth of a file unit keeps it exact enough and far from overflow.
constexpr double kMacroGrid = 1e6;
// Circles as 72-gons, five degrees a side, as the circle flashes are drawn.
constexpr int kMacroCircleSides = 72;

// Index 0 is the primitive's code. A missing value reads as 0, so a trailing rotation may be left
// out.
double field(const std::vector<double>& q, std::size_t k)
{
    return k < q.size() ? q[k] : 0.0;
}

// Turns every vertex by `degrees` about the macro's origin and puts it on
// the grid, positive.
Path64 onGrid(const std::vector<glm::dvec2>& points, double degrees)
{
    const double a = Math::radiansOf(degrees);
    const double c = std::cos(a);
    const double s = std::sin(a);
    Path64 path;
    path.reserve(points.size());
    // Rotation is about the macro's origin, not the primitive's centre, so an off-centre primitive
    // also moves. At 90 degrees (1, 0) becomes (0, 1), stored as (0, 1000000).
    for (const glm::dvec2& p : points)
        path.emplace_back(Clipper2Lib::RoundToInt64((p.x * c - p.y * s) * kMacroGrid),
                          Clipper2Lib::RoundToInt64((p.x * s + p.y * c) * kMacroGrid));
    // One common orientation makes overlapping primitives add up under NonZero; opposite ones
    // would cancel and leave a gap.
    if (Clipper2Lib::Area(path) < 0.0)
        std::reverse(path.begin(), path.end());
    return path;
}

std::vector<glm::dvec2> circlePoints(const glm::dvec2& centre, double diameter, int sides)
{
    std::vector<glm::dvec2> points;
    // The sign of the diameter is dropped; a zero diameter or fewer than three sides gives no
    // points.
    const double r = 0.5 * std::fabs(diameter);
    if (r <= 0.0 || sides < 3)
        return points;
    points.reserve(static_cast<std::size_t>(sides));
    for (int k = 0; k < sides; ++k) {
        const double a = 2.0 * Math::kPi * k / sides;
        points.push_back(centre + r * glm::dvec2(std::cos(a), std::sin(a)));
    }
    return points;
}

std::vector<glm::dvec2> boxPoints(const glm::dvec2& low, const glm::dvec2& high)
{
    // Written as negated comparisons so that a NaN, like a zero or negative size, gives no box.
    if (!(high.x > low.x) || !(high.y > low.y))
        return {};
    return {low, {high.x, low.y}, high, {low.x, high.y}};
}

Paths64 unite(const Paths64& paths)
{
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(paths);
    Paths64 out;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, out);
    return out;
}

Paths64 subtract(const Paths64& from, const Paths64& cut)
{
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(from);
    clipper.AddClip(cut);
    Paths64 out;
    clipper.Execute(Clipper2Lib::ClipType::Difference, Clipper2Lib::FillRule::NonZero, out);
    return out;
}

// Drops paths without area, such as the empty result of a zero-sized box or points that rounding
// put on one line.
void addIfClosed(Paths64& paths, Path64 path)
{
    if (path.size() >= 3 && Clipper2Lib::Area(path) != 0.0)
        paths.push_back(std::move(path));
}

// A band of `width` from a to b with square ends flush with the points.
std::vector<glm::dvec2> bandPoints(const glm::dvec2& a, const glm::dvec2& b, double width)
{
    const glm::dvec2 d = b - a;
    const double length = std::hypot(d.x, d.y);
    if (!(length > 0.0) || !(width > 0.0))
        return {};
    // Half the width, at right angles to the band. From (0, 0) to (10, 0) with width 2, n is (0,
    // 1) and the corners are (0, -1), (10, -1), (10, 1), (0, 1).
    const glm::dvec2 n = glm::dvec2(-d.y, d.x) * (0.5 * width / length);
    return {a - n, b - n, b + n, a + n};
}

// A ring of outer diameter `outer` and inner diameter `inner` as NonZero
// paths: the outer circle positive, the inner one negative.
void addAnnulus(Paths64& paths, const glm::dvec2& centre, double outer, double inner,
                double degrees)
{
    Path64 out = onGrid(circlePoints(centre, outer, kMacroCircleSides), degrees);
    if (out.size() < 3)
        return;
    paths.push_back(std::move(out));
    Path64 in = onGrid(circlePoints(centre, inner, kMacroCircleSides), degrees);
    // onGrid made the inner circle positive; reversed, it brings the winding inside back to 0,
    // which leaves the hole. An inner circle that is empty or not smaller than the outer one is
    // left out, giving a full disc.
    if (in.size() >= 3 && inner < outer) {
        std::reverse(in.begin(), in.end());
        paths.push_back(std::move(in));
    }
}

// Moire: concentric rings from the outside in, and a cross hair.
Paths64 moire(const std::vector<double>& q)
{
    const glm::dvec2 centre(field(q, 1), field(q, 2));
    const double outer = field(q, 3);
    const double thickness = field(q, 4);
    const double gap = field(q, 5);
    const double maxRings = field(q, 6);
    const double hairThickness = field(q, 7);
    const double hairLength = field(q, 8);
    const double degrees = field(q, 9);
    Paths64 paths;
    // The ring count is compared as a double, so 2.5 draws three rings.
    for (int k = 0; k < maxRings && k < kMaxMoireRings; ++k) {
        // Each ring is smaller by twice the thickness plus gap. Outer 5, thickness 0.5 and gap
        // 0.25 give 5, 3.5, 2 and 0.5; the last has no room for a hole and becomes a disc, and the
        // next would be -1 and ends the loop.
        const double d = outer - 2.0 * k * (thickness + gap);
        if (!(d > 0.0) || !(thickness > 0.0))
            break;
        addAnnulus(paths, centre, d, std::max(0.0, d - 2.0 * thickness), degrees);
    }
    const glm::dvec2 h(0.5 * hairLength, 0.5 * hairThickness);
    addIfClosed(paths, onGrid(boxPoints(centre - h, centre + h), degrees));
    const glm::dvec2 v(0.5 * hairThickness, 0.5 * hairLength);
    addIfClosed(paths, onGrid(boxPoints(centre - v, centre + v), degrees));
    // Rings and cross hair go into one union: a hole has winding 0, so a hair crossing it still
    // counts as filled.
    return unite(paths);
}

// Thermal: a ring cut by a cross of the gap's thickness.
Paths64 thermal(const std::vector<double>& q)
{
    const glm::dvec2 centre(field(q, 1), field(q, 2));
    const double outer = field(q, 3);
    const double inner = field(q, 4);
    const double gap = field(q, 5);
    const double degrees = field(q, 6);
    Paths64 ring;
    addAnnulus(ring, centre, outer, std::max(0.0, inner), degrees);
    Paths64 cross;
    // The arms reach one file unit past the outer radius, so they cut right through the ring.
    const double reach = 0.5 * std::fabs(outer) + 1.0;
    const glm::dvec2 h(reach, 0.5 * gap);
    addIfClosed(cross, onGrid(boxPoints(centre - h, centre + h), degrees));
    const glm::dvec2 v(0.5 * gap, reach);
    addIfClosed(cross, onGrid(boxPoints(centre - v, centre + v), degrees));
    // A gap of zero makes both boxes empty, and the ring stays whole.
    return cross.empty() ? unite(ring) : subtract(ring, cross);
}

// The outline primitive: n + 1 points (the last repeats the first), then
// the rotation.
Paths64 outline(const std::vector<double>& q)
{
    const double wanted = field(q, 2);
    std::vector<glm::dvec2> points;
    // Reading stops at n + 1 points or when the values run out, whichever comes first.
    for (std::size_t i = 3; i + 1 < q.size() && static_cast<double>(points.size()) < wanted + 1;
         i += 2)
        points.emplace_back(q[i], q[i + 1]);
    // The rotation follows the points actually read. For a triangle, n = 3 gives four points in
    // fields 3 to 10 and the rotation in field 11.
    const std::size_t rotationAt = 3 + 2 * points.size();
    Paths64 paths;
    addIfClosed(paths, onGrid(points, field(q, rotationAt)));
    return unite(paths);
}

Paths64 polygon(const std::vector<double>& q)
{
    const double sides = field(q, 2);
    // The range is tested on the double, before the cast to int, which is undefined for values
    // that do not fit. A fraction is cut: 6.9 sides draw 6.
    if (!(sides >= kMinPolygonVertices && sides < kMaxPolygonVertices + 1))
        return {};
    Paths64 paths;
    addIfClosed(paths, onGrid(circlePoints({field(q, 3), field(q, 4)}, field(q, 5),
                                           static_cast<int>(sides)),
                              field(q, 6)));
    return paths;
}

// The primitive's area as NonZero paths, or nothing for an unknown code.
Paths64 primitiveArea(int code, const std::vector<double>& q, bool& known)
{
    known = true;
    Paths64 paths;
    switch (code) {
    case 1:
        addIfClosed(paths,
                    onGrid(circlePoints({field(q, 3), field(q, 4)}, field(q, 2), kMacroCircleSides),
                           field(q, 5)));
        return paths;
    case 2:
    case 20:
        addIfClosed(paths, onGrid(bandPoints({field(q, 3), field(q, 4)}, {field(q, 5), field(q, 6)},
                                             field(q, 2)),
                                  field(q, 7)));
        return paths;
    case 21: {
        const glm::dvec2 half(0.5 * field(q, 2), 0.5 * field(q, 3));
        const glm::dvec2 centre(field(q, 4), field(q, 5));
        addIfClosed(paths, onGrid(boxPoints(centre - half, centre + half), field(q, 6)));
        return paths;
    }
    case 22: {
        // Here the position is the lower-left corner, while code 21 above takes it as the centre.
        const glm::dvec2 low(field(q, 4), field(q, 5));
        addIfClosed(
            paths, onGrid(boxPoints(low, low + glm::dvec2(field(q, 2), field(q, 3))), field(q, 6)));
        return paths;
    }
    case 4:
        return outline(q);
    case 5:
        return polygon(q);
    case 6:
        return moire(q);
    case 7:
        return thermal(q);
    default:
        known = false;
        return paths;
    }
}

} // namespace

void checkMacroBounds(const GAperture& aperture)
{
    const int count = static_cast<int>(aperture.extraNames.size());
    // The index runs to `count` inclusive: there is one primitive more than there are extra names.
    for (int k = 0; k <= count; ++k) {
        const std::vector<double> q = ShapeDataManager::macroPrimitive(aperture, k).params;
        if (std::lround(field(q, 0)) == 6 && field(q, 6) > kMaxMoireRings)
            throw std::runtime_error(fmt::format("A moire of {:g} rings is above the limit of {}",
                                                 field(q, 6), kMaxMoireRings));
    }
}

// The order of primitives matters: a disc of 10, a cut of 4 and then a disc of 2 leave a ring with
// an island, while a cut that comes first removes nothing.
std::vector<MacroRing> macroRings(const GAperture& aperture, std::vector<int>& unknown)
{
    Paths64 shape;
    const int count = static_cast<int>(aperture.extraNames.size());
    for (int k = 0; k <= count; ++k) {
        const std::vector<double> q = ShapeDataManager::macroPrimitive(aperture, k).params;
        const int code = static_cast<int>(std::lround(field(q, 0)));
        bool known = false;
        Paths64 area = primitiveArea(code, q, known);
        if (!known) {
            unknown.push_back(code);
            continue;
        }
        // Moire and thermal have no exposure field: they always add.
        const bool exposed = code == 6 || code == 7 || field(q, 1) != 0.0;
        if (exposed) {
            // The shape so far joins with its holes still negative, so they stay open unless the
            // new area covers them.
            area.insert(area.end(), shape.begin(), shape.end());
            shape = unite(area);
        } else if (!shape.empty()) {
            shape = subtract(shape, area);
        }
    }
    std::vector<MacroRing> rings;
    rings.reserve(shape.size());
    for (const Path64& path : shape) {
        MacroRing ring;
        // Clipper returns holes with the opposite orientation to outlines, so the sign of the area
        // tells them apart.
        ring.hole = Clipper2Lib::Area(path) < 0.0;
        ring.points.reserve(path.size() + 1);
        for (const Clipper2Lib::Point64& p : path)
            ring.points.emplace_back(static_cast<double>(p.x) / kMacroGrid,
                                     static_cast<double>(p.y) / kMacroGrid);
        // Clipper paths do not repeat their first point, so the ring is closed here.
        ring.points.push_back(ring.points.front());
        rings.push_back(std::move(ring));
    }
    return rings;
}

} // namespace gerber
