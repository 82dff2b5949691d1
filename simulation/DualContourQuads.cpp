// The quads of a mesh: one per lattice edge whose ends differ, between the
// vertices of its four cells.
#include "simulation/DualContourBuild.h"

namespace tridexel::dualcontour {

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

} // namespace tridexel::dualcontour
