#pragma once
// What the dual contouring works with per cell: the corner and edge tables,
// a crossing of an edge, a cell's vertex, the crossings a slice's cells
// share, the places of level vertices and a cell's neighbourhood of signs.
// Lattice point (i, j, k) sits at O + (i, j, k) w with O half a cell below
// the stock's low corner, so points 1..n are the dexel centres.

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tridexel::dualcontour {

constexpr int kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
constexpr int kEdge[12][3] = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}, {0, 3, 1}, {4, 5, 0}, {5, 6, 1},
                              {7, 6, 0}, {4, 7, 1}, {0, 4, 2}, {1, 5, 2}, {2, 6, 2}, {3, 7, 2}};

// For each set of corner signs (bit c for corner c), the edges whose ends
// differ, bit e for edge e.
constexpr std::array<std::uint16_t, 256> changingEdges()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned corners = 0; corners < 256; ++corners) {
        for (int e = 0; e < 12; ++e) {
            if (((corners >> kEdge[e][0]) ^ (corners >> kEdge[e][1])) & 1u) {
                table[corners] = static_cast<std::uint16_t>(table[corners] | (1u << e));
            }
        }
    }
    return table;
}
constexpr std::array<std::uint16_t, 256> kChangingEdges = changingEdges();

// Corner signs read two a row, in the order 0 1 3 2 4 5 7 6 (each row's
// two in increasing x), put in corner order: bits 2 and 3 and bits 6 and
// 7 swap.
constexpr std::array<std::uint8_t, 256> cornerOrder()
{
    std::array<std::uint8_t, 256> table{};
    for (unsigned read = 0; read < 256; ++read) {
        const unsigned swapped = (read & 0x33u) | (read & 0x44u) << 1 | (read & 0x88u) >> 1;
        table[read] = static_cast<std::uint8_t>(swapped);
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kCornerOrder = cornerOrder();

// Left unset until made: a cell keeps room for twelve of them, and
// clearing that room was a tenth of the time of a cell's vertex.
struct Crossing
{
    glm::dvec3 position;
    glm::dvec3 normal;
    int axis;
    bool flat;
    // +1 or -1 when the normal is exactly (0, 0, +-1) (x and y zero of
    // either sign), else 0: what a level cell asks of each crossing.
    std::int8_t vertical;
    // The one axis the normal has a coordinate on when its other two are
    // zeros (of either sign), else -1: most of a wall's.
    std::int8_t along;
};

struct CellVertex
{
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    bool flat = false;
};

using Index3 = std::array<std::int64_t, 3>;

// The crossings the cells of one slice share as the vertices are made row
// by row, each row in increasing i, kept by lattice edge: a crossing is a
// pure function of its edge, and each edge lies on four cells, so the
// first cell to need it makes it in its slot and the others read it there.
// On a flat floor three of each cell's four crossings come from its
// neighbours, and none is copied.
class SharedCrossings
{
public:
    struct Slot
    {
        Crossing crossing;
        std::int64_t tag = -1; // the edge row it holds a crossing of
    };

    // One a thread, kept over its slices: made afresh for each slice, the
    // rows were a page fault and a clearing of every slot a slice.
    explicit SharedCrossings(std::int64_t cellsX)
        : m_width(static_cast<std::size_t>(cellsX + 1)), m_slots(8 * m_width)
    {
    }

    // Called before each cell row, with the tags of its edge rows at y = j
    // and y = j + 1, apart from every other edge row's of the slice and
    // from every other slice's (never below 0): the slots a row or slice
    // before left behind never pass for this one's.
    void startRow(std::int64_t j, std::int64_t tagJ, std::int64_t tagJPlus)
    {
        const std::size_t here = static_cast<std::size_t>(j & 1);
        const std::size_t next = here ^ 1u;
        // The rows of slots: X edges by y parity and z (k or k + 1), Y
        // edges by z, Z edges by y parity; the X and Z edges at y = j + 1
        // are the next cell row's at y = j.
        const std::size_t xRow[2][2] = {{here * 2, here * 2 + 1}, {next * 2, next * 2 + 1}};
        const std::size_t yRow[2] = {4, 5};
        const std::size_t zRow[2] = {6 + here, 6 + next};
        // Each edge's row, its offset in x, and whether it lies at y + 1.
        const std::size_t row[12] = {xRow[0][0], yRow[0], xRow[1][0], yRow[0], xRow[0][1], yRow[1],
                                     xRow[1][1], yRow[1], zRow[0],    zRow[0], zRow[1],    zRow[1]};
        constexpr std::size_t kXPlus[12] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0};
        constexpr bool kYPlus[12] = {false, false, true,  false, false, false,
                                     true,  false, false, false, true,  true};
        for (int e = 0; e < 12; ++e) {
            m_rows[e] = &m_slots[row[e] * m_width + kXPlus[e]];
            // A Y edge's row belongs to this cell row alone.
            m_tags[e] = kYPlus[e] ? tagJPlus : tagJ;
        }
    }

    // The slot of edge e of the cell x cells past the lattice's first, and
    // the tag it holds when it holds that edge's crossing.
    Slot& slot(int e, std::int64_t x) const { return m_rows[e][x]; }
    std::int64_t tag(int e) const { return m_tags[e]; }

private:
    std::size_t m_width;
    std::vector<Slot> m_slots;
    Slot* m_rows[12] = {};
    std::int64_t m_tags[12] = {};
};

// Where the vertex of a level cell lies across the lattice: one whose four
// crossings are on its Z edges, all facing the same way straight up or
// down at one height, with one flat among them (the inside of a flat floor
// or top). Its mass centre's x is the mean of the edges' x in their order,
// (((x_i + x_i+1) + x_i+1) + x_i) / 4, so it and the clamped x of the
// vertex depend on i alone; y likewise on j alone. Worked out once a
// column and a row, by the same operations on the same values as the cell
// would.
struct LevelPlaces
{
    struct Place
    {
        double at = 0.0;
        bool level = false; // 1e-5 times the mass centre's coordinate is not 0
    };
    std::vector<Place> x; // by i less the lattice's first cell
    std::vector<Place> y; // by j less the lattice's first cell
};

// The signs of the 4 x 4 x 4 lattice points from cell - 1 to cell + 2, read
// once for a cell's vertex: its corners, edges and the gradients at them
// all lie within. Bit dx + 4 (dy + 4 dz) holds the sign at base + (dx, dy,
// dz).
struct Neighbourhood
{
    Index3 base{0, 0, 0}; // the cell - 1 corner
    std::uint64_t signs = 0;
};

} // namespace tridexel::dualcontour
