/*
 * Makes a plate with a round bore, a D-shaped bore, a hexagon and a pocket in a row along X, all
 * sized from a seed, and writes its mesh to a file. The openings are laid out first, then a grid
 * of square columns is lowered wherever a column's centre falls inside one, and the columns'
 * exposed faces become the triangles. The returned plate keeps the exact openings beside the
 * stepped mesh cut from them.
 */
#include "tests/audit/BorePlateFamily.h"

#include "tests/support/MeshStyles.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace audit {

namespace {

using Corners = std::vector<glm::vec3>;

// Two triangles, a b c d counter-clockwise seen from outside.
void addColumnFace(Corners& out, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c,
                   const glm::dvec3& d)
{
    out.insert(out.end(), {glm::vec3(a), glm::vec3(b), glm::vec3(c), glm::vec3(a), glm::vec3(c),
                           glm::vec3(d)});
}

// Each column's top (0: no column) as walls and tops: a wall wherever a
// neighbour stands lower, from its top up to the column's.
void addColumns(Corners& out, const std::vector<double>& top, int along, int across, double cell)
{
    // Anything off the grid counts as height 0, so the plate's outer columns get full walls
    // without a special case.
    const auto height = [&](int i, int j) {
        return i < 0 || j < 0 || i >= along || j >= across
                   ? 0.0
                   : top[static_cast<std::size_t>(j) * along + i];
    };
    for (int j = 0; j < across; ++j)
        for (int i = 0; i < along; ++i) {
            const double h = height(i, j);
            // An empty column adds nothing itself; its neighbours see height 0 and wall the hole.
            if (h <= 0.0)
                continue;
            const double x0 = i * cell, x1 = (i + 1) * cell, y0 = j * cell, y1 = (j + 1) * cell;
            addColumnFace(out, {x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h});
            // Corners run the other way round from the top's, so this face looks down.
            addColumnFace(out, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0});
            // Only the taller of two columns makes the wall between them, so a step from 5 down to
            // 2 gets one wall, from 2 to 5, and equal heights get none.
            if (const double z = height(i + 1, j); z < h)
                addColumnFace(out, {x1, y0, z}, {x1, y1, z}, {x1, y1, h}, {x1, y0, h});
            if (const double z = height(i - 1, j); z < h)
                addColumnFace(out, {x0, y1, z}, {x0, y0, z}, {x0, y0, h}, {x0, y1, h});
            if (const double z = height(i, j + 1); z < h)
                addColumnFace(out, {x1, y1, z}, {x0, y1, z}, {x0, y1, h}, {x1, y1, h});
            if (const double z = height(i, j - 1); z < h)
                addColumnFace(out, {x0, y0, z}, {x1, y0, z}, {x1, y0, h}, {x0, y0, h});
        }
}

} // namespace

OpeningPlate borePlate(std::uint32_t seed, const std::string& folder)
{
    // Every size comes from this one engine in turn, so adding or moving a draw changes the later
    // sizes for the same seed.
    std::mt19937 engine(seed * 2654435761u + 7u);
    const auto between = [&](double low, double high) {
        return low + (high - low) * (static_cast<double>(engine()) / 4294967296.0);
    };
    OpeningPlate plate;
    const double cell = between(0.3, 0.4);
    const double t = plate.thickness = between(4.0, 6.5);
    const double width = between(26.0, 32.0);
    constexpr double kGap = 3.5;

    // Along X, one after another, each centred across the plate.
    double x = kGap;
    // Takes the next free stretch of X and moves the cursor past it and a gap. A first bore of
    // radius 4 gets its centre at 7.5 and leaves the cursor at 15.
    const auto place = [&](Opening opening, double extent) {
        opening.centre = glm::dvec2(x + 0.5 * extent, 0.5 * width);
        x += extent + kGap;
        return opening;
    };
    Opening round;
    round.radius = between(3.2, 4.3);
    plate.openings.push_back(place(round, 2.0 * round.radius));
    Opening d;
    d.radius = between(3.8, 4.8);
    d.flat = d.radius * between(0.45, 0.7);
    // The D's extent along X runs from the circle's far side to its flat.
    {
        Opening placed = place(d, d.radius + d.flat);
        // The circle's centre is not the middle of a D's extent. With radius 4 and flat 2 the
        // extent is 6 and the centre moves by +1, so the D still fills exactly the stretch it was
        // given.
        placed.centre.x -= 0.5 * (d.flat - d.radius);
        plate.openings.push_back(placed);
    }
    Opening hex;
    hex.hexagon = true;
    hex.radius = between(3.3, 4.5);
    plate.openings.push_back(place(hex, 2.0 * hex.radius));
    Opening pocket;
    const glm::dvec2 size(between(9.0, 13.0), between(7.0, 10.0));
    // Set by its corners rather than a centre, so it skips place() and must advance x itself
    // below.
    pocket.low = glm::dvec2(x, 0.5 * (width - size.y));
    pocket.high = pocket.low + size;
    pocket.floor = t * between(0.35, 0.6);
    plate.openings.push_back(pocket);
    x += size.x + kGap;

    // Rounds up to whole cells, so the mesh can run slightly past the nominal size: width 30 at
    // cell 0.35 gives 86 columns, 30.1 across.
    const int along = static_cast<int>(x / cell) + 1;
    const int across = static_cast<int>(width / cell) + 1;
    std::vector<double> top(static_cast<std::size_t>(along) * across, t);
    for (int j = 0; j < across; ++j)
        for (int i = 0; i < along; ++i) {
            const glm::dvec2 centre((i + 0.5) * cell, (j + 0.5) * cell);
            double& h = top[static_cast<std::size_t>(j) * along + i];
            // A column is cut whole or not at all, by its centre, so curved walls come out as
            // steps of one cell. A floor of 0 removes the column.
            for (const Opening& opening : plate.openings)
                if (opening.inside(centre) > 0.0)
                    h = std::min(h, opening.floor);
        }
    addColumns(plate.part.triangles, top, along, across, cell);

    plate.part.description =
        "plate " + std::to_string(along * cell) + " x " + std::to_string(across * cell) + ", " +
        std::to_string(t) + " thick, bores R" + std::to_string(round.radius) + ", D R" +
        std::to_string(d.radius) + " flat " + std::to_string(d.flat) + ", hex " +
        std::to_string(2.0 * hex.radius) + " across, pocket " + std::to_string(size.x) + " x " +
        std::to_string(size.y) + " floor " + std::to_string(pocket.floor);
    plate.part.seed = seed;
    plate.part.height = t;
    plate.part.meshFile = plate.part.file = folder + "/bore-plate-" + std::to_string(seed) + ".stl";
    std::ofstream mesh(plate.part.file, std::ios::binary);
    mesh << meshstyles::written(plate.part.triangles, meshstyles::Style::BinaryPlain, seed);
    // A failed open also leaves the stream in error, so this one check covers it too; the folder
    // must already exist, as opening a file does not create it.
    if (!mesh)
        throw std::runtime_error("cannot write " + plate.part.file);
    return plate;
}

} // namespace audit
