#pragma once
// The lattice dual contouring samples the stock on: one sign bit a point
// (inside when two of the three dexels through it hold material there),
// the crossings of its edges and the vertex of each cell whose corners
// differ, and the walks over its rows.

#include "simulation/DualContourCells.h"
#include "simulation/GradientNormals.h"
#include "simulation/SurfaceMesh.h"
#include "simulation/TriDexelStock.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tridexel::dualcontour {

class Lattice
{
public:
    Lattice(const TriDexelStock& stock, const BrickRange* brick);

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
        return {std::max<std::int64_t>(pointLo[0], 1),
                std::min<std::int64_t>(pointHi[0] - 1, lastCentre[0]),
                std::max<std::int64_t>(pointLo[1], 1),
                std::min<std::int64_t>(pointHi[1] - 1, lastCentre[1]),
                std::max<std::int64_t>(pointLo[2], 1),
                std::min<std::int64_t>(pointHi[2] - 1, lastCentre[2])};
    }

    // Calls emit(m0, m1) for the runs of forEachInsideRun with the runs that
    // touch or overlap (interval ends within 2e-8) joined: the runs emitted
    // are apart, so a flip at each end pairs up.
    template <class Emit>
    inline void forEachJoinedRun(const DexelIntervalList& dexel, double o, std::int64_t mLo,
                                 std::int64_t mHi, Emit&& emit) const;

    // The Y dexels' runs over every sampled j, read once before the rows
    // are sampled in blocks of j: each block would read every Y dexel
    // again, and reading a dexel's intervals (apart on the heap) is most of
    // the sampling's cost.
    void gatherYRuns(int team, bool parallel);

    // The signs of every point (i, j, k) with j in [jBegin, jEnd): a point
    // is inside when at least two of the three dexels through it hold
    // material there (within 1e-8). Each X and Z dexel is read once a call
    // and turned into runs of inside points along its axis (the Y dexels'
    // come from gatherYRuns): the X dexels give the rows' bits at once; a Y
    // or Z run marks only where it starts and stops in the vote rows across
    // its axis, and a running XOR along that axis fills the runs in. A
    // majority of the three votes makes each word.
    void sampleRows(std::int64_t jBegin, std::int64_t jEnd);

    // Bits a..b of a row.
    static inline void setBitRange(std::uint64_t* bitsRow, std::int64_t a, std::int64_t b);

    // Calls emit(m0, m1) for the lattice indices m in [mLo, mHi] whose
    // coordinate o + m w lies within 1e-8 of an interval of the dexel, one
    // run an interval. The coordinates only grow with m, so each run is
    // found from an estimate moved by the test itself: the same points as
    // testing each one.
    template <class Emit>
    inline void forEachInsideRun(const DexelIntervalList& dexel, double o, std::int64_t mLo,
                                 std::int64_t mHi, Emit&& emit) const;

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
    [[gnu::always_inline]] Neighbourhood neighbourhood(const Index3& cell,
                                                       const RowWindow& window) const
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

    [[gnu::always_inline]] static std::size_t gradientIndex(int edge, std::uint64_t signs,
                                                            bool aInside)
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

    // The outward normal of the surface where the dexel along `axis`
    // through lattice point p has its interval end `t` (an end when `top`,
    // a beginning otherwise), from how far the same kind of end lies in the
    // four dexels beside it: the slope across each transverse axis. Where
    // the two sides disagree or one holds no such end within kSlopeReach
    // cells (a crease, a wall's end), a point of the face across the grid
    // (crossSlope) gives the slope, else the side that continues the face:
    // the planes of a sharp edge or a thin wall's tip then meet where the
    // cut left them. False when neither side of an axis holds such an end
    // and no point across does (a sliver one dexel wide): the signs'
    // gradient stands in there.
    bool slopeNormal(int axis, const Index3& p, bool top, double t, glm::dvec3& normal) const;
    // The slope across `across` of that surface from the nearest end in the
    // dexel along `across` through the dexel centre nearest t: a point of
    // the same face within a cell where the grid's own neighbours lie on
    // another face or hold none.
    bool crossSlope(int axis, int across, const Index3& p, double t, double& slope) const;

    [[gnu::always_inline]] inline Crossing crossing(const Index3& cell, int edge, unsigned corners,
                                                    LazyNeighbourhood& lazyNear) const;

    // `shared`, when given, carries the crossings the cells of one slice
    // share with their neighbours; `window`, the rows around the cell's row.
    bool cellVertex(const Index3& cell, CellVertex& out, SharedCrossings* shared = nullptr,
                    const RowWindow* window = nullptr, const LevelPlaces* places = nullptr) const;

    // The places of level cells' vertices (LevelPlaces) over the cell range.
    LevelPlaces levelPlaces() const;

    // The vertex of a cell whose corners split into the bottom four and the
    // top four, from its four Z crossings (edges 8 to 11 in order), when it
    // is level (LevelPlaces); false, with `out` untouched, otherwise. The
    // general path would come to the same bytes: pinned at the first
    // crossing's height, x and y as the places hold, and a normal sum of
    // (+0, +0, +-4) that normalises to (0, 0, +-1) exactly.
    inline bool levelVertex(const Index3& cell, const Crossing* const* crossings,
                            const LevelPlaces& places, CellVertex& out) const;

    // The point nearest the crossings' planes in the least-squares sense,
    // drawn a little (1e-5) to their mass centre; a pinned vertex keeps the
    // height h0. The mass centre (at h0 if pinned) where the system is
    // singular.
    [[gnu::always_inline]] static inline glm::dvec3 leastSquares(const Crossing* const* crossings,
                                                                 int count, const glm::dvec3& mass,
                                                                 bool pinned, double h0);

    // leastSquares for a vertex that is not pinned and whose crossings'
    // normals each lie along an axis (Crossing::along): false, with `x`
    // untouched, for any other. Each normal adds its one square to M's
    // diagonal and nothing beside it (leastSquares adds zeros there, which
    // change no entry), and its plane's offset is its one product, where
    // that is not zero. The system is diagonal, and where no right-hand
    // side is zero, solveDiagonal's updates (each less a zero) change none
    // of them: each coordinate is its right-hand side over its pivot.
    static inline bool alignedSolve(const Crossing* const* crossings, int count,
                                    const glm::dvec3& mass, glm::dvec3& x);

    // Whether every entry off M's diagonal is +0 (bit for bit) and every
    // pivot passes solve3's test: nine in ten systems of a wall's cells.
    static inline bool diagonal(const double M[3][3]);

    // solve3 on a diagonal M, step for step: each factor is +0 / pivot =
    // +0, no row swaps, and subtracting +0 * +0 leaves every entry of M as
    // it was. What remains are the right-hand side's updates, each less +0
    // times a finite or infinite value: kept as they stand, since they can
    // turn a -0 into +0 (or a NaN out of an infinity), and the three
    // divisions.
    static inline void solveDiagonal(const double M[3][3], const double rhs[3], glm::dvec3& x);

    // Gaussian elimination with partial pivoting; false on a pivot below
    // 1e-12. The entries below a pivot are never read again, so they are
    // neither worked out nor swapped.
    [[gnu::always_inline]] static inline bool solve3(double M[3][3], double rhs[3], glm::dvec3& x);

    std::int64_t n[3];
    // The last dexel centre within the stock's box along each axis: a box
    // that is not a whole number of cells ends its grids with dexels
    // centred past its far side, full of material the box does not hold,
    // and sampling them would move the box's far faces out by up to a cell.
    // Those points are air, so the faces come from the dexels' exact ends.
    // At least the first centre is kept, for a box thinner than half a cell.
    std::int64_t lastCentre[3];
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
bool hasPopcount();

// The number of edges forEachSignChange visits over slice k of edges
// along `axis`: a bound on the slice's quads.
std::uint64_t countSignChanges(const Lattice& lattice, int axis, std::int64_t k);

} // namespace tridexel::dualcontour
