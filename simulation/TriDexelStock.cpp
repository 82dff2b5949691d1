/*
 * Holds the stock as three grids of dexels, one per axis, each dexel a list of the material
 * intervals along its line. The constructor checks all sizes before it allocates, then sets up the
 * optional collision columns, surface bricks and PCB map. restore returns everything to the uncut
 * state and carves the cylinder where the stock is one. Cutting itself is passed on to
 * cutStockMoves.
 */
#include "simulation/TriDexelStock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tridexel {

namespace {

std::uint64_t dexelCount(double low, double high, double cell)
{
    // Rounds up, so the last cell may reach past the box: a length of 10 with cell 3 gives 4
    // cells, ending at 12.
    const double n = std::ceil((high - low) / cell);
    // Tested before the cast, since converting an infinite, NaN or too large double to an integer
    // is undefined.
    if (!std::isfinite(n) || n > static_cast<double>(kMaxStockDexels)) {
        throw std::length_error("Tri-dexel stock grid exceeds the supported cell count.");
    }
    // A flat or inverted extent still gets one cell.
    return n < 1.0 ? 1 : static_cast<std::uint64_t>(n);
}

} // namespace

DexelGrid makeDexelGrid(int axis, const glm::dvec3& boundsMin, const glm::dvec3& boundsMax,
                        double cell)
{
    const int u = firstTransverse(axis);
    const int v = secondTransverse(axis);
    DexelGrid grid;
    grid.axis = axis;
    grid.cell = cell;
    grid.min1 = boundsMin[u];
    grid.max1 = boundsMax[u];
    grid.min2 = boundsMin[v];
    grid.max2 = boundsMax[v];
    grid.axisMin = boundsMin[axis];
    grid.axisMax = boundsMax[axis];
    grid.count1 = dexelCount(grid.min1, grid.max1, cell);
    grid.count2 = dexelCount(grid.min2, grid.max2, cell);
    // Multiplied as doubles, so the product cannot wrap round before it is compared.
    if (static_cast<double>(grid.count1) * static_cast<double>(grid.count2) >
        static_cast<double>(kMaxStockDexels)) {
        throw std::length_error("Tri-dexel stock grid exceeds the supported cell count.");
    }
    grid.dexels.assign(grid.count1 * grid.count2, DexelIntervalList{{grid.axisMin, grid.axisMax}});
    return grid;
}

TriDexelStock::TriDexelStock(const glm::dvec3& low, const glm::dvec3& high, double cellSize,
                             const Options& options)
    : boundsMin(low), boundsMax(high), cell(cellSize), cylinderStock(options.cylinder)
{
    // Written as a negation so that a NaN cell size is refused as well.
    if (!(cellSize > 0.0)) {
        throw std::length_error("Tri-dexel stock grid exceeds the supported cell count.");
    }
    // Every grid is checked before any is filled.
    double counts[3];
    for (int axis = 0; axis < 3; ++axis) {
        counts[axis] = static_cast<double>(dexelCount(low[axis], high[axis], cellSize));
    }
    double dexels = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        // Adds up the three grid faces: counts of 100, 50 and 20 give 5000 + 1000 + 2000 = 8000
        // dexels, and the lattice below has 102 x 52 x 22 = 116688 points.
        dexels += counts[firstTransverse(axis)] * counts[secondTransverse(axis)];
    }
    // The surface is sampled with a layer of air around the dexel centres.
    const double latticePoints = (counts[0] + 2.0) * (counts[1] + 2.0) * (counts[2] + 2.0);
    if (dexels > static_cast<double>(kMaxStockDexels) ||
        latticePoints > static_cast<double>(kMaxStockLatticePoints)) {
        throw std::length_error("Tri-dexel stock grid exceeds the supported cell count.");
    }
    gridX = makeDexelGrid(0, low, high, cellSize);
    gridY = makeDexelGrid(1, low, high, cellSize);
    gridZ = makeDexelGrid(2, low, high, cellSize);
    if (options.collisionTracking) {
        columnsX = gridZ.count1;
        columnsY = gridZ.count2;
        columnCell = static_cast<float>(cellSize);
        columnOriginX = static_cast<float>(low.x);
        columnOriginY = static_cast<float>(low.y);
        columns.assign(columnsX * columnsY, {});
    }
    // Lattice cells number one more than the dexels, hence the extra brick: 32 dexels have 33
    // cells and need two. All bricks start dirty, so the first update meshes the whole surface.
    if (options.incrementalSurface) {
        // n + 32 over 32: a count that is a multiple of 32 still gets one more.
        bricksX = (gridZ.count1 + kBrickCells) / kBrickCells;
        bricksY = (gridZ.count2 + kBrickCells) / kBrickCells;
        bricksZ = (gridX.count2 + kBrickCells) / kBrickCells;
        brickDirty.assign(bricksX * bricksY * bricksZ, 1);
    }
    if (options.pcbMap && !cylinderStock) {
        pcbMap = makePcbSurfaceMap(low, high);
    }
    // Comes last, because restore works on the grids, columns and brick flags set up above.
    if (cylinderStock) {
        restore();
    }
}

// Refills the existing grids without resizing them. The collision caches are not dropped but
// marked dirty, so the next buildSurfaceUpdate rebuilds them.
void TriDexelStock::restore()
{
    std::fill(brickDirty.begin(), brickDirty.end(), std::uint8_t{1});
    for (int axis = 0; axis < 3; ++axis) {
        DexelGrid& g = grid(axis);
        for (auto& dexel : g.dexels) {
            dexel.assign(1, DexelInterval{g.axisMin, g.axisMax});
        }
    }
    if (pcbMap) {
        clearPcbSurfaceMap(*pcbMap);
    }
    collisionFrameDirty = true;
    hasCollisions = false;
    regionMeshDirty = true;
    for (auto& column : columns) {
        column.clear();
    }
    // Must follow the refill, which would otherwise overwrite the carved intervals with full ones.
    if (cylinderStock) {
        carveCylinder(*this);
    }
}

void TriDexelStock::cutMoves(const ParsedProgram& program, std::size_t first, std::size_t end)
{
    cutStockMoves(*this, program, first, end);
}

// Cuts every dexel down to its stretch inside a cylinder along X, centred in the Y and Z bounds,
// with half the Y extent as radius. Earlier contents are replaced, so cuts made before are lost.
void carveCylinder(TriDexelStock& stock)
{
    const double yc = (stock.boundsMin.y + stock.boundsMax.y) / 2.0;
    const double zc = (stock.boundsMin.z + stock.boundsMax.z) / 2.0;
    const double r = (stock.boundsMax.y - stock.boundsMin.y) / 2.0;
    const double xmin = stock.boundsMin.x;
    const double xmax = stock.boundsMax.x;
    for (int axis = 0; axis < 3; ++axis) {
        DexelGrid& g = stock.grid(axis);
        const int u = firstTransverse(axis);
        const int v = secondTransverse(axis);
        for (std::uint64_t i = 0; i < g.count2; ++i) {
            for (std::uint64_t j = 0; j < g.count1; ++j) {
                // The component along the axis stays 0, so the line parameter t is itself the
                // coordinate stored in the interval.
                glm::dvec3 p(0.0);
                p[u] = g.min1 + (static_cast<double>(j) + 0.5) * g.cell;
                p[v] = g.min2 + (static_cast<double>(i) + 0.5) * g.cell;
                glm::dvec3 dir(0.0);
                dir[axis] = 1.0;
                // The line p + t dir against (y - yc)^2 + (z - zc)^2 <= r^2.
                const double oy = p.y - yc;
                const double oz = p.z - zc;
                const double A = dir.y * dir.y + dir.z * dir.z;
                const double B = 2.0 * (oy * dir.y + oz * dir.z);
                const double C = oy * oy + oz * oz - r * r;
                double lo = 0.0;
                double hi = 0.0;
                bool inside = false;
                // A line along X runs parallel to the cylinder and is wholly in or out; the
                // infinite ends are limited to the X range below.
                if (A < 1e-14) {
                    inside = C <= 0.0;
                    lo = -HUGE_VAL;
                    hi = HUGE_VAL;
                } else {
                    // With r = 5, a Z dexel 3 off the axis in Y and zc = 0 has A = 1, B = 0 and C
                    // = 9 - 25 = -16, so the root of 64 gives -4 to 4.
                    const double disc = B * B - 4.0 * A * C;
                    if (disc >= 0.0) {
                        inside = true;
                        lo = (-B - std::sqrt(disc)) / (2.0 * A);
                        hi = (-B + std::sqrt(disc)) / (2.0 * A);
                    }
                }
                // Limited to the X range: along X the parameter is x, across
                // it the dexel's own x must lie within the range.
                if (axis == 0) {
                    lo = std::max(lo, xmin);
                    hi = std::min(hi, xmax);
                } else if (p.x < xmin || p.x > xmax) {
                    // The rounded-up count can put the last centre outside: for x from 0 to 10
                    // with cell 3 it lies at 10.5, and that dexel is left empty.
                    inside = false;
                }
                lo = std::max(lo, g.axisMin);
                hi = std::min(hi, g.axisMax);
                auto& dexel = g.dexels[j + i * g.count1];
                dexel.clear();
                // A line that only touches the cylinder has lo equal to hi and leaves an empty
                // list, not an interval without length.
                if (inside && lo < hi) {
                    dexel.push_back({lo, hi});
                }
            }
        }
    }
}

} // namespace tridexel
