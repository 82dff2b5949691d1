/*
 * Turns a seed into a flat solid mesh plus an analytic list of the openings cut through it, so
 * that a point can be measured against the walls without searching triangles. The seed's parity
 * picks the builder, and one dice object feeds it, so the order of the draws is part of what a
 * seed means: adding or moving a draw changes the parts built from existing seeds. Each builder
 * fills the triangles and the openings from the same numbers, and the two must stay in step. The
 * finished mesh is then written to disk.
 */
#include "tests/audit/OpeningPlateFamily.h"

#include "geometry/MathConstants.h"
#include "tests/support/MeshStyles.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>

namespace audit {

// Takes the smallest of the signed distances to the sides, so a single negative one puts the point
// outside. In a rectangle from (0, 0) to (4, 2), the point (1, 0.5) gives min(1, 3, 0.5, 1.5) =
// 0.5. Outside, beyond a corner, the result understates the true distance, but its sign still
// holds.
double Opening::inside(const glm::dvec2& p) const
{
    // Each a convex shape's sides met: the nearest side's distance.
    const glm::dvec2 d = p - centre;
    if (radius > 0.0 && hexagon) {
        // Each fabs covers two opposite sides, so three normals, at 0 and plus or minus 60
        // degrees, make the six.
        double in = radius - std::fabs(d.x);
        for (const double a : {Math::kPi / 3.0, -Math::kPi / 3.0})
            in = std::min(in, radius - std::fabs(d.x * std::cos(a) + d.y * std::sin(a)));
        return in;
    }
    if (radius > 0.0)
        return flat > 0.0 ? std::min(radius - glm::length(d), flat - d.x) : radius - glm::length(d);
    return std::min({p.x - low.x, high.x - p.x, p.y - low.y, high.y - p.y});
}

glm::dvec2 Opening::boxLow() const
{
    if (radius <= 0.0)
        return low;
    // The hexagon's corners point along Y, at its inscribed radius over cos 30 degrees: a radius
    // of 3 reaches 3.46 there. A flat never matters here, since it cuts the +X side alone.
    return centre - glm::dvec2(radius, hexagon ? radius / std::cos(Math::kPi / 6.0) : radius);
}

glm::dvec2 Opening::boxHigh() const
{
    if (radius <= 0.0)
        return high;
    if (hexagon)
        return centre + glm::dvec2(radius, radius / std::cos(Math::kPi / 6.0));
    // A flat at or beyond the radius cuts nothing away, so the circle's own extent caps it.
    return centre + glm::dvec2(flat > 0.0 ? std::min(flat, radius) : radius, radius);
}

namespace {

using Corners = std::vector<glm::vec3>;

// Two triangles, a b c d counter-clockwise seen from outside.
void addPlateQuad(Corners& out, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c,
                  const glm::dvec3& d)
{
    out.insert(out.end(), {glm::vec3(a), glm::vec3(b), glm::vec3(c), glm::vec3(a), glm::vec3(c),
                           glm::vec3(d)});
}

// Scales the raw engine output by hand because the standard fixes the sequence of mt19937 but not
// the results of its distributions; a seed thus draws the same numbers with any standard library.
class PlateDice
{
public:
    explicit PlateDice(std::uint32_t seed) : engine_(seed * 2246822519u + 13u) {}
    double between(double low, double high)
    {
        return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
    }
    // Both ends can be drawn. `high` must not be below `low`: one less would make the modulus
    // zero.
    int count(int low, int high)
    {
        return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1));
    }

private:
    std::mt19937 engine_;
};

// A disc about (R, R) with a round bore at its middle, in rings of quads.
OpeningPlate boredDisc(PlateDice& dice)
{
    OpeningPlate plate;
    const double outer = dice.between(12.0, 24.0);
    // The cap of half the outer radius is at least 6, so the range stays valid and the ring is at
    // least as wide as the bore's radius.
    const double bore = dice.between(2.6, std::min(7.0, 0.5 * outer));
    const double t = plate.thickness = dice.between(2.5, 6.5);
    constexpr int kAround = 256;
    const glm::dvec2 centre(outer, outer);
    const auto at = [&](double r, int k, double z) {
        // The modulo brings the last step back to angle zero exactly, so the ring closes on
        // identical vertices.
        const double a = 2.0 * Math::kPi * (k % kAround) / kAround;
        return glm::dvec3(centre.x + r * std::cos(a), centre.y + r * std::sin(a), z);
    };
    Corners& out = plate.part.triangles;
    for (int k = 0; k < kAround; ++k) {
        const int n = k + 1;
        addPlateQuad(out, at(bore, k, t), at(outer, k, t), at(outer, n, t), at(bore, n, t));
        addPlateQuad(out, at(bore, n, 0), at(outer, n, 0), at(outer, k, 0), at(bore, k, 0));
        addPlateQuad(out, at(outer, k, 0), at(outer, n, 0), at(outer, n, t), at(outer, k, t));
        addPlateQuad(out, at(bore, n, 0), at(bore, k, 0), at(bore, k, t), at(bore, n, t));
    }
    // The bore's sides are chords inside its circle.
    Opening hole;
    hole.centre = centre;
    // The opening takes the largest circle inside the 256-sided bore, so no point counted as
    // inside lies in the solid: a bore of 5 gives about 4.9996.
    hole.radius = bore * std::cos(Math::kPi / kAround);
    plate.openings.push_back(hole);
    plate.part.description = "disc R" + std::to_string(outer) + ", " + std::to_string(t) +
                             " thick, bore R" + std::to_string(bore);
    return plate;
}

// A plate of square columns, longer along X than across, with a square
// hole and a slot along X left out of it.
OpeningPlate slottedPlate(PlateDice& dice, bool narrowNotch)
{
    OpeningPlate plate;
    const double cell = dice.between(0.8, 1.2);
    const int across = dice.count(22, 34);
    const int along = across + dice.count(6, 16);
    const double t = plate.thickness = dice.between(2.5, 6.5);
    const int hole = dice.count(5, 8);
    const int slotWidth = dice.count(5, 7);
    // Ends the slot at least three cells short of the +X edge. The tightest draw, 28 along with a
    // hole of 8, still leaves the range 10 to 11.
    const int slotLength = dice.count(10, along - hole - 9);
    // The hole near the -X end, the slot beyond it, both off the edges,
    // and a notch into the +Y edge, three cells deep, clear of both.
    const int holeX = 3, holeY = dice.count(3, across - hole - 4);
    const int slotX = holeX + hole + 3, slotY = dice.count(3, across - slotWidth - 6);
    // At least four cells of at least 0.8 mm, so 3.2 mm at the narrowest.
    const int notchWidth = dice.count(4, 7);
    const int notchX = dice.count(3, along - notchWidth - 3);
    std::vector<char> kept(static_cast<std::size_t>(along) * across, 1);
    // Clears the cells and records the same rectangle as an opening, which keeps mesh and list in
    // agreement.
    const auto open = [&](int x0, int y0, int w, int h) {
        for (int j = y0; j < y0 + h; ++j)
            for (int i = x0; i < x0 + w; ++i)
                kept[static_cast<std::size_t>(j) * along + i] = 0;
        Opening opening;
        opening.low = glm::dvec2(x0 * cell, y0 * cell);
        opening.high = glm::dvec2((x0 + w) * cell, (y0 + h) * cell);
        plate.openings.push_back(opening);
    };
    open(holeX, holeY, hole, hole);
    open(slotX, slotY, slotLength, slotWidth);
    open(notchX, across - 3, notchWidth, 3);
    if (narrowNotch) {
        // Read before the push, so the size is the index the notch is about to get. The notch uses
        // no dice, so the rest of the plate is the same with or without it, and its two rows stop
        // one short of the hole and slot, which start at row 3 or higher.
        plate.narrowOpening = static_cast<int>(plate.openings.size());
        open(along / 2, 0, 1, 2);
    }
    // Cells off the grid count as empty, which gives the outer edge its walls too.
    const auto solid = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < along && j < across &&
               kept[static_cast<std::size_t>(j) * along + i];
    };
    Corners& out = plate.part.triangles;
    for (int j = 0; j < across; ++j)
        for (int i = 0; i < along; ++i) {
            if (!solid(i, j))
                continue;
            // Neighbouring cells compute a shared corner from the same product, so their vertices
            // match exactly.
            const double x0 = i * cell, x1 = (i + 1) * cell, y0 = j * cell, y1 = (j + 1) * cell;
            addPlateQuad(out, {x0, y0, t}, {x1, y0, t}, {x1, y1, t}, {x0, y1, t});
            addPlateQuad(out, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0});
            // A wall is made only where the neighbour is empty; faces between two solid cells
            // would lie inside the part.
            if (!solid(i + 1, j))
                addPlateQuad(out, {x1, y0, 0}, {x1, y1, 0}, {x1, y1, t}, {x1, y0, t});
            if (!solid(i - 1, j))
                addPlateQuad(out, {x0, y1, 0}, {x0, y0, 0}, {x0, y0, t}, {x0, y1, t});
            if (!solid(i, j + 1))
                addPlateQuad(out, {x1, y1, 0}, {x0, y1, 0}, {x0, y1, t}, {x1, y1, t});
            if (!solid(i, j - 1))
                addPlateQuad(out, {x0, y0, 0}, {x1, y0, 0}, {x1, y0, t}, {x0, y0, t});
        }
    plate.part.description =
        "plate " + std::to_string(along * cell) + " x " + std::to_string(across * cell) + ", " +
        std::to_string(t) + " thick, hole " + std::to_string(hole * cell) + ", slot " +
        std::to_string(slotWidth * cell) + " wide, notch " + std::to_string(notchWidth * cell) +
        " wide" + (narrowNotch ? ", a notch " + std::to_string(cell) + " wide" : "");
    return plate;
}

} // namespace

// An even seed ignores `narrowNotch` and leaves `narrowOpening` at -1. The file name carries the
// seed alone, so a second call with the same seed and folder overwrites the first mesh.
OpeningPlate openingPlate(std::uint32_t seed, const std::string& folder, bool narrowNotch)
{
    PlateDice dice(seed);
    OpeningPlate plate = seed % 2 == 0 ? boredDisc(dice) : slottedPlate(dice, narrowNotch);
    plate.part.seed = seed;
    plate.part.height = plate.thickness;
    plate.part.meshFile = plate.part.file =
        folder + "/opening-plate-" + std::to_string(seed) + ".stl";
    // The folder must already exist: a failed open leaves the stream in a failed state, which ends
    // in the throw below.
    std::ofstream mesh(plate.part.file, std::ios::binary);
    mesh << meshstyles::written(plate.part.triangles, meshstyles::Style::BinaryPlain, seed);
    if (!mesh)
        throw std::runtime_error("cannot write " + plate.part.file);
    return plate;
}

} // namespace audit
