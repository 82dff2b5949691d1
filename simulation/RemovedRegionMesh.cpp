// The removed-region boxes: per Z dexel column, the height ranges a part
// of the tool assembly touched that hold no material now, drawn as
// axis-aligned quads facing out of those pieces. Touching pieces of one
// column and pieces of neighbouring columns at the same heights share no
// face, so the boxes of a region read as one solid.
#include "simulation/SurfaceUpdate.h"
#include "simulation/TriDexelStock.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tridexel {

namespace {

// One empty height range of a column. The mask comes from the region entry it was cut from and
// picks the mesh its faces go to.
struct RemovedPiece
{
    double lo = 0.0;
    double hi = 0.0;
    std::uint32_t mask = 0;
};

// The region ranges of one column minus the dexel's material.
std::vector<RemovedPiece> columnPieces(const std::vector<Region>& regions,
                                       const DexelIntervalList& material)
{
    std::vector<RemovedPiece> pieces;
    // Entries are boundaries: the mask of entry e - 1 holds from its z up to the z of entry e, so
    // the last entry only closes the range below it. Fewer than two entries give no pieces.
    for (std::size_t e = 1; e < regions.size(); ++e) {
        const std::uint32_t mask = regions[e - 1].mask;
        if (mask == 0) {
            continue;
        }
        // g is the lowest height not yet dealt with. A range 0 to 10 over material 2 to 4 and 7 to
        // 12 gives the pieces 0 to 2 and 4 to 7. The early breaks need the material sorted by
        // height.
        double g = regions[e - 1].z;
        const double h = regions[e].z;
        for (const DexelInterval& interval : material) {
            if (interval.end <= g) {
                continue;
            }
            if (interval.begin >= h) {
                break;
            }
            if (g < interval.begin) {
                pieces.push_back({g, std::min(h, interval.begin), mask});
            }
            g = std::max(g, interval.end);
            if (h <= g) {
                break;
            }
        }
        if (g < h) {
            pieces.push_back({g, h, mask});
        }
    }
    return pieces;
}

using Quad = std::array<glm::dvec3, 4>;

class QuadSink
{
public:
    QuadSink(RemovedRegionMesh& mesh, std::uint64_t limit) : m_mesh(mesh), m_limit(limit) {}

    SurfaceMesh& target(std::uint32_t mask)
    {
        // A range touched by several parts goes to one mesh: the holder comes before the collar,
        // and whatever has neither bit counts as shank.
        if (mask & kHolderBit) {
            return m_mesh.holder;
        }
        return (mask & kCollarBit) ? m_mesh.collar : m_mesh.shank;
    }

    void quad(SurfaceMesh& mesh, const Quad& corners, const glm::vec3& normal)
    {
        // The limit applies to each target mesh on its own and is tested before the quad's four
        // vertices go in. Passing it throws, so the caller gets no partial mesh.
        if (mesh.vertices.size() > m_limit) {
            throw std::runtime_error("Removed region mesh is too large");
        }
        const auto n = static_cast<std::uint32_t>(mesh.vertices.size());
        // Each quad has its own four vertices, since neighbouring faces need different normals.
        // Corners must run counter-clockwise seen from the side the normal points to, so that the
        // triangles' winding agrees with it.
        for (const glm::dvec3& c : corners) {
            mesh.vertices.push_back({glm::vec3(c), normal});
        }
        for (const std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh.indices.push_back(n + k);
        }
    }

private:
    RemovedRegionMesh& m_mesh;
    std::uint64_t m_limit;
};

// Walls of [lo, hi] not covered by any of the neighbour's pieces.
template <class Wall>
void uncoveredWalls(const std::vector<RemovedPiece>& neighbour, double lo, double hi, Wall&& wall)
{
    // low rises past each covered stretch. For a wall 0 to 10 beside a piece 2 to 4, the calls are
    // 0 to 2 and 4 to 10. The neighbour's pieces must be in ascending order, as columnPieces
    // leaves them for ascending region entries.
    double low = lo;
    for (const RemovedPiece& p : neighbour) {
        if (p.hi <= low) {
            continue;
        }
        if (p.lo >= hi) {
            break;
        }
        if (low < p.lo) {
            wall(low, std::min(hi, p.lo));
        }
        low = std::max(low, p.hi);
        if (low >= hi) {
            return;
        }
    }
    wall(low, hi);
}

} // namespace

RemovedRegionMesh buildRemovedRegionMesh(const TriDexelStock& stock, std::uint64_t vertexLimit)
{
    RemovedRegionMesh mesh;
    if (!stock.hasCollisions || stock.columnsX == 0) {
        return mesh;
    }
    const DexelGrid& grid = stock.gridZ;
    const std::uint64_t nx = grid.count1;
    const std::uint64_t ny = grid.count2;
    // Pieces of all columns are built before any face, because a wall needs the neighbours on both
    // sides. The order is x fastest, and stock.columns must follow the same order as the grid's
    // dexels.
    std::vector<std::vector<RemovedPiece>> pieces(nx * ny);
    for (std::size_t d = 0; d < pieces.size(); ++d) {
        pieces[d] = columnPieces(stock.columns[d], grid.dexels[d]);
    }
    QuadSink sink(mesh, vertexLimit);
    const double cell = stock.cell;
    for (std::uint64_t y = 0; y < ny; ++y) {
        for (std::uint64_t x = 0; x < nx; ++x) {
            const std::vector<RemovedPiece>& column = pieces[x + y * nx];
            if (column.empty()) {
                continue;
            }
            const double x0 = stock.boundsMin.x + static_cast<double>(x) * cell;
            // The last column is cut off at the stock's bounds: with cells of 0.4 over a width of
            // 1.0, the third spans 0.8 to 1.0.
            const double x1 = std::min(stock.boundsMax.x, x0 + cell);
            const double y0 = stock.boundsMin.y + static_cast<double>(y) * cell;
            const double y1 = std::min(stock.boundsMax.y, y0 + cell);
            for (std::size_t k = 0; k < column.size(); ++k) {
                const RemovedPiece& p = column[k];
                SurfaceMesh& target = sink.target(p.mask);
                // No cap where the piece below ends at this height, even if it goes to another
                // mesh. The exact comparison works because both heights are copies of the same
                // region boundary.
                if (k == 0 || p.lo > column[k - 1].hi) {
                    const Quad c = {
                        glm::dvec3{x0, y0, p.lo}, {x0, y1, p.lo}, {x1, y1, p.lo}, {x1, y0, p.lo}};
                    sink.quad(target, c, {0.0f, 0.0f, -1.0f});
                }
                if (k + 1 == column.size() || column[k + 1].lo > p.hi) {
                    const Quad c = {
                        glm::dvec3{x0, y0, p.hi}, {x1, y0, p.hi}, {x1, y1, p.hi}, {x0, y1, p.hi}};
                    sink.quad(target, c, {0.0f, 0.0f, 1.0f});
                }
                const auto side = [&](bool exists, std::uint64_t neighbourIndex, auto&& corners,
                                      const glm::vec3& normal) {
                    const auto add = [&](double a, double b) {
                        if (a < b) {
                            sink.quad(target, corners(a, b), normal);
                        }
                    };
                    if (exists) {
                        // The neighbour's masks are not looked at, so a holder piece beside a
                        // shank piece gets no wall between them.
                        uncoveredWalls(pieces[neighbourIndex], p.lo, p.hi, add);
                    } else {
                        add(p.lo, p.hi);
                    }
                };
                // The index is computed even where there is no neighbour, and at x = 0 it names a
                // cell of another row or wraps round. It may be used only when the first argument
                // is true.
                side(x > 0, x - 1 + y * nx,
                     [&](double a, double b) {
                         return Quad{glm::dvec3{x0, y0, a}, {x0, y0, b}, {x0, y1, b}, {x0, y1, a}};
                     },
                     {-1.0f, 0.0f, 0.0f});
                side(x + 1 < nx, x + 1 + y * nx,
                     [&](double a, double b) {
                         return Quad{glm::dvec3{x1, y0, a}, {x1, y1, a}, {x1, y1, b}, {x1, y0, b}};
                     },
                     {1.0f, 0.0f, 0.0f});
                side(y > 0, x + (y - 1) * nx,
                     [&](double a, double b) {
                         return Quad{glm::dvec3{x0, y0, a}, {x1, y0, a}, {x1, y0, b}, {x0, y0, b}};
                     },
                     {0.0f, -1.0f, 0.0f});
                side(y + 1 < ny, x + (y + 1) * nx,
                     [&](double a, double b) {
                         return Quad{glm::dvec3{x0, y1, a}, {x0, y1, b}, {x1, y1, b}, {x1, y1, a}};
                     },
                     {0.0f, 1.0f, 0.0f});
            }
        }
    }
    return mesh;
}

} // namespace tridexel
