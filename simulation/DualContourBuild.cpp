// The stages of a mesh up to its cell vertices: the lattice's signs, the
// size check and the vertices, slice by slice, in cell order.
#include "simulation/DualContourBuild.h"

#include <stdexcept>

namespace tridexel::dualcontour {

[[noreturn]] void tooLarge()
{
    throw std::runtime_error("TriDexel dual contour mesh is too large");
}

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

} // namespace tridexel::dualcontour
