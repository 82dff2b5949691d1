/*
 * Measures the room a 2D drill has round the centre of each drawn outline and compares the drill's
 * diameter with it. meshHoles gathers each mesh's rings in work coordinates and holeOf reduces
 * them to a centre and a diameter; the other functions work on that list alone. requireDrillFits
 * throws when the drill is too wide, while widerHolesNote only returns text. A diameter of 0
 * stands for an outline whose centre lies off it and is worded separately.
 */
#include "toolpath/engine/DrillOutlineFit.h"

#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/MeshOutlines.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace DrillOutlineFit {

namespace {

// A drawn circle is a ring of chords whose sag is a few hundredths of a
// millimetre; a drill that much wider than the measured room still makes
// the drawn hole.
constexpr double kDiameterTolerance = 0.02;

double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 ab = b - a;
    const double length2 = glm::dot(ab, ab);
    // The clamp makes an end the nearest point when the foot of the perpendicular falls beyond the
    // segment: from (13, 4) to the segment (0, 0)-(10, 0) the distance is 5. A segment of no
    // length takes t = 0, which avoids dividing by zero.
    const double t = length2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return glm::length(p - (a + t * ab));
}

// Even-odd over every ring: inside an outer ring and outside its islands.
bool inside(const glm::dvec2& p, const std::vector<glm::polygon>& rings)
{
    bool in = false;
    for (const glm::polygon& ring : rings) {
        const std::vector<glm::dvec2>& q = ring.points;
        // For an empty ring j wraps round, but the loop never runs and so never uses it. An edge
        // with both ends at one height fails the first test, so the division does not meet a zero.
        for (std::size_t i = 0, j = q.size() - 1; i < q.size(); j = i++)
            if ((q[i].y > p.y) != (q[j].y > p.y) &&
                p.x < (q[j].x - q[i].x) * (p.y - q[i].y) / (q[j].y - q[i].y) + q[i].x)
                in = !in;
    }
    return in;
}

} // namespace

OutlineHole holeOf(const std::vector<glm::polygon>& rings)
{
    OutlineHole hole;
    glm::dvec2 low(std::numeric_limits<double>::infinity());
    glm::dvec2 high(-std::numeric_limits<double>::infinity());
    for (const glm::polygon& ring : rings)
        for (const glm::dvec2& p : ring.points) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    // Without a single point the box is still inside out, and the hole goes back with diameter 0.
    if (!(low.x <= high.x))
        return hole;
    // The plunge point of the drill pattern: the box's centre.
    hole.centre = 0.5 * (low + high);
    // The centre is set before this return so that the refusal can say where the outline is. It
    // happens, for example, with an L shape whose box centre falls in the notch, or with an island
    // over the centre.
    if (!inside(hole.centre, rings))
        return hole;
    // The nearest edge; when it is a short chord of an arc round the
    // plunge point (a drawn circle is read as chords inside it), the arc's
    // radius at its ends is the hole's, not the chord's sag below it.
    double room = std::numeric_limits<double>::infinity();
    double arc = room;
    const auto edge = [&](const glm::dvec2& a, const glm::dvec2& b) {
        const double d = segmentDistance(hole.centre, a, b);
        if (!(d < room))
            return;
        room = d;
        const double ends = std::min(glm::length(a - hole.centre), glm::length(b - hole.centre));
        // A circle of radius 5 drawn with 24 chords has edges 1.31 long at distance 4.96; they are
        // shorter than the 5 to their ends, so the diameter is 10 and not 9.91. A square of side
        // 10 has edges longer than the 7.07 to its corners and keeps its true distance of 5.
        arc = glm::length(b - a) <= ends ? ends : d;
    };
    for (const glm::polygon& ring : rings) {
        const std::vector<glm::dvec2>& q = ring.points;
        for (std::size_t i = 0; i + 1 < q.size(); ++i)
            edge(q[i], q[i + 1]);
        // Closes the ring. If the last point repeats the first, this edge has no length and comes
        // no nearer than its neighbours; with two points the one edge has been measured already.
        if (q.size() > 2)
            edge(q.back(), q.front());
    }
    hole.diameter = std::isfinite(arc) ? 2.0 * arc : 0.0;
    return hole;
}

std::vector<OutlineHole> meshHoles(Scene& scene, const std::vector<Mesh*>& meshes)
{
    const glm::mat4 toActive = glm::inverse(OffsetEngine::activeCoordinateMatrix(scene));
    std::vector<OutlineHole> holes;
    for (Mesh* mesh : meshes) {
        if (mesh == nullptr)
            continue;
        // Made anew for each mesh so that outlines do not mix. A mesh without rings adds no hole,
        // so the result can be shorter than `meshes` and must not be matched to it by index.
        std::vector<glm::polygon> rings;
        glm::AABB bounds;
        OffsetEngine::collectOutlines(mesh, toActive, rings, bounds);
        if (!rings.empty())
            holes.push_back(holeOf(rings));
    }
    return holes;
}

std::vector<OutlineHole> holesTooSmall(double drillDiameter, const std::vector<OutlineHole>& holes)
{
    std::vector<OutlineHole> small;
    for (const OutlineHole& hole : holes)
        if (drillDiameter > hole.diameter + kDiameterTolerance)
            small.push_back(hole);
    return small;
}

void requireDrillFits(double drillDiameter, const std::vector<OutlineHole>& holes)
{
    const std::vector<OutlineHole> small = holesTooSmall(drillDiameter, holes);
    if (small.empty())
        return;
    std::string text = fmt::format("The drill of diameter {:.3f} is larger than ", drillDiameter);
    text += small.size() == 1 ? "this hole" : fmt::format("these {} holes", small.size());
    text += " and would cut into the part beside it:";
    // All holes that are too small go into the one exception, so the user sees the whole list at
    // once.
    for (const OutlineHole& hole : small)
        text += hole.diameter > 0.0
                    ? fmt::format("\n- the hole of diameter {:.2f} at ({:.2f}, {:.2f})",
                                  hole.diameter, hole.centre.x, hole.centre.y)
                    : fmt::format("\n- the outline at ({:.2f}, {:.2f}), whose centre lies outside "
                                  "it",
                                  hole.centre.x, hole.centre.y);
    text += "\nChoose a drill no larger than the smallest hole, or leave those holes out.";
    throw std::invalid_argument(text);
}

std::string widerHolesNote(double drillDiameter, const std::vector<OutlineHole>& holes)
{
    std::vector<OutlineHole> wide;
    // Outlines with diameter 0 are left out, since requireDrillFits reports them. For a hole of
    // 8.50, a drill of 8.40 gets the note and one of 8.49 does not.
    for (const OutlineHole& hole : holes)
        if (hole.diameter > 0.0 && drillDiameter < hole.diameter - kDiameterTolerance)
            wide.push_back(hole);
    if (wide.empty())
        return {};
    std::string text = fmt::format("The drill of diameter {:.3f} is smaller than ", drillDiameter);
    text += wide.size() == 1 ? "this hole" : fmt::format("these {} holes", wide.size());
    text += ": a drill cannot make a larger hole, so ";
    text += wide.size() == 1 ? "it comes" : "they come";
    text += " out the drill's size:";
    for (const OutlineHole& hole : wide)
        text += fmt::format("\n- the hole of diameter {:.2f} at ({:.2f}, {:.2f})", hole.diameter,
                            hole.centre.x, hole.centre.y);
    text += wide.size() == 1 ? "\nMill it to size with a contour or pocket operation, or choose "
                               "a drill of its size."
                             : "\nMill them to size with a contour or pocket operation, or "
                               "choose drills of their sizes.";
    return text;
}

} // namespace DrillOutlineFit
