#pragma once
// One mesh being built by dual contouring, stage by stage.

#include "simulation/DualContourLattice.h"
#include "simulation/SurfaceMesh.h"
#include "simulation/TriDexelStock.h"

#include "geometry/LoadSizedTeam.h"

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tridexel::dualcontour {

// Lattice points that make one more meshing thread worth waking (about two
// milliseconds of meshing): a small stock on many threads spends its time
// at the barriers, waiting for threads a busy machine has not run yet. On a
// busy machine the team shrinks to the processors left free.
constexpr std::uint64_t kPointsPerThread = std::uint64_t{1} << 17;

// Throws the mesh's "too large" error.
[[noreturn]] void tooLarge();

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
        team = brick != nullptr
                   ? 1
                   : Utility::teamForWork(static_cast<double>(points / kPointsPerThread),
                                          omp_get_max_threads());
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

} // namespace tridexel::dualcontour
