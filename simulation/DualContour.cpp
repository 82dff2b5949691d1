// Dual contouring of the tri-dexel stock. Lattice point (i, j, k) sits at
// O + (i, j, k) w with O half a cell below boundsMin, so points 1..n are the
// dexel centres and the layer 0 / n + 1 around them is always air. One
// vertex per sign-changing cell (least squares over the exact interval ends
// crossing its edges), one quad per sign-changing lattice edge.
#include "simulation/DualContour.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tridexel {

namespace {

constexpr std::uint64_t kMaxVertices = 2147483646;
// Lattice points that make one more meshing thread worth waking: a small
// stock on many threads spends its time at the barriers, waiting for
// threads a busy machine has not run yet.
constexpr std::uint64_t kPointsPerThread = std::uint64_t{1} << 16;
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

[[noreturn]] void tooLarge()
{
    throw std::runtime_error("TriDexel dual contour mesh is too large");
}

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

// Crossing::vertical of a normal.
std::int8_t verticalOf(const glm::dvec3& normal)
{
    if (normal.x != 0.0 || normal.y != 0.0) {
        return 0;
    }
    return normal.z == 1.0 ? 1 : normal.z == -1.0 ? -1 : 0;
}

// Crossing::along of a normal.
std::int8_t alongOf(const glm::dvec3& normal)
{
    const bool zero[3] = {normal.x == 0.0, normal.y == 0.0, normal.z == 0.0};
    for (int a = 0; a < 3; ++a) {
        if (!zero[a] && zero[(a + 1) % 3] && zero[(a + 2) % 3]) {
            return static_cast<std::int8_t>(a);
        }
    }
    return -1;
}

// The normal of a crossing from the sign differences at its edge's ends
// (g, each from -2 to 2) and its edge's axis and inner end: the gradient
// leaned a little along the edge, or the edge's direction where that
// points the wrong way. A few hundred cases, worked out once.
class GradientNormals
{
public:
    static const GradientNormals& table()
    {
        static const GradientNormals normals;
        return normals;
    }

    static std::size_t index(const int g[3], int axis, bool aInside)
    {
        return static_cast<std::size_t>(
            (g[0] + 2) + 5 * ((g[1] + 2) + 5 * ((g[2] + 2) + 5 * (2 * axis + (aInside ? 1 : 0)))));
    }
    const glm::dvec3& at(std::size_t index) const { return m_normals[index]; }
    std::int8_t vertical(std::size_t index) const { return m_vertical[index]; }
    std::int8_t along(std::size_t index) const { return m_along[index]; }

private:
    GradientNormals()
    {
        for (int axis = 0; axis < 3; ++axis) {
            for (int inside = 0; inside < 2; ++inside) {
                for (int gz = -2; gz <= 2; ++gz) {
                    for (int gy = -2; gy <= 2; ++gy) {
                        for (int gx = -2; gx <= 2; ++gx) {
                            const int g[3] = {gx, gy, gz};
                            glm::dvec3 h(0.0);
                            h[axis] = inside ? 1.0 : -1.0;
                            const glm::dvec3 raw =
                                glm::dvec3(static_cast<double>(gx), static_cast<double>(gy),
                                           static_cast<double>(gz)) +
                                0.75 * h;
                            const double length2 = glm::dot(raw, raw);
                            m_normals[static_cast<std::size_t>(
                                (g[0] + 2) +
                                5 * ((g[1] + 2) + 5 * ((g[2] + 2) + 5 * (2 * axis + inside))))] =
                                length2 < 1e-16 || !(glm::dot(raw, h) > 0.0)
                                    ? h
                                    : raw / std::sqrt(length2);
                            const std::size_t at = index(g, axis, inside != 0);
                            m_vertical[at] = verticalOf(m_normals[at]);
                            m_along[at] = alongOf(m_normals[at]);
                        }
                    }
                }
            }
        }
    }

    glm::dvec3 m_normals[5 * 5 * 5 * 6];
    std::int8_t m_vertical[5 * 5 * 5 * 6];
    std::int8_t m_along[5 * 5 * 5 * 6];
};

class Lattice
{
public:
    Lattice(const TriDexelStock& stock, const BrickRange* brick) : m_stock(stock)
    {
        n[0] = static_cast<std::int64_t>(stock.gridZ.count1);
        n[1] = static_cast<std::int64_t>(stock.gridZ.count2);
        n[2] = static_cast<std::int64_t>(stock.gridX.count2);
        w = stock.cell;
        origin = stock.boundsMin - glm::dvec3(w / 2.0);
        tol = std::max(w * 1e-6, 1e-8);
        for (int a = 0; a < 3; ++a) {
            if (!brick) {
                cellLo[a] = 0;
                cellHi[a] = n[a] + 1;
                pointLo[a] = 0;
                pointHi[a] = n[a] + 2;
            } else {
                const std::int64_t a0 = static_cast<std::int64_t>(a == 0   ? brick->x0
                                                                  : a == 1 ? brick->y0
                                                                           : brick->z0);
                const std::int64_t a1 = static_cast<std::int64_t>(a == 0   ? brick->x1
                                                                  : a == 1 ? brick->y1
                                                                           : brick->z1);
                cellLo[a] = std::max<std::int64_t>(a0 - 2, 0);
                cellHi[a] = std::min<std::int64_t>(a1 + 2, n[a] + 1);
                pointLo[a] = std::max<std::int64_t>(a0 - 3, 0);
                pointHi[a] = std::min<std::int64_t>(a1 + 4, n[a] + 2);
            }
            cellLo[a] = std::min(cellLo[a], cellHi[a]);
            pointLo[a] = std::min(pointLo[a], pointHi[a]);
        }
        rowWords = (pointHi[0] - pointLo[0] + 63) / 64;
        zeroRow.assign(static_cast<std::size_t>(std::max<std::int64_t>(rowWords, 1)), 0);
        bits.assign(static_cast<std::size_t>(rowWords * (pointHi[1] - pointLo[1]) *
                                             (pointHi[2] - pointLo[2])),
                    0);
    }

    std::size_t cellCount() const
    {
        return static_cast<std::size_t>((cellHi[0] - cellLo[0]) * (cellHi[1] - cellLo[1]) *
                                        (cellHi[2] - cellLo[2]));
    }

    bool inPoints(std::int64_t i, std::int64_t j, std::int64_t k) const
    {
        return i >= pointLo[0] && i < pointHi[0] && j >= pointLo[1] && j < pointHi[1] &&
               k >= pointLo[2] && k < pointHi[2];
    }
    bool inCells(std::int64_t i, std::int64_t j, std::int64_t k) const
    {
        return i >= cellLo[0] && i < cellHi[0] && j >= cellLo[1] && j < cellHi[1] &&
               k >= cellLo[2] && k < cellHi[2];
    }

    // The sign bits of the lattice points (pointLo[0] + x, j, k), bit x % 64
    // of word x / 64; the bits past the row's end are 0.
    const std::uint64_t* row(std::int64_t j, std::int64_t k) const
    {
        return &bits[static_cast<std::size_t>(
            rowWords * ((j - pointLo[1]) + (pointHi[1] - pointLo[1]) * (k - pointLo[2])))];
    }
    // Word w of a row moved down by one bit: bit x tells the sign at x + 1.
    std::uint64_t nextWord(const std::uint64_t* bitsRow, std::int64_t w) const
    {
        const std::uint64_t carry = w + 1 < rowWords ? bitsRow[w + 1] << 63 : 0;
        return (bitsRow[w] >> 1) | carry;
    }

    glm::dvec3 point(std::int64_t i, std::int64_t j, std::int64_t k) const
    {
        return origin +
               glm::dvec3(static_cast<double>(i), static_cast<double>(j), static_cast<double>(k)) *
                   w;
    }

    // The dexel along `axis` through lattice point p, or null when p's other
    // two indices are not dexel centres.
    const DexelIntervalList* dexelThrough(int axis, const Index3& p) const
    {
        const DexelGrid& g = m_stock.grid(axis);
        const std::int64_t a = p[static_cast<std::size_t>(firstTransverse(axis))] - 1;
        const std::int64_t b = p[static_cast<std::size_t>(secondTransverse(axis))] - 1;
        if (a < 0 || b < 0 || a >= static_cast<std::int64_t>(g.count1) ||
            b >= static_cast<std::int64_t>(g.count2)) {
            return nullptr;
        }
        return &g.dexels[static_cast<std::size_t>(a) + static_cast<std::size_t>(b) * g.count1];
    }

    // The sampled range of dexel centres: i in [iLo, iHi], j in [jLo, jHi],
    // k in [kLo, kHi]; empty when a low end passes its high end.
    struct CentreRange
    {
        std::int64_t iLo, iHi, jLo, jHi, kLo, kHi;
        bool empty() const { return iLo > iHi || jLo > jHi || kLo > kHi; }
    };
    CentreRange centres() const
    {
        return {
            std::max<std::int64_t>(pointLo[0], 1), std::min<std::int64_t>(pointHi[0] - 1, n[0]),
            std::max<std::int64_t>(pointLo[1], 1), std::min<std::int64_t>(pointHi[1] - 1, n[1]),
            std::max<std::int64_t>(pointLo[2], 1), std::min<std::int64_t>(pointHi[2] - 1, n[2])};
    }

    // Calls emit(m0, m1) for the runs of forEachInsideRun with the runs that
    // touch or overlap (interval ends within 2e-8) joined: the runs emitted
    // are apart, so a flip at each end pairs up.
    template <class Emit>
    void forEachJoinedRun(const DexelIntervalList& dexel, double o, std::int64_t mLo,
                          std::int64_t mHi, Emit&& emit) const
    {
        std::int64_t runLo = 0;
        std::int64_t runHi = -2;
        forEachInsideRun(dexel, o, mLo, mHi, [&](std::int64_t m0, std::int64_t m1) {
            if (runHi >= runLo && m0 <= runHi + 1) {
                runHi = std::max(runHi, m1);
                return;
            }
            if (runHi >= runLo) {
                emit(runLo, runHi);
            }
            runLo = m0;
            runHi = m1;
        });
        if (runHi >= runLo) {
            emit(runLo, runHi);
        }
    }

    // The Y dexels' runs over every sampled j, read once before the rows
    // are sampled in blocks of j: each block would read every Y dexel
    // again, and reading a dexel's intervals (apart on the heap) is most of
    // the sampling's cost.
    void gatherYRuns(int team, bool parallel)
    {
        const CentreRange c = centres();
        yRuns.clear();
        yRunEnd.clear();
        if (c.empty()) {
            return;
        }
        const std::int64_t width = c.iHi - c.iLo + 1;
        yRuns.resize(static_cast<std::size_t>(c.kHi - c.kLo + 1));
        yRunEnd.resize(static_cast<std::size_t>(width * (c.kHi - c.kLo + 1)));
        const DexelGrid& gy = m_stock.gridY;
#pragma omp parallel for schedule(dynamic, 1) num_threads(team) if (parallel)
        for (std::int64_t k = c.kLo; k <= c.kHi; ++k) {
            std::vector<YRun>& runs = yRuns[static_cast<std::size_t>(k - c.kLo)];
            const std::size_t ku = static_cast<std::size_t>(k - 1);
            for (std::int64_t i = c.iLo; i <= c.iHi; ++i) {
                forEachJoinedRun(gy.dexels[static_cast<std::size_t>(i - 1) + ku * gy.count1],
                                 origin.y, c.jLo, c.jHi, [&](std::int64_t j0, std::int64_t j1) {
                                     runs.push_back({static_cast<std::int32_t>(j0),
                                                     static_cast<std::int32_t>(j1)});
                                 });
                yRunEnd[static_cast<std::size_t>((i - c.iLo) + width * (k - c.kLo))] =
                    static_cast<std::uint32_t>(runs.size());
            }
        }
    }

    // The signs of every point (i, j, k) with j in [jBegin, jEnd): a point
    // is inside when at least two of the three dexels through it hold
    // material there (within 1e-8). Each X and Z dexel is read once a call
    // and turned into runs of inside points along its axis (the Y dexels'
    // come from gatherYRuns): the X dexels give the rows' bits at once; a Y
    // or Z run marks only where it starts and stops in the vote rows across
    // its axis, and a running XOR along that axis fills the runs in. A
    // majority of the three votes makes each word.
    void sampleRows(std::int64_t jBegin, std::int64_t jEnd)
    {
        const CentreRange c = centres();
        jBegin = std::max(jBegin, c.jLo);
        jEnd = std::min(jEnd, c.jHi + 1);
        const std::int64_t iLo = c.iLo;
        const std::int64_t iHi = c.iHi;
        const std::int64_t kLo = c.kLo;
        const std::int64_t kHi = c.kHi;
        if (jBegin >= jEnd || c.empty()) {
            return;
        }
        const DexelGrid& gx = m_stock.gridX;
        const DexelGrid& gz = m_stock.gridZ;
        const std::int64_t rowsJ = jEnd - jBegin;
        const std::size_t words = static_cast<std::size_t>(rowWords);
        const std::size_t votesSize = words * static_cast<std::size_t>(rowsJ * (kHi - kLo + 1));
        std::vector<std::uint64_t> yVotes(votesSize, 0);
        std::vector<std::uint64_t> zVotes(votesSize, 0);
        const auto voteRow = [&](std::vector<std::uint64_t>& votes, std::int64_t j,
                                 std::int64_t k) {
            return &votes[words * static_cast<std::size_t>((j - jBegin) + rowsJ * (k - kLo))];
        };
        const auto flipBit = [](std::uint64_t* bitsRow, std::int64_t x) {
            bitsRow[x / 64] ^= std::uint64_t{1} << (x % 64);
        };
        for (std::int64_t j = jBegin; j < jEnd; ++j) {
            const std::size_t ju = static_cast<std::size_t>(j - 1);
            for (std::int64_t i = iLo; i <= iHi; ++i) {
                const std::int64_t x = i - pointLo[0];
                forEachJoinedRun(gz.dexels[static_cast<std::size_t>(i - 1) + ju * gz.count1],
                                 origin.z, kLo, kHi, [&](std::int64_t k0, std::int64_t k1) {
                                     flipBit(voteRow(zVotes, j, k0), x);
                                     if (k1 < kHi) {
                                         flipBit(voteRow(zVotes, j, k1 + 1), x);
                                     }
                                 });
            }
        }
        const std::int64_t width = iHi - iLo + 1;
        for (std::int64_t k = kLo; k <= kHi; ++k) {
            const std::vector<YRun>& runs = yRuns[static_cast<std::size_t>(k - kLo)];
            std::size_t at = 0;
            for (std::int64_t i = iLo; i <= iHi; ++i) {
                const std::int64_t x = i - pointLo[0];
                const std::size_t end =
                    yRunEnd[static_cast<std::size_t>((i - iLo) + width * (k - kLo))];
                for (; at < end; ++at) {
                    const std::int64_t j0 = std::max<std::int64_t>(runs[at].first, jBegin);
                    const std::int64_t j1 = std::min<std::int64_t>(runs[at].last, jEnd - 1);
                    if (j0 > j1) {
                        continue;
                    }
                    flipBit(voteRow(yVotes, j0, k), x);
                    if (j1 < jEnd - 1) {
                        flipBit(voteRow(yVotes, j1 + 1, k), x);
                    }
                }
            }
        }
        // The running XORs: along k for the Z votes, along j for the Y votes.
        const std::size_t rowStride = words * static_cast<std::size_t>(rowsJ);
        for (std::size_t at = rowStride; at < votesSize; ++at) {
            zVotes[at] ^= zVotes[at - rowStride];
        }
        for (std::int64_t k = kLo; k <= kHi; ++k) {
            for (std::int64_t j = jBegin + 1; j < jEnd; ++j) {
                std::uint64_t* y = voteRow(yVotes, j, k);
                const std::uint64_t* before = y - words;
                for (std::size_t w = 0; w < words; ++w) {
                    y[w] ^= before[w];
                }
            }
        }
        std::vector<std::uint64_t> xVotes(words);
        for (std::int64_t k = kLo; k <= kHi; ++k) {
            const std::size_t ku = static_cast<std::size_t>(k - 1);
            for (std::int64_t j = jBegin; j < jEnd; ++j) {
                std::fill(xVotes.begin(), xVotes.end(), 0);
                forEachInsideRun(gx.dexels[static_cast<std::size_t>(j - 1) + ku * gx.count1],
                                 origin.x, iLo, iHi, [&](std::int64_t i0, std::int64_t i1) {
                                     setBitRange(xVotes.data(), i0 - pointLo[0], i1 - pointLo[0]);
                                 });
                const std::uint64_t* y = voteRow(yVotes, j, k);
                const std::uint64_t* z = voteRow(zVotes, j, k);
                std::uint64_t* bitsRow = &bits[static_cast<std::size_t>(
                    rowWords * ((j - pointLo[1]) + (pointHi[1] - pointLo[1]) * (k - pointLo[2])))];
                for (std::size_t w = 0; w < words; ++w) {
                    bitsRow[w] = (xVotes[w] & y[w]) | (xVotes[w] & z[w]) | (y[w] & z[w]);
                }
            }
        }
    }

    // Bits a..b of a row.
    static void setBitRange(std::uint64_t* bitsRow, std::int64_t a, std::int64_t b)
    {
        const std::int64_t wa = a / 64;
        const std::int64_t wb = b / 64;
        const std::uint64_t fromA = ~std::uint64_t{0} << (a % 64);
        const std::uint64_t toB = ~std::uint64_t{0} >> (63 - b % 64);
        if (wa == wb) {
            bitsRow[wa] |= fromA & toB;
            return;
        }
        bitsRow[wa] |= fromA;
        for (std::int64_t w = wa + 1; w < wb; ++w) {
            bitsRow[w] = ~std::uint64_t{0};
        }
        bitsRow[wb] |= toB;
    }

    // Calls emit(m0, m1) for the lattice indices m in [mLo, mHi] whose
    // coordinate o + m w lies within 1e-8 of an interval of the dexel, one
    // run an interval. The coordinates only grow with m, so each run is
    // found from an estimate moved by the test itself: the same points as
    // testing each one.
    template <class Emit>
    void forEachInsideRun(const DexelIntervalList& dexel, double o, std::int64_t mLo,
                          std::int64_t mHi, Emit&& emit) const
    {
        const auto at = [&](std::int64_t m) { return o + static_cast<double>(m) * w; };
        const auto inside = [](double t, double lo, double hi) { return !(lo > t) && t <= hi; };
        for (const DexelInterval& interval : dexel) {
            const double lo = interval.begin - 1e-8;
            const double hi = interval.end + 1e-8;
            if (!std::isfinite(lo) || !std::isfinite(hi)) {
                std::int64_t run = -1;
                for (std::int64_t m = mLo; m <= mHi; ++m) {
                    if (inside(at(m), lo, hi)) {
                        run = run < 0 ? m : run;
                    } else if (run >= 0) {
                        emit(run, m - 1);
                        run = -1;
                    }
                }
                if (run >= 0) {
                    emit(run, mHi);
                }
                continue;
            }
            if (hi < at(mLo) || lo > at(mHi)) {
                continue;
            }
            const double low = static_cast<double>(mLo);
            const double high = static_cast<double>(mHi);
            std::int64_t first =
                static_cast<std::int64_t>(std::clamp(std::ceil((lo - o) / w), low, high));
            while (first > mLo && !(lo > at(first - 1))) {
                --first;
            }
            while (first <= mHi && lo > at(first)) {
                ++first;
            }
            std::int64_t last =
                static_cast<std::int64_t>(std::clamp(std::floor((hi - o) / w), low, high));
            while (last < mHi && at(last + 1) <= hi) {
                ++last;
            }
            while (last >= mLo && !(at(last) <= hi)) {
                --last;
            }
            if (first <= last) {
                emit(first, last);
            }
        }
    }

    // Whether a Z dexel has an interval end of the given kind within tol of t.
    bool hasBoundaryNear(std::int64_t x, std::int64_t y, bool top, double t) const
    {
        const DexelGrid& g = m_stock.gridZ;
        if (x < 0 || y < 0 || x >= static_cast<std::int64_t>(g.count1) ||
            y >= static_cast<std::int64_t>(g.count2)) {
            return false;
        }
        for (const DexelInterval& interval :
             g.dexels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * g.count1]) {
            if (std::fabs((top ? interval.end : interval.begin) - t) <= tol) {
                return true;
            }
        }
        return false;
    }

    bool surfaceContinues(std::int64_t x, std::int64_t y, bool top, double t) const
    {
        const auto pair = [&](std::int64_t dx, std::int64_t dy) {
            return hasBoundaryNear(x + dx, y + dy, top, t) &&
                   hasBoundaryNear(x + 2 * dx, y + 2 * dy, top, t);
        };
        return (pair(-1, 0) || pair(1, 0)) && (pair(0, -1) || pair(0, 1));
    }

    // The sixteen rows of sign bits a cell row (j, k) reads its
    // neighbourhoods from: row (j - 1 + dy, k - 1 + dz) at dy + 4 dz, a row
    // of air past the sampled points (the stock's top and bottom lie in the
    // lattice's last and first cells).
    struct RowWindow
    {
        const std::uint64_t* rows[16];
    };
    RowWindow rowWindow(std::int64_t j, std::int64_t k) const
    {
        RowWindow window;
        for (int dz = 0; dz < 4; ++dz) {
            for (int dy = 0; dy < 4; ++dy) {
                const std::int64_t y = j - 1 + dy;
                const std::int64_t z = k - 1 + dz;
                const bool sampled =
                    y >= pointLo[1] && y < pointHi[1] && z >= pointLo[2] && z < pointHi[2];
                window.rows[dy + 4 * dz] = sampled ? row(y, z) : zeroRow.data();
            }
        }
        return window;
    }

    // The signs of a cell's neighbourhood from the rows of its cell row.
    // Four bits a row from x - pointLo[0] = x0 on, 0 for the points outside
    // the row (x0 is at least -1: the first cell's neighbourhood starts one
    // point before the row).
    Neighbourhood neighbourhood(const Index3& cell, const RowWindow& window) const
    {
        Neighbourhood near;
        near.base = {cell[0] - 1, cell[1] - 1, cell[2] - 1};
        const std::int64_t x0 = near.base[0] - pointLo[0];
        const std::int64_t width = pointHi[0] - pointLo[0];
        const std::int64_t from = std::max<std::int64_t>(x0, 0);
        const std::int64_t w = from / 64;
        const int b = static_cast<int>(from % 64);
        const bool spills = b > 60 && w + 1 < rowWords;
        const std::uint32_t inRow =
            x0 + 4 > width ? (1u << std::max<std::int64_t>(width - x0, 0)) - 1u : 0xFu;
        if (!spills && x0 >= 0 && inRow == 0xFu) {
            // Most cells: the four bits within one word of each row.
#pragma GCC unroll 16
            for (int r = 0; r < 16; ++r) {
                near.signs |= (window.rows[r][w] >> b & 0xFu) << (4 * r);
            }
            return near;
        }
        for (int r = 0; r < 16; ++r) {
            const std::uint64_t* bitsRow = window.rows[r];
            std::uint64_t word = bitsRow[w] >> b;
            if (spills) {
                word |= bitsRow[w + 1] << (64 - b);
            }
            // The bits past the row's end are 0 within its last word.
            std::uint32_t four = static_cast<std::uint32_t>(word & 0xFu);
            if (x0 < 0) {
                four = four << 1 & 0xFu;
            }
            near.signs |= std::uint64_t{four & inRow} << (4 * r);
        }
        return near;
    }

    // The normal table's index (GradientNormals) of edge E's crossing from
    // its neighbourhood's signs: each sign's bit is fixed by the edge, so
    // the differences take constant shifts.
    template <int E> static std::size_t gradientIndexOf(std::uint64_t signs, bool aInside)
    {
        constexpr int s = kEdge[E][2];
        constexpr const int* ca = kCorner[kEdge[E][0]];
        // Corner (x, y, z) of the cell is bit 21 + x + 4 y + 16 z.
        constexpr int bitA = 21 + ca[0] + 4 * ca[1] + 16 * ca[2];
        constexpr int step[3] = {1, 4, 16};
        constexpr int bitB = bitA + step[s];
        const auto sign = [signs](int bit) { return static_cast<int>(signs >> bit & 1u); };
        int g[3];
#pragma GCC unroll 3
        for (int axis = 0; axis < 3; ++axis) {
            const int d = step[axis];
            g[axis] = sign(bitA - d) - sign(bitA + d) + sign(bitB - d) - sign(bitB + d);
        }
        return GradientNormals::index(g, s, aInside);
    }

    static std::size_t gradientIndex(int edge, std::uint64_t signs, bool aInside)
    {
        switch (edge) {
        case 0:
            return gradientIndexOf<0>(signs, aInside);
        case 1:
            return gradientIndexOf<1>(signs, aInside);
        case 2:
            return gradientIndexOf<2>(signs, aInside);
        case 3:
            return gradientIndexOf<3>(signs, aInside);
        case 4:
            return gradientIndexOf<4>(signs, aInside);
        case 5:
            return gradientIndexOf<5>(signs, aInside);
        case 6:
            return gradientIndexOf<6>(signs, aInside);
        case 7:
            return gradientIndexOf<7>(signs, aInside);
        case 8:
            return gradientIndexOf<8>(signs, aInside);
        case 9:
            return gradientIndexOf<9>(signs, aInside);
        case 10:
            return gradientIndexOf<10>(signs, aInside);
        default:
            return gradientIndexOf<11>(signs, aInside);
        }
    }

    // The cell's neighbourhood, read from its row window the first time a
    // crossing's gradient needs it: the flat crossings of a floor or top
    // need only the cell's corners.
    class LazyNeighbourhood
    {
    public:
        LazyNeighbourhood(const Lattice& lattice, const Index3& cell, const RowWindow& window)
            : m_lattice(lattice), m_cell(cell), m_window(window)
        {
        }
        const Neighbourhood& get()
        {
            if (!m_made) {
                m_near = m_lattice.neighbourhood(m_cell, m_window);
                m_made = true;
            }
            return m_near;
        }

    private:
        const Lattice& m_lattice;
        const Index3& m_cell;
        const RowWindow& m_window;
        bool m_made = false;
        Neighbourhood m_near;
    };

    // The signs of a cell's eight corners, bit c for corner c, from its
    // row window: the same bits its neighbourhood holds.
    unsigned cornerSigns(const Index3& cell, const RowWindow& window) const
    {
        const std::int64_t x = cell[0] - pointLo[0];
        const std::int64_t w = x / 64;
        const int b = static_cast<int>(x % 64);
        // Two bits of a row, x and x + 1 (within the row: a cell's far
        // corner is a lattice point).
        const auto two = [&](int r) {
            const std::uint64_t* bitsRow = window.rows[r];
            const std::uint64_t spill = b == 63 ? bitsRow[w + 1] << 1 : 0;
            return static_cast<unsigned>(((bitsRow[w] >> b) | spill) & 3u);
        };
        // Rows (dy, dz) = (1, 1), (2, 1), (1, 2), (2, 2) hold corners 0 1,
        // 3 2, 4 5 and 7 6.
        return kCornerOrder[two(5) | two(6) << 2 | two(9) << 4 | two(10) << 6];
    }

    Crossing crossing(const Index3& cell, int edge, unsigned corners,
                      LazyNeighbourhood& lazyNear) const
    {
        const int* ca = kCorner[kEdge[edge][0]];
        const int s = kEdge[edge][2];
        // The edge runs from A one step along s.
        const Index3 A{cell[0] + ca[0], cell[1] + ca[1], cell[2] + ca[2]};
        const bool aInside = (corners >> kEdge[edge][0] & 1u) != 0;
        const glm::dvec3 P = point(A[0], A[1], A[2]);
        const double ta = P[s];
        const double tb = ta + w;
        double t = (ta + tb) / 2.0;
        double unclamped = t;
        bool exact = false;
        if (const auto* dexel = dexelThrough(s, A)) {
            const double probe = aInside ? ta : tb;
            for (const DexelInterval& interval : *dexel) {
                if (interval.begin - 1e-8 <= probe && probe <= interval.end + 1e-8) {
                    unclamped = aInside ? interval.end : interval.begin;
                    t = std::clamp(unclamped, ta, tb);
                    exact = true;
                    break;
                }
            }
        }
        Crossing c;
        c.flat = false;
        c.axis = s;
        c.position = P;
        c.position[s] = t;
        if (s == 2 && exact && !m_stock.cylinderStock && std::fabs(t - unclamped) <= tol &&
            surfaceContinues(A[0] - 1, A[1] - 1, aInside, unclamped)) {
            c.flat = true;
            c.normal = glm::dvec3(0.0);
            c.normal[s] = aInside ? 1.0 : -1.0;
            c.vertical = static_cast<std::int8_t>(aInside ? 1 : -1);
            c.along = static_cast<std::int8_t>(s);
            return c;
        }
        // Central differences of the signs at both ends, each a whole
        // number from -2 to 2. A neighbour past the lattice reads as air like
        // the air layer it would be clamped to.
        const std::uint64_t signs = lazyNear.get().signs;
        const std::size_t normal = gradientIndex(edge, signs, aInside);
        c.normal = m_normals.at(normal);
        c.vertical = m_normals.vertical(normal);
        c.along = m_normals.along(normal);
        return c;
    }

    // `shared`, when given, carries the crossings the cells of one slice
    // share with their neighbours; `window`, the rows around the cell's row.
    bool cellVertex(const Index3& cell, CellVertex& out, SharedCrossings* shared = nullptr,
                    const RowWindow* window = nullptr, const LevelPlaces* places = nullptr) const
    {
        RowWindow ownWindow;
        if (window == nullptr) {
            ownWindow = rowWindow(cell[1], cell[2]);
            window = &ownWindow;
        }
        const unsigned corners = cornerSigns(cell, *window);
        if (corners == 0 || corners == 0xFFu) {
            return false;
        }
        LazyNeighbourhood near(*this, cell, *window);
        // Each crossing is made here or taken from the slot a neighbour made
        // it in, and passed on by pointer.
        Crossing made[12];
        const Crossing* crossings[12];
        int count = 0;
        const std::int64_t column = cell[0] - cellLo[0];
        for (unsigned changing = kChangingEdges[corners]; changing != 0; changing &= changing - 1) {
            const int e = __builtin_ctz(changing);
            Crossing* target = &made[e];
            if (shared != nullptr) {
                SharedCrossings::Slot& slot = shared->slot(e, column);
                target = &slot.crossing;
                if (slot.tag == shared->tag(e)) {
                    crossings[count++] = target;
                    continue;
                }
                slot.tag = shared->tag(e);
            }
            // One call: the crossing is made in line.
            *target = crossing(cell, e, corners, near);
            crossings[count++] = target;
        }
        if (places != nullptr && (corners == 0x0Fu || corners == 0xF0u) &&
            levelVertex(cell, crossings, *places, out)) {
            return true;
        }
        glm::dvec3 mass(0.0);
        for (int c = 0; c < count; ++c) {
            mass += crossings[c]->position;
        }
        mass /= static_cast<double>(count);
        // Pinned height: a flat crossing and every Z crossing at one height.
        bool anyFlat = false;
        bool sameHeight = true;
        double h0 = 0.0;
        bool haveZ = false;
        for (int c = 0; c < count; ++c) {
            if (crossings[c]->axis != 2) {
                continue;
            }
            anyFlat = anyFlat || crossings[c]->flat;
            if (!haveZ) {
                h0 = crossings[c]->position.z;
                haveZ = true;
            } else if (std::fabs(crossings[c]->position.z - h0) > tol) {
                sameHeight = false;
            }
        }
        const bool pinned = anyFlat && sameHeight;
        // A pinned vertex whose crossings all face straight up or down (most
        // of a flat floor or top): with no x or y in any normal, the system
        // below keeps 1e-5 on the first two diagonal entries and zero beside
        // them, so its elimination comes to x = 1e-5 mass.x / 1e-5 (and y
        // alike) whenever those right-hand sides are not zero (a zero's sign
        // could differ). The same values, without the matrix.
        bool level = pinned && 1e-5 * mass.x != 0.0 && 1e-5 * mass.y != 0.0;
        for (int c = 0; c < count && level; ++c) {
            level = crossings[c]->normal.x == 0.0 && crossings[c]->normal.y == 0.0;
        }
        glm::dvec3 x = mass;
        if (level) {
            x.x = 1e-5 * mass.x / 1e-5;
            x.y = 1e-5 * mass.y / 1e-5;
            x.z = h0;
        } else if (pinned || !alignedSolve(crossings, count, mass, x)) {
            x = leastSquares(crossings, count, mass, pinned, h0);
        }
        const glm::dvec3 cellMin = point(cell[0], cell[1], cell[2]);
        for (int a = 0; a < 3; ++a) {
            if (a == 2 && pinned) {
                continue;
            }
            x[a] = std::clamp(x[a], cellMin[a] - 0.05 * w, cellMin[a] + 1.05 * w);
        }
        glm::dvec3 normalSum(0.0);
        for (int c = 0; c < count; ++c) {
            normalSum += crossings[c]->normal;
        }
        const double length2 = glm::dot(normalSum, normalSum);
        out.position = glm::vec3(x);
        out.normal =
            length2 <= 1e-16 ? glm::vec3(0, 0, 1) : glm::vec3(normalSum / std::sqrt(length2));
        out.flat = pinned;
        return true;
    }

    // The places of level cells' vertices (LevelPlaces) over the cell range.
    LevelPlaces levelPlaces() const
    {
        LevelPlaces places;
        for (int a = 0; a < 2; ++a) {
            std::vector<LevelPlaces::Place>& list = a == 0 ? places.x : places.y;
            list.resize(static_cast<std::size_t>(cellHi[a] - cellLo[a]));
            for (std::int64_t c = cellLo[a]; c < cellHi[a]; ++c) {
                Index3 low{0, 0, 0};
                low[static_cast<std::size_t>(a)] = c;
                const double near = point(low[0], low[1], low[2])[a];
                low[static_cast<std::size_t>(a)] = c + 1;
                const double far = point(low[0], low[1], low[2])[a];
                // The Z edges 8, 9, 10, 11 sit at x = i, i + 1, i + 1, i and
                // at y = j, j, j + 1, j + 1.
                const double order[2][4] = {{near, far, far, near}, {near, near, far, far}};
                double mass = 0.0;
                for (const double at : order[a]) {
                    mass += at;
                }
                mass /= 4.0;
                LevelPlaces::Place& place = list[static_cast<std::size_t>(c - cellLo[a])];
                place.level = 1e-5 * mass != 0.0;
                place.at = std::clamp(1e-5 * mass / 1e-5, near - 0.05 * w, near + 1.05 * w);
            }
        }
        return places;
    }

    // The vertex of a cell whose corners split into the bottom four and the
    // top four, from its four Z crossings (edges 8 to 11 in order), when it
    // is level (LevelPlaces); false, with `out` untouched, otherwise. The
    // general path would come to the same bytes: pinned at the first
    // crossing's height, x and y as the places hold, and a normal sum of
    // (+0, +0, +-4) that normalises to (0, 0, +-1) exactly.
    bool levelVertex(const Index3& cell, const Crossing* const* crossings,
                     const LevelPlaces& places, CellVertex& out) const
    {
        const LevelPlaces::Place& px = places.x[static_cast<std::size_t>(cell[0] - cellLo[0])];
        const LevelPlaces::Place& py = places.y[static_cast<std::size_t>(cell[1] - cellLo[1])];
        const double h0 = crossings[0]->position.z;
        const std::int8_t up = crossings[0]->vertical;
        if (!px.level || !py.level || up == 0) {
            return false;
        }
        bool anyFlat = false;
        for (int c = 0; c < 4; ++c) {
            const Crossing& crossing = *crossings[c];
            if (crossing.vertical != up || std::fabs(crossing.position.z - h0) > tol) {
                return false;
            }
            anyFlat = anyFlat || crossing.flat;
        }
        if (!anyFlat) {
            return false;
        }
        out.position = glm::vec3(glm::dvec3(px.at, py.at, h0));
        out.normal = glm::vec3(0.0f, 0.0f, up > 0 ? 1.0f : -1.0f);
        out.flat = true;
        return true;
    }

    // The point nearest the crossings' planes in the least-squares sense,
    // drawn a little (1e-5) to their mass centre; a pinned vertex keeps the
    // height h0. The mass centre (at h0 if pinned) where the system is
    // singular.
    static glm::dvec3 leastSquares(const Crossing* const* crossings, int count,
                                   const glm::dvec3& mass, bool pinned, double h0)
    {
        double M[3][3] = {{1e-5, 0, 0}, {0, 1e-5, 0}, {0, 0, 1e-5}};
        double rhs[3] = {1e-5 * mass.x, 1e-5 * mass.y, 1e-5 * mass.z};
        // M is symmetric: each entry below the diagonal adds the same
        // products as its mirror, so it is copied from it.
        for (int c = 0; c < count; ++c) {
            const glm::dvec3& nrm = crossings[c]->normal;
            const double d = glm::dot(nrm, crossings[c]->position);
#pragma GCC unroll 3
            for (int r = 0; r < 3; ++r) {
#pragma GCC unroll 3
                for (int q = r; q < 3; ++q) {
                    M[r][q] += nrm[r] * nrm[q];
                }
                rhs[r] += nrm[r] * d;
            }
        }
        M[1][0] = M[0][1];
        M[2][0] = M[0][2];
        M[2][1] = M[1][2];
        if (pinned) {
            for (int r = 0; r < 2; ++r) {
                rhs[r] -= M[r][2] * h0;
                M[r][2] = 0.0;
            }
            M[2][0] = 0.0;
            M[2][1] = 0.0;
            M[2][2] = 1.0;
            rhs[2] = h0;
        }
        glm::dvec3 x = mass;
        if (diagonal(M)) {
            solveDiagonal(M, rhs, x);
        } else if (!solve3(M, rhs, x)) {
            x = mass;
        }
        if (pinned) {
            x.z = h0;
        }
        return x;
    }

    // leastSquares for a vertex that is not pinned and whose crossings'
    // normals each lie along an axis (Crossing::along): false, with `x`
    // untouched, for any other. Each normal adds its one square to M's
    // diagonal and nothing beside it (leastSquares adds zeros there, which
    // change no entry), and its plane's offset is its one product, where
    // that is not zero. The system is diagonal, and where no right-hand
    // side is zero, solveDiagonal's updates (each less a zero) change none
    // of them: each coordinate is its right-hand side over its pivot.
    static bool alignedSolve(const Crossing* const* crossings, int count, const glm::dvec3& mass,
                             glm::dvec3& x)
    {
        double pivot[3] = {1e-5, 1e-5, 1e-5};
        double rhs[3] = {1e-5 * mass.x, 1e-5 * mass.y, 1e-5 * mass.z};
        // Adding a zero to a -0 would make it +0.
        if (rhs[0] == 0.0 || rhs[1] == 0.0 || rhs[2] == 0.0) {
            return false;
        }
        for (int c = 0; c < count; ++c) {
            const int a = crossings[c]->along;
            if (a < 0) {
                return false;
            }
            const double n = crossings[c]->normal[a];
            const double d = n * crossings[c]->position[a];
            if (d == 0.0) {
                return false;
            }
            pivot[a] += n * n;
            rhs[a] += n * d;
        }
        if (rhs[0] == 0.0 || rhs[1] == 0.0 || rhs[2] == 0.0) {
            return false;
        }
        x = glm::dvec3(rhs[0] / pivot[0], rhs[1] / pivot[1], rhs[2] / pivot[2]);
        return true;
    }

    // Whether every entry off M's diagonal is +0 (bit for bit) and every
    // pivot passes solve3's test: nine in ten systems of a wall's cells.
    static bool diagonal(const double M[3][3])
    {
        std::uint64_t off[3];
        std::memcpy(&off[0], &M[0][1], sizeof(double));
        std::memcpy(&off[1], &M[0][2], sizeof(double));
        std::memcpy(&off[2], &M[1][2], sizeof(double));
        return (off[0] | off[1] | off[2]) == 0 && M[0][0] >= 1e-12 && M[1][1] >= 1e-12 &&
               M[2][2] >= 1e-12;
    }

    // solve3 on a diagonal M, step for step: each factor is +0 / pivot =
    // +0, no row swaps, and subtracting +0 * +0 leaves every entry of M as
    // it was. What remains are the right-hand side's updates, each less +0
    // times a finite or infinite value: kept as they stand, since they can
    // turn a -0 into +0 (or a NaN out of an infinity), and the three
    // divisions.
    static void solveDiagonal(const double M[3][3], const double rhs[3], glm::dvec3& x)
    {
        const double zero = 0.0;
        const double b1 = rhs[1] - zero * rhs[0];
        const double b2 = (rhs[2] - zero * rhs[0]) - zero * b1;
        x[2] = b2 / M[2][2];
        x[1] = (b1 - zero * x[2]) / M[1][1];
        x[0] = ((rhs[0] - zero * x[1]) - zero * x[2]) / M[0][0];
    }

    // Gaussian elimination with partial pivoting; false on a pivot below
    // 1e-12. The entries below a pivot are never read again, so they are
    // neither worked out nor swapped.
    static bool solve3(double M[3][3], double rhs[3], glm::dvec3& x)
    {
        double a[3][4];
        for (int r = 0; r < 3; ++r) {
            for (int q = 0; q < 3; ++q) {
                a[r][q] = M[r][q];
            }
            a[r][3] = rhs[r];
        }
#pragma GCC unroll 3
        for (int col = 0; col < 3; ++col) {
            int best = col;
            for (int r = col + 1; r < 3; ++r) {
                if (std::fabs(a[r][col]) > std::fabs(a[best][col])) {
                    best = r;
                }
            }
            if (std::fabs(a[best][col]) < 1e-12) {
                return false;
            }
            if (best != col) {
                for (int q = col; q < 4; ++q) {
                    std::swap(a[best][q], a[col][q]);
                }
            }
#pragma GCC unroll 2
            for (int r = col + 1; r < 3; ++r) {
                const double f = a[r][col] / a[col][col];
#pragma GCC unroll 3
                for (int q = col + 1; q < 4; ++q) {
                    a[r][q] -= f * a[col][q];
                }
            }
        }
#pragma GCC unroll 3
        for (int r = 2; r >= 0; --r) {
            double v = a[r][3];
            for (int q = r + 1; q < 3; ++q) {
                v -= a[r][q] * x[q];
            }
            x[r] = v / a[r][r];
        }
        return true;
    }

    std::int64_t n[3];
    double w = 0.0;
    glm::dvec3 origin{0.0};
    double tol = 0.0;
    std::int64_t cellLo[3];
    std::int64_t cellHi[3];
    std::int64_t pointLo[3];
    std::int64_t pointHi[3];
    std::int64_t rowWords = 0;
    std::vector<std::uint64_t> bits;
    std::vector<std::uint64_t> zeroRow; // a row of air
    // The Y dexels' joined runs of inside points (gatherYRuns), by k less
    // the first sampled k; yRunEnd holds, for each (i, k) in i order within
    // k, the end of its runs in that list. A slice of k holds fewer than
    // 2^25 dexel centres (the stock's dexel limit), so 32 bits hold both.
    struct YRun
    {
        std::int32_t first;
        std::int32_t last;
    };
    std::vector<std::vector<YRun>> yRuns;
    std::vector<std::uint32_t> yRunEnd;

private:
    const TriDexelStock& m_stock;
    const GradientNormals& m_normals = GradientNormals::table();
};

// Calls visit(w, mixed, upright) for each word of the cell row (j, k):
// bit b of `mixed` for the cell i = pointLo[0] + 64 w + b of the lattice's
// cell range whose eight corners do not all agree, of `upright` for such a
// cell with a Z edge whose ends differ (only these can hold a flat
// vertex), in increasing w.
template <class Visit>
[[gnu::always_inline]] inline void forEachMixedWord(const Lattice& lattice, std::int64_t j,
                                                    std::int64_t k, Visit&& visit)
{
    const std::uint64_t* rows[4] = {lattice.row(j, k), lattice.row(j + 1, k), lattice.row(j, k + 1),
                                    lattice.row(j + 1, k + 1)};
    const std::int64_t xLo = lattice.cellLo[0] - lattice.pointLo[0];
    const std::int64_t xHi = lattice.cellHi[0] - lattice.pointLo[0];
    for (std::int64_t w = xLo / 64; w * 64 < xHi; ++w) {
        std::uint64_t all = ~std::uint64_t{0};
        std::uint64_t any = 0;
        std::uint64_t next[4];
        for (int r = 0; r < 4; ++r) {
            const std::uint64_t here = rows[r][w];
            next[r] = lattice.nextWord(rows[r], w);
            all &= here & next[r];
            any |= here | next[r];
        }
        std::uint64_t inRange = ~std::uint64_t{0};
        if (w * 64 < xLo) {
            inRange &= ~std::uint64_t{0} << (xLo - w * 64);
        }
        if (xHi - w * 64 < 64) {
            inRange &= ~(~std::uint64_t{0} << (xHi - w * 64));
        }
        const std::uint64_t mixed = any & ~all & inRange;
        const std::uint64_t upright = (rows[0][w] ^ rows[2][w]) | (rows[1][w] ^ rows[3][w]) |
                                      (next[0] ^ next[2]) | (next[1] ^ next[3]);
        visit(w, mixed, upright & mixed);
    }
}

// Calls visit(i) for each cell (i, j, k) of the lattice's cell range whose
// eight corners do not all agree, in increasing i, 64 cells at a time.
template <class Visit>
void forEachMixedCell(const Lattice& lattice, std::int64_t j, std::int64_t k, Visit&& visit)
{
    forEachMixedWord(lattice, j, k, [&](std::int64_t w, std::uint64_t mixed, std::uint64_t) {
        while (mixed != 0) {
            const std::int64_t x = w * 64 + __builtin_ctzll(mixed);
            mixed &= mixed - 1;
            visit(lattice.pointLo[0] + x);
        }
    });
}

// Calls visit(i, sign at the lower end) for each lattice edge from (i, j, k)
// one step along `axis` whose two ends differ, both ends within the sampled
// points, in increasing i.
template <class Visit>
void forEachSignChange(const Lattice& lattice, int axis, std::int64_t j, std::int64_t k,
                       Visit&& visit)
{
    if ((axis == 1 && j + 1 >= lattice.pointHi[1]) || (axis == 2 && k + 1 >= lattice.pointHi[2])) {
        return;
    }
    const std::uint64_t* low = lattice.row(j, k);
    const std::uint64_t* high = axis == 1   ? lattice.row(j + 1, k)
                                : axis == 2 ? lattice.row(j, k + 1)
                                            : low;
    const std::int64_t points = lattice.pointHi[0] - lattice.pointLo[0];
    const std::int64_t edges = axis == 0 ? points - 1 : points;
    for (std::int64_t w = 0; w * 64 < edges; ++w) {
        const std::uint64_t other = axis == 0 ? lattice.nextWord(low, w) : high[w];
        std::uint64_t change = low[w] ^ other;
        while (change != 0) {
            const int b = __builtin_ctzll(change);
            change &= change - 1;
            const std::int64_t x = w * 64 + b;
            if (x < edges) {
                visit(lattice.pointLo[0] + x, static_cast<int>((low[w] >> b) & 1u));
            }
        }
    }
}

// The set bits of a word. The program is built for every x86-64, where
// the builtin is a library call, so it is worked out inline, or taken from
// the popcnt instruction in the passes built twice for the processors that
// have it (HardwareCount).
template <bool HardwareCount>
[[gnu::always_inline]] inline std::uint64_t bitCount(std::uint64_t word)
{
    if constexpr (HardwareCount) {
        return static_cast<std::uint64_t>(__builtin_popcountll(word));
    }
    word -= (word >> 1) & 0x5555555555555555ull;
    word = (word & 0x3333333333333333ull) + ((word >> 2) & 0x3333333333333333ull);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (word * 0x0101010101010101ull) >> 56;
}

// The number of edges forEachSignChange visits over a whole slice of edges:
// a bound on the slice's quads (for the whole stock, every one of them
// makes a quad: the air layer around the dexel centres keeps each changing
// edge's four cells within the lattice, and a cell whose corners differ has
// a vertex).
template <bool HardwareCount>
[[gnu::always_inline]] inline std::uint64_t countSignChangesWith(const Lattice& lattice, int axis,
                                                                 std::int64_t k)
{
    if (axis == 2 && k + 1 >= lattice.pointHi[2]) {
        return 0;
    }
    const std::int64_t points = lattice.pointHi[0] - lattice.pointLo[0];
    const std::int64_t edges = axis == 0 ? points - 1 : points;
    if (edges <= 0) {
        return 0;
    }
    const std::int64_t lastWord = (edges - 1) / 64;
    const std::uint64_t lastMask = ~std::uint64_t{0} >> (63 - (edges - 1) % 64);
    const std::int64_t jEnd = axis == 1 ? lattice.pointHi[1] - 1 : lattice.pointHi[1];
    std::uint64_t count = 0;
    for (std::int64_t j = lattice.pointLo[1]; j < jEnd; ++j) {
        const std::uint64_t* low = lattice.row(j, k);
        const std::uint64_t* high = axis == 1   ? lattice.row(j + 1, k)
                                    : axis == 2 ? lattice.row(j, k + 1)
                                                : low;
        for (std::int64_t w = 0; w <= lastWord; ++w) {
            const std::uint64_t other = axis == 0 ? lattice.nextWord(low, w) : high[w];
            const std::uint64_t change = (low[w] ^ other) & (w == lastWord ? lastMask : ~0ull);
            count += bitCount<HardwareCount>(change);
        }
    }
    return count;
}

// Whether the processor has the popcnt instruction (the counting passes'
// twins built for it).
bool hasPopcount()
{
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("popcnt") != 0;
    return has;
#else
    return false;
#endif
}

#if defined(__x86_64__)
__attribute__((target("popcnt"))) std::uint64_t countSignChangesPopcount(const Lattice& lattice,
                                                                         int axis, std::int64_t k)
{
    return countSignChangesWith<true>(lattice, axis, k);
}
#endif

std::uint64_t countSignChanges(const Lattice& lattice, int axis, std::int64_t k)
{
#if defined(__x86_64__)
    if (hasPopcount()) {
        return countSignChangesPopcount(lattice, axis, k);
    }
#endif
    return countSignChangesWith<false>(lattice, axis, k);
}

// One mesh being built, stage by stage: the lattice's signs, the size
// check, the cell vertices by slice, their places in cell order, the quads,
// the smooth normals and the copies of flat vertices, and for a brick the
// part it owns. Every parallel stage merges in index order, so any team
// gives the same mesh.
class DualContourBuild
{
public:
    DualContourBuild(const TriDexelStock& stock, const BrickRange* brick, std::uint64_t limit)
        : lattice(stock, brick), brick(brick), vertexLimit(limit)
    {
        // Bricks run in parallel with each other, each on one thread.
        const std::uint64_t points = lattice.bits.size() * 64;
        team = brick != nullptr ? 1
                                : static_cast<int>(std::clamp<std::uint64_t>(
                                      points / kPointsPerThread, 1,
                                      static_cast<std::uint64_t>(omp_get_max_threads())));
        parallel = team > 1;
        zLo = lattice.cellLo[2];
        zHi = lattice.cellHi[2];
        sliceCount = static_cast<std::size_t>(std::max<std::int64_t>(zHi - zLo, 0));
    }

    SurfaceMesh run()
    {
        sampleLattice();
        countMixedCells();
        checkSize();
        makeCellVertices();
        makeQuads();
        shadeTriangles();
        return brick ? ownedPart() : std::move(mesh);
    }

private:
    void sampleLattice();
    void countMixedCells();
    void checkSize() const;
    void makeCellVertices();
    void settleVertices(const std::vector<std::size_t>& sliceStart,
                        const std::vector<std::size_t>& made);
    class RowCursor;
    std::size_t sliceQuads(int axis, std::int64_t k, std::uint32_t* out,
                           std::vector<std::size_t>* ownedQuads, std::size_t firstIndex) const;
    void makeQuads();
    glm::dvec3 crossOf(std::size_t t) const;
    bool levelCorners(const std::uint32_t* tri) const;
    void shadeTriangles();
    void shadeInOnePass();
    void classifyFlatTriangles();
    void smoothNormals();
    void copyFlatVertices();
    void copyFlatCorners(std::uint32_t* tri, bool up, std::vector<std::int32_t>& copies);
    void normaliseSums(const std::vector<glm::dvec3>& accumulated);
    SurfaceMesh ownedPart() const;

    Lattice lattice;
    const BrickRange* brick;
    std::uint64_t vertexLimit;
    int team = 1;
    bool parallel = false;
    std::int64_t zLo = 0, zHi = 0;
    std::size_t sliceCount = 0;

    std::vector<std::uint64_t> mixedCells;   // per slice, a bound on its vertices
    std::vector<std::uint64_t> uprightCells; // per slice, a bound on its flat vertices
    SurfaceMesh mesh;
    std::vector<std::uint8_t> flat;      // per vertex
    std::vector<std::uint32_t> rowStart; // per cell row, its first vertex
    std::vector<std::size_t> sliceFirst; // per slice of cells, its first vertex (and the end)
    std::vector<std::size_t> listFirst;  // per list of quads, its first triangle (one thread)
    std::vector<std::int32_t> cellX;     // per vertex, its cell within the row (then its up copy)
    std::vector<std::size_t> owned;      // a brick's quads, by first index
    std::vector<std::int8_t> kind;       // per triangle: +1 up, -1 down, 0 not flat
};

void DualContourBuild::sampleLattice()
{
    const std::int64_t jLo = lattice.pointLo[1];
    const std::int64_t jHi = lattice.pointHi[1];
    // Blocks of rows of j, a brick's rows in one. An X or Z dexel lies in
    // one block; the Y dexels, across every block, are read once before, but
    // each block walks all of their runs again, so blocks are as tall as
    // four a thread allow, up to 64 rows (their votes stay in cache).
    const std::int64_t blockRows = brick != nullptr
                                       ? std::max<std::int64_t>(jHi - jLo, 1)
                                       : std::clamp<std::int64_t>((jHi - jLo) / (4 * team), 16, 64);
    const std::int64_t sampleBlocks = (jHi - jLo + blockRows - 1) / blockRows;
    lattice.gatherYRuns(team, parallel);
#pragma omp parallel for schedule(dynamic, 1) num_threads(team) if (parallel)
    for (std::int64_t b = 0; b < sampleBlocks; ++b) {
        lattice.sampleRows(jLo + blockRows * b, std::min(jLo + blockRows * (b + 1), jHi));
    }
}

// The mixed cells of slice k, and those with a changing Z edge.
template <bool HardwareCount>
[[gnu::always_inline]] inline void countSliceCells(const Lattice& lattice, std::int64_t k,
                                                   std::uint64_t& mixedCount,
                                                   std::uint64_t& uprightCount)
{
    std::uint64_t mixedCells = 0;
    std::uint64_t uprightCells = 0;
    for (std::int64_t j = lattice.cellLo[1]; j < lattice.cellHi[1]; ++j) {
        forEachMixedWord(
            lattice, j, k,
            [&](std::int64_t, std::uint64_t mixed, std::uint64_t upright)
                __attribute__((always_inline)) {
                    mixedCells += bitCount<HardwareCount>(mixed);
                    uprightCells += bitCount<HardwareCount>(upright);
                });
    }
    mixedCount = mixedCells;
    uprightCount = uprightCells;
}

#if defined(__x86_64__)
__attribute__((target("popcnt"))) void countSliceCellsPopcount(const Lattice& lattice,
                                                               std::int64_t k,
                                                               std::uint64_t& mixedCount,
                                                               std::uint64_t& uprightCount)
{
    countSliceCells<true>(lattice, k, mixedCount, uprightCount);
}
#endif

void DualContourBuild::countMixedCells()
{
    // The mixed cells of each slice bound its vertices from above, those
    // with a changing Z edge its flat vertices.
    mixedCells.assign(sliceCount, 0);
    uprightCells.assign(sliceCount, 0);
    const bool hardware = hasPopcount();
#pragma omp parallel for schedule(static) num_threads(team) if (parallel)
    for (std::int64_t k = zLo; k < zHi; ++k) {
        const std::size_t slice = static_cast<std::size_t>(k - zLo);
#if defined(__x86_64__)
        if (hardware) {
            countSliceCellsPopcount(lattice, k, mixedCells[slice], uprightCells[slice]);
            continue;
        }
#endif
        countSliceCells<false>(lattice, k, mixedCells[slice], uprightCells[slice]);
    }
}

void DualContourBuild::checkSize() const
{
    // Before any vertex is made; only a bound past the limit pays for an
    // exact count.
    std::uint64_t bound = 0;
    for (const std::uint64_t count : mixedCells) {
        bound += count;
    }
    if (bound <= vertexLimit) {
        return;
    }
    std::uint64_t exact = 0;
#pragma omp parallel for schedule(dynamic, 1) reduction(+ : exact) num_threads(team) if (parallel)
    for (std::int64_t k = zLo; k < zHi; ++k) {
        for (std::int64_t j = lattice.cellLo[1]; j < lattice.cellHi[1]; ++j) {
            forEachMixedCell(lattice, j, k, [&](std::int64_t i) {
                CellVertex vertex;
                exact += lattice.cellVertex({i, j, k}, vertex) ? 1 : 0;
            });
        }
    }
    if (exact > vertexLimit) {
        tooLarge();
    }
}

void DualContourBuild::makeCellVertices()
{
    // A cell whose corners differ has a vertex, so each slice's vertices
    // go straight to their place in cell order, after the mixed cells of
    // the slices below.
    std::vector<std::size_t> sliceStart(sliceCount + 1, 0);
    std::uint64_t flatBound = 0;
    for (std::size_t k = 0; k < sliceCount; ++k) {
        sliceStart[k + 1] = sliceStart[k] + static_cast<std::size_t>(mixedCells[k]);
        flatBound += uprightCells[k];
    }
    const std::size_t bound = sliceStart[sliceCount];
    // Room for the flat copies too (at most two per flat vertex), so the
    // list never moves.
    mesh.vertices.reserve(
        static_cast<std::size_t>(std::min<std::uint64_t>(bound + 2 * flatBound, vertexLimit + 1)));
    mesh.vertices.resize(bound);
    flat.resize(bound);
    // A cell row's vertices are one run of the list: rowStart finds the
    // run, cellX the cell within it.
    cellX.resize(bound);
    const std::int64_t rowsPerSlice = lattice.cellHi[1] - lattice.cellLo[1];
    rowStart.assign(static_cast<std::size_t>(rowsPerSlice * (zHi - zLo) + 1), 0);
    std::vector<std::size_t> made(sliceCount, 0);
    const LevelPlaces places = lattice.levelPlaces();
    const std::int64_t rowTags = rowsPerSlice + 2;
#pragma omp parallel num_threads(team) if (parallel)
    {
        SharedCrossings shared(lattice.cellHi[0] - lattice.cellLo[0]);
#pragma omp for schedule(dynamic, 1)
        for (std::int64_t k = zLo; k < zHi; ++k) {
            const std::size_t slice = static_cast<std::size_t>(k - zLo);
            std::size_t at = sliceStart[slice];
            for (std::int64_t j = lattice.cellLo[1]; j < lattice.cellHi[1]; ++j) {
                const std::int64_t row = (j - lattice.cellLo[1]) + rowsPerSlice * (k - zLo);
                const std::int64_t tag = (j - lattice.cellLo[1]) + rowTags * (k - zLo);
                shared.startRow(j, tag, tag + 1);
                const Lattice::RowWindow window = lattice.rowWindow(j, k);
                const std::size_t rowBegin = at;
                forEachMixedCell(lattice, j, k, [&](std::int64_t i) {
                    CellVertex vertex;
                    if (lattice.cellVertex({i, j, k}, vertex, &shared, &window, &places)) {
                        SurfaceVertex& placed = mesh.vertices[at];
                        placed.position = vertex.position;
                        placed.normal = vertex.normal;
                        flat[at] = vertex.flat ? 1 : 0;
                        cellX[at] = static_cast<std::int32_t>(i - lattice.cellLo[0]);
                        ++at;
                    }
                });
                rowStart[static_cast<std::size_t>(row + 1)] =
                    static_cast<std::uint32_t>(at - rowBegin);
            }
            made[slice] = at - sliceStart[slice];
        }
    }
    settleVertices(sliceStart, made);
}

void DualContourBuild::settleVertices(const std::vector<std::size_t>& sliceStart,
                                      const std::vector<std::size_t>& made)
{
    // A slice that made fewer vertices than its bound moves the slices
    // above it down; the rows' counts become their first vertices.
    std::size_t end = 0;
    sliceFirst.assign(sliceCount + 1, 0);
    for (std::size_t k = 0; k < sliceCount; ++k) {
        sliceFirst[k] = end;
        if (end != sliceStart[k]) {
            const std::size_t from = sliceStart[k];
            std::copy_n(mesh.vertices.data() + from, made[k], mesh.vertices.data() + end);
            std::copy_n(flat.data() + from, made[k], flat.data() + end);
            std::copy_n(cellX.data() + from, made[k], cellX.data() + end);
        }
        end += made[k];
    }
    sliceFirst[sliceCount] = end;
    mesh.vertices.resize(end);
    flat.resize(end);
    cellX.resize(end);
    for (std::size_t r = 1; r < rowStart.size(); ++r) {
        rowStart[r] += rowStart[r - 1];
    }
}

// The vertices of one cell row (j, k), asked for cells in increasing i:
// the run of the row's vertices is walked once, not searched per cell.
class DualContourBuild::RowCursor
{
public:
    RowCursor(const DualContourBuild& build, std::int64_t j, std::int64_t k)
        : m_cellX(build.cellX), m_lo(build.lattice.cellLo[0]), m_hi(build.lattice.cellHi[0])
    {
        const Lattice& lattice = build.lattice;
        if (j < lattice.cellLo[1] || j >= lattice.cellHi[1] || k < lattice.cellLo[2] ||
            k >= lattice.cellHi[2] || m_lo >= m_hi) {
            return;
        }
        const std::size_t r = static_cast<std::size_t>((j - lattice.cellLo[1]) +
                                                       (lattice.cellHi[1] - lattice.cellLo[1]) *
                                                           (k - lattice.cellLo[2]));
        m_at = build.rowStart[r];
        m_end = build.rowStart[r + 1];
    }

    // The vertex of cell (i, j, k), or -1 when the cell has none; i never
    // less than the last call's.
    std::int64_t vertexAt(std::int64_t i)
    {
        if (i < m_lo || i >= m_hi) {
            return -1;
        }
        const std::int32_t x = static_cast<std::int32_t>(i - m_lo);
        while (m_at < m_end && m_cellX[m_at] < x) {
            ++m_at;
        }
        return m_at < m_end && m_cellX[m_at] == x ? static_cast<std::int64_t>(m_at) : -1;
    }

private:
    const std::vector<std::int32_t>& m_cellX;
    std::int64_t m_lo;
    std::int64_t m_hi;
    std::size_t m_at = 0;
    std::size_t m_end = 0;
};

// The quads of one slice of edges written to `out` (room for its sign
// changes), the number of indices written returned; a brick also notes the
// quads it owns, by their first index in the mesh's list when `out` lands
// at `firstIndex`.
std::size_t DualContourBuild::sliceQuads(int axis, std::int64_t k, std::uint32_t* out,
                                         std::vector<std::size_t>* ownedQuads,
                                         std::size_t firstIndex) const
{
    std::size_t used = 0;
    for (std::int64_t j = lattice.pointLo[1]; j < lattice.pointHi[1]; ++j) {
        // The four cell rows around this row of edges; an edge's cells are
        // asked for in increasing i, row by row.
        RowCursor lowLow(*this, j - 1, k - 1);
        RowCursor highLow(*this, j, k - 1);
        RowCursor highHigh(*this, j, k);
        RowCursor lowHigh(*this, j - 1, k);
        forEachSignChange(lattice, axis, j, k, [&](std::int64_t i, int sLo) {
            std::int64_t q[4];
            if (axis == 0) {
                if (j < 1 || k < 1) {
                    return;
                }
                q[0] = lowLow.vertexAt(i);   // (i, j - 1, k - 1)
                q[1] = highLow.vertexAt(i);  // (i, j, k - 1)
                q[2] = highHigh.vertexAt(i); // (i, j, k)
                q[3] = lowHigh.vertexAt(i);  // (i, j - 1, k)
            } else if (axis == 1) {
                if (i < 1 || k < 1) {
                    return;
                }
                q[0] = highLow.vertexAt(i - 1);  // (i - 1, j, k - 1)
                q[1] = highHigh.vertexAt(i - 1); // (i - 1, j, k)
                q[2] = highHigh.vertexAt(i);     // (i, j, k)
                q[3] = highLow.vertexAt(i);      // (i, j, k - 1)
            } else {
                if (i < 1 || j < 1) {
                    return;
                }
                q[0] = lowHigh.vertexAt(i - 1);  // (i - 1, j - 1, k)
                q[1] = lowHigh.vertexAt(i);      // (i, j - 1, k)
                q[3] = highHigh.vertexAt(i - 1); // (i - 1, j, k)
                q[2] = highHigh.vertexAt(i);     // (i, j, k)
            }
            if (q[0] < 0 || q[1] < 0 || q[2] < 0 || q[3] < 0) {
                return;
            }
            if (ownedQuads && static_cast<std::uint64_t>(i) >= brick->x0 &&
                static_cast<std::uint64_t>(i) < brick->x1 &&
                static_cast<std::uint64_t>(j) >= brick->y0 &&
                static_cast<std::uint64_t>(j) < brick->y1 &&
                static_cast<std::uint64_t>(k) >= brick->z0 &&
                static_cast<std::uint64_t>(k) < brick->z1) {
                ownedQuads->push_back(firstIndex + used);
            }
            // Turned by the sign at the edge's lower end: (q0, q3, q2), (q0,
            // q2, q1) for air there, (q0, q1, q2), (q0, q2, q3) for inside.
            const std::uint32_t second = static_cast<std::uint32_t>(sLo ? q[1] : q[3]);
            const std::uint32_t last = static_cast<std::uint32_t>(sLo ? q[3] : q[1]);
            std::uint32_t* quad = out + used;
            used += 6;
            quad[0] = static_cast<std::uint32_t>(q[0]);
            quad[1] = second;
            quad[2] = static_cast<std::uint32_t>(q[2]);
            quad[3] = static_cast<std::uint32_t>(q[0]);
            quad[4] = static_cast<std::uint32_t>(q[2]);
            quad[5] = last;
        });
    }
    return used;
}

void DualContourBuild::makeQuads()
{
    // Quads: X edges, then Y, then Z, each in z, y, x order of the lower end.
    // The sign changes of each slice bound its quads, so the list is sized
    // once and each slice written where it lands.
    const std::int64_t kLow = lattice.pointLo[2];
    const std::int64_t slabs = std::max<std::int64_t>(lattice.pointHi[2] - kLow, 0);
    const long lists = static_cast<long>(3 * slabs);
    std::vector<std::size_t> start(static_cast<std::size_t>(lists) + 1, 0);
#pragma omp parallel for schedule(dynamic, 16) num_threads(team) if (parallel)
    for (long s = 0; s < lists; ++s) {
        start[static_cast<std::size_t>(s) + 1] =
            6 * countSignChanges(lattice, static_cast<int>(s / slabs), kLow + s % slabs);
    }
    std::size_t largest = 0;
    for (std::size_t s = 1; s < start.size(); ++s) {
        largest = std::max(largest, start[s]);
        start[s] += start[s - 1];
    }
    if (!parallel) {
        // Each slice in a buffer that stays in cache, appended to the list:
        // the list's room is never filled with zeros first.
        mesh.indices.reserve(start.back());
        std::vector<std::uint32_t> slice(largest);
        listFirst.assign(static_cast<std::size_t>(lists) + 1, 0);
        for (long s = 0; s < lists; ++s) {
            listFirst[static_cast<std::size_t>(s)] = mesh.indices.size() / 3;
            const std::size_t used =
                sliceQuads(static_cast<int>(s / slabs), kLow + s % slabs, slice.data(),
                           brick ? &owned : nullptr, mesh.indices.size());
            mesh.indices.insert(mesh.indices.end(), slice.begin(),
                                slice.begin() + static_cast<std::ptrdiff_t>(used));
        }
        listFirst.back() = mesh.indices.size() / 3;
        return;
    }
    // Slices in parallel, each at its own place in the list. For the whole
    // stock each fills its room; any slice that did not moves down after.
    mesh.indices.resize(start.back());
    std::vector<std::size_t> used(static_cast<std::size_t>(lists));
#pragma omp parallel for schedule(dynamic, 4) num_threads(team) if (parallel)
    for (long s = 0; s < lists; ++s) {
        const std::size_t at = static_cast<std::size_t>(s);
        used[at] = sliceQuads(static_cast<int>(s / slabs), kLow + s % slabs,
                              mesh.indices.data() + start[at], nullptr, 0);
    }
    std::size_t end = 0;
    for (std::size_t s = 0; s < used.size(); ++s) {
        if (end != start[s]) {
            std::copy_n(mesh.indices.begin() + static_cast<std::ptrdiff_t>(start[s]), used[s],
                        mesh.indices.begin() + static_cast<std::ptrdiff_t>(end));
        }
        end += used[s];
    }
    mesh.indices.resize(end);
}

glm::dvec3 DualContourBuild::crossOf(std::size_t t) const
{
    const std::uint32_t* tri = &mesh.indices[3 * t];
    const glm::dvec3 A(mesh.vertices[tri[0]].position);
    const glm::dvec3 B(mesh.vertices[tri[1]].position);
    const glm::dvec3 C(mesh.vertices[tri[2]].position);
    return glm::cross(B - A, C - A);
}

// Whether a triangle's corners are flat vertices at one height: a flat
// floor's or top's when it turns up or down.
bool DualContourBuild::levelCorners(const std::uint32_t* tri) const
{
    const float az = mesh.vertices[tri[0]].position.z;
    return flat[tri[0]] && flat[tri[1]] && flat[tri[2]] &&
           std::fabs(double(mesh.vertices[tri[1]].position.z) - double(az)) <= lattice.tol &&
           std::fabs(double(mesh.vertices[tri[2]].position.z) - double(az)) <= lattice.tol;
}

// +1 for a triangle turned up, -1 down, 0 for one on its edge.
std::int8_t flatTurn(const glm::dvec3& cross)
{
    return std::fabs(cross.z) > 1e-20 ? (cross.z > 0.0 ? 1 : -1) : 0;
}

void DualContourBuild::shadeTriangles()
{
    // Flat floors and tops get their own vertex copies with vertical
    // normals, so their edges stay sharp; every other triangle adds its
    // turn to its corners' smooth normals.
    if (!parallel) {
        shadeInOnePass();
        return;
    }
    classifyFlatTriangles();
    smoothNormals();
    copyFlatVertices();
}

void DualContourBuild::shadeInOnePass()
{
    // On one thread each triangle's turn is worked out once. The cells of
    // slice c share their vertices with the X and Y quads of edge slabs c
    // and c + 1 and the Z quads of slab c alone, so walking X slab m, Y
    // slab m - 1 and Z slab m - 2 at step m adds each vertex's triangles
    // in list order, as smoothNormals does, and leaves slice m - 2 summed:
    // only three slices' sums are held, in a ring, not one a vertex.
    const std::int64_t kLow = lattice.pointLo[2];
    const std::int64_t slabs = static_cast<std::int64_t>(listFirst.size() - 1) / 3;
    std::size_t span = 1;
    for (std::size_t c = 0; c < sliceCount; ++c) {
        span = std::max(span, sliceFirst[std::min(c + 3, sliceCount)] - sliceFirst[c]);
    }
    // The ring is as long as the widest three slices, no longer: its room
    // is fresh memory, each page a fault. At step m vertex v sits
    // v - windowFirst slots past slice m - 2's first, at windowSlot.
    const std::size_t ring = span;
    std::vector<glm::dvec3> sums(ring, glm::dvec3(0.0));
    std::size_t windowFirst = 0;
    std::size_t windowSlot = 0;
    const auto slotOf = [&](std::uint32_t v) {
        const std::size_t slot = v - windowFirst + windowSlot;
        return slot >= ring ? slot - ring : slot;
    };
    // The flat triangles, bit t % 64 of word t / 64, and which of them
    // face up: their copies are made after, in triangle order.
    const std::size_t triangles = mesh.indices.size() / 3;
    std::vector<std::uint64_t> flats((triangles + 63) / 64, 0);
    std::vector<std::uint64_t> ups(flats.size(), 0);
    // A quad's two triangles (a, b, c) and (a, c, d) at once (t even, so
    // both in one word of the flat bits): its four corners are read once,
    // and the sums of a and c take both turns in a row, the first before
    // the second as one triangle at a time would add them.
    const auto shadeQuad = [&](std::size_t t) {
        const std::uint32_t* quad = &mesh.indices[3 * t];
        const std::uint32_t a = quad[0];
        const std::uint32_t b = quad[1];
        const std::uint32_t c = quad[2];
        const std::uint32_t d = quad[5];
        const glm::dvec3 A(mesh.vertices[a].position);
        const glm::dvec3 B(mesh.vertices[b].position);
        const glm::dvec3 C(mesh.vertices[c].position);
        const glm::dvec3 D(mesh.vertices[d].position);
        const glm::dvec3 toC = C - A;
        const glm::dvec3 first = glm::cross(B - A, toC);
        const glm::dvec3 second = glm::cross(toC, D - A);
        bool firstFlat = false;
        bool secondFlat = false;
        if (flat[a] && flat[c] && std::fabs(C.z - A.z) <= lattice.tol) {
            const std::uint64_t bit = std::uint64_t{1} << (t % 64);
            if (flat[b] && std::fabs(B.z - A.z) <= lattice.tol) {
                if (const std::int8_t turn = flatTurn(first); turn != 0) {
                    firstFlat = true;
                    flats[t / 64] |= bit;
                    ups[t / 64] |= turn > 0 ? bit : 0;
                }
            }
            if (flat[d] && std::fabs(D.z - A.z) <= lattice.tol) {
                if (const std::int8_t turn = flatTurn(second); turn != 0) {
                    secondFlat = true;
                    flats[t / 64] |= bit << 1;
                    ups[t / 64] |= turn > 0 ? bit << 1 : 0;
                }
            }
        }
        glm::dvec3& sumA = sums[slotOf(a)];
        glm::dvec3& sumC = sums[slotOf(c)];
        if (!firstFlat) {
            sumA += first;
            sums[slotOf(b)] += first;
            sumC += first;
        }
        if (!secondFlat) {
            sumA += second;
            sumC += second;
            sums[slotOf(d)] += second;
        }
    };
    for (std::int64_t m = kLow; m < kLow + slabs + 2; ++m) {
        const std::int64_t oldest =
            std::clamp<std::int64_t>(m - 2 - zLo, 0, static_cast<std::int64_t>(sliceCount));
        windowFirst = sliceFirst[static_cast<std::size_t>(oldest)];
        windowSlot = windowFirst % ring;
        for (std::int64_t axis = 0; axis < 3; ++axis) {
            const std::int64_t slab = m - axis - kLow;
            if (slab >= 0 && slab < slabs) {
                const std::size_t list = static_cast<std::size_t>(axis * slabs + slab);
                for (std::size_t t = listFirst[list]; t < listFirst[list + 1]; t += 2) {
                    shadeQuad(t);
                }
            }
        }
        const std::int64_t done = m - 2 - zLo;
        if (done < 0 || done >= static_cast<std::int64_t>(sliceCount)) {
            continue;
        }
        const std::size_t slice = static_cast<std::size_t>(done);
        for (std::size_t v = sliceFirst[slice]; v < sliceFirst[slice + 1]; ++v) {
            glm::dvec3& sum = sums[slotOf(static_cast<std::uint32_t>(v))];
            if (glm::dot(sum, sum) > 1e-20) {
                mesh.vertices[v].normal = glm::vec3(glm::normalize(sum));
            }
            sum = glm::dvec3(0.0);
        }
    }
    // The cells' places in their rows are read no more: that room holds the
    // upward copies.
    std::vector<std::int32_t>& upCopy = cellX;
    upCopy.assign(mesh.vertices.size(), -1);
    std::vector<std::int32_t> downCopy(mesh.vertices.size(), -1);
    for (std::size_t w = 0; w < flats.size(); ++w) {
        for (std::uint64_t bits = flats[w]; bits != 0; bits &= bits - 1) {
            const int b = __builtin_ctzll(bits);
            const bool up = (ups[w] >> b & 1u) != 0;
            copyFlatCorners(&mesh.indices[3 * (64 * w + static_cast<std::size_t>(b))], up,
                            up ? upCopy : downCopy);
        }
    }
}

void DualContourBuild::classifyFlatTriangles()
{
    const std::size_t triangles = mesh.indices.size() / 3;
    kind.assign(triangles, 0);
    const long triangleCount = static_cast<long>(triangles);
#pragma omp parallel for schedule(static) num_threads(team) if (parallel)
    for (long tl = 0; tl < triangleCount; ++tl) {
        const std::size_t t = static_cast<std::size_t>(tl);
        // Only a triangle of flat vertices at one height needs its turn.
        if (levelCorners(&mesh.indices[3 * t])) {
            kind[t] = flatTurn(crossOf(t));
        }
    }
}

void DualContourBuild::smoothNormals()
{
    // Smooth normals from the non-flat triangles. Each thread sums the
    // normals of its own run of vertices over every triangle in order, so a
    // vertex adds its triangles in the same order on any number of threads.
    const std::size_t triangles = kind.size();
    std::vector<glm::dvec3> accumulated(mesh.vertices.size(), glm::dvec3(0.0));
    const std::uint32_t vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
#pragma omp parallel num_threads(team) if (parallel)
    {
        const std::uint32_t parts = static_cast<std::uint32_t>(omp_get_num_threads());
        const std::uint32_t part = static_cast<std::uint32_t>(omp_get_thread_num());
        const std::uint32_t first =
            static_cast<std::uint32_t>(std::uint64_t(vertexCount) * part / parts);
        const std::uint32_t last =
            static_cast<std::uint32_t>(std::uint64_t(vertexCount) * (part + 1) / parts);
        for (std::size_t t = 0; t < triangles; ++t) {
            if (kind[t] != 0) {
                continue;
            }
            const std::uint32_t* tri = &mesh.indices[3 * t];
            const bool mine = (tri[0] >= first && tri[0] < last) ||
                              (tri[1] >= first && tri[1] < last) ||
                              (tri[2] >= first && tri[2] < last);
            if (!mine) {
                continue;
            }
            const glm::dvec3 cross = crossOf(t);
            for (int c = 0; c < 3; ++c) {
                if (tri[c] >= first && tri[c] < last) {
                    accumulated[tri[c]] += cross;
                }
            }
        }
    }
    normaliseSums(accumulated);
}

void DualContourBuild::normaliseSums(const std::vector<glm::dvec3>& accumulated)
{
    const long vertices = static_cast<long>(accumulated.size());
#pragma omp parallel for schedule(static) num_threads(team) if (parallel)
    for (long vl = 0; vl < vertices; ++vl) {
        const std::size_t v = static_cast<std::size_t>(vl);
        if (glm::dot(accumulated[v], accumulated[v]) > 1e-20) {
            mesh.vertices[v].normal = glm::vec3(glm::normalize(accumulated[v]));
        }
    }
}

void DualContourBuild::copyFlatVertices()
{
    // The copy of each vertex on an upward and on a downward flat, numbered
    // after the shared vertices in the order the triangles first use them,
    // each made and its corners renumbered as it is met.
    const std::size_t triangles = kind.size();
    const std::size_t shared = mesh.vertices.size();
    std::vector<std::int32_t>& upCopy = cellX;
    upCopy.assign(shared, -1);
    std::vector<std::int32_t> downCopy(shared, -1);
    for (std::size_t t = 0; t < triangles; ++t) {
        if (kind[t] != 0) {
            copyFlatCorners(&mesh.indices[3 * t], kind[t] > 0, kind[t] > 0 ? upCopy : downCopy);
        }
    }
}

// A flat triangle's corners renumbered to their copies on its flat, each
// copy made the first time a triangle meets it.
void DualContourBuild::copyFlatCorners(std::uint32_t* tri, bool up,
                                       std::vector<std::int32_t>& copies)
{
    for (int c = 0; c < 3; ++c) {
        std::int32_t& copy = copies[tri[c]];
        if (copy < 0) {
            if (mesh.vertices.size() > vertexLimit) {
                tooLarge();
            }
            copy = static_cast<std::int32_t>(mesh.vertices.size());
            // Made in place: a vertex built aside and copied in was read
            // back whole before its parts' writes had landed.
            const glm::vec3 position = mesh.vertices[tri[c]].position;
            SurfaceVertex& made = mesh.vertices.emplace_back();
            made.position = position;
            made.normal = glm::vec3(0.0f, 0.0f, up ? 1.0f : -1.0f);
        }
        tri[c] = static_cast<std::uint32_t>(copy);
    }
}

SurfaceMesh DualContourBuild::ownedPart() const
{
    // A brick keeps only the quads it owns, with the vertices they use.
    SurfaceMesh part;
    std::unordered_map<std::uint32_t, std::uint32_t> renumbered;
    for (const std::size_t first : owned) {
        for (std::size_t c = 0; c < 6; ++c) {
            const std::uint32_t index = mesh.indices[first + c];
            auto found = renumbered.find(index);
            if (found == renumbered.end()) {
                found = renumbered.emplace(index, static_cast<std::uint32_t>(part.vertices.size()))
                            .first;
                part.vertices.push_back(mesh.vertices[index]);
            }
            part.indices.push_back(found->second);
        }
    }
    return part;
}

} // namespace

SurfaceMesh buildDualContourMesh(const TriDexelStock& stock, const BrickRange* brick)
{
    return buildDualContourMesh(stock, brick, kMaxVertices);
}

SurfaceMesh buildDualContourMesh(const TriDexelStock& stock, const BrickRange* brick,
                                 std::uint64_t vertexLimit)
{
    return DualContourBuild(stock, brick, vertexLimit).run();
}

} // namespace tridexel
