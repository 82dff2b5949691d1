// The taper: every wall falls outward at the taper angle, each source cell
// raising the cells around it to the cone under it.

#include "toolpath/slicing/shell/DentaFill.h"

#include "geometry/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace {

// The source heights, by cell index, as they stand before a stage.
std::vector<double> heightsOf(const std::vector<DentaFill::XY>& cells)
{
    std::vector<double> heights;
    heights.reserve(cells.size());
    for (const DentaFill::XY& c : cells)
        heights.push_back(c.z);
    return heights;
}

} // namespace

void DentaFill::raise(XY& target, double candidate)
{
    // The lock covers both the comparison and the write; otherwise a lower candidate could
    // overwrite a higher one set in between.
    std::lock_guard<std::mutex> lock(lockOf(size_t(&target - cells_.data())));
    if (candidate > target.z)
        target.z = candidate;
}

void DentaFill::coneRaise(int row, int col, double zS)
{
    // The reach of the cone in grid steps. With a step height of 5, a source 12 above zMin gives
    // 2.4 steps, so d is 2. A source less than one step high reaches no neighbour, and the negated
    // test also stops NaN.
    const double steps = (zS - bndBox_.zMin) / stepHeight_;
    if (!(steps >= 1.0) || hTable_.empty())
        return;
    // The margin keeps every reach inside the grid and the table; the
    // bounds below only make sure of it.
    const int tableLast = int(hTable_.size()) - 1;
    const int d = int(std::min(steps, double(tableLast)));
    // The loops visit a square although the cone is round. In the example, the cell at offset (2,
    // 1) drops 11.18 and is offered zMin + 0.82, while the corner (2, 2) drops 14.14 and falls
    // below zMin, where the comparison rejects it.
    const int rowFirst = std::max(0, row - d);
    const int rowLast = std::min(rowCount() - 1, row + d);
    const int colFirst = std::max(0, col - d);
    const int colLast = std::min(rowLength() - 1, col + d);
    for (int r = rowFirst; r <= rowLast; ++r) {
        const std::vector<double>& drop = hTable_[size_t(std::abs(r - row))];
        // One lock per run of cells in one block.
        int c = colFirst;
        while (c <= colLast) {
            const size_t first = index(r, c);
            const size_t blockEnd = (first / kCellsPerLock + 1) * kCellsPerLock;
            // The run ends at the block's last cell or at colLast, whichever comes first. From
            // index 100 the block ends before 128, so up to 28 cells share one lock.
            const int runLast = int(std::min<size_t>(size_t(colLast), c + (blockEnd - first) - 1));
            // Released at the end of each run, before the next block is locked. A task thus holds
            // one block lock at a time, and tasks cannot wait on each other in a circle.
            std::lock_guard<std::mutex> lock(lockOf(first));
            for (; c <= runLast; ++c) {
                XY& t = at(r, c);
                const double candidate = zS - drop[size_t(std::abs(c - col))];
                if (candidate > t.z)
                    t.z = candidate;
            }
        }
    }
}

void DentaFill::fixNbrGrids(XY* cell)
{
    double zS = 0.0;
    {
        // The lock is confined to this scope because coneRaise locks the same block again when it
        // visits the source cell, and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(lockOf(size_t(cell - cells_.data())));
        zS = cell->z;
    }
    coneRaise(cell->ix, cell->iy, zS);
}

void DentaFill::fixNbrGrid(XY* from, double& x, double& y)
{
    XY* target = findXyPtr(x, y);
    if (target == nullptr || target == from)
        return;
    // Measured from the given position, not from the centre of the cell found there.
    const double distance = std::hypot(x - from->x, y - from->y);
    raise(*target, from->z - distance / taperTan_);
}

void DentaFill::genTaper()
{
    // At angle 0 the walls stay vertical and the envelope is already the result; stepHeight_ is
    // infinite then.
    if (taperAngle_ <= 0.0)
        return;
    const std::vector<double> sources = heightsOf(cells_);
    for (int i = 0; i < rowCount(); ++i)
        for (int j = 0; j < rowLength(); ++j)
            coneRaise(i, j, sources[index(i, j)]);
}

void DentaFill::genTaper_mt()
{
    if (taperAngle_ <= 0.0)
        return;
    // Tasks read source heights from this copy without a lock, while coneRaise changes the cells
    // themselves. It is captured by reference and must outlive the tasks.
    const std::vector<double> sources = heightsOf(cells_);
    const auto ranges = ThreadPool::twelfths(rowCount());
    ThreadPool pool(11);
    std::vector<std::future<void>> futures;
    futures.reserve(ranges.size());
    for (const auto& [first, end] : ranges) {
        futures.push_back(pool.enqueue(
            [this, &sources](int begin, int stop) {
                for (int i = begin; i < stop; ++i)
                    for (int j = 0; j < rowLength(); ++j)
                        coneRaise(i, j, sources[index(i, j)]);
            },
            first, end));
    }
    for (std::future<void>& f : futures)
        f.get();
}

void DentaFill::genTaper_better_mt()
{
    if (taperAngle_ <= 0.0)
        return;
    // The edge cells with their heights before any raise.
    std::vector<std::pair<size_t, double>> edges;
    if (cells_.size() >= 4)
        edges.reserve(cells_.size() / 4);
    // A cell is a source only if one of its four neighbours differs by nearly a full step. With a
    // step height of 5 the threshold is 4.75, so heights 10 and 5 qualify but 10 and 6 do not. The
    // absolute difference also selects the lower side of a wall.
    const double threshold = 0.95 * stepHeight_;
    // The outermost rows and columns are left out, since each test reads a neighbour on every
    // side.
    for (int i = 1; i + 1 < rowCount(); ++i) {
        for (int j = 1; j + 1 < rowLength(); ++j) {
            const double z = cell(i, j).z;
            if (std::fabs(z - cell(i + 1, j).z) >= threshold ||
                std::fabs(z - cell(i, j + 1).z) >= threshold ||
                std::fabs(z - cell(i - 1, j).z) >= threshold ||
                std::fabs(z - cell(i, j - 1).z) >= threshold)
                edges.emplace_back(index(i, j), z);
        }
    }
    const auto ranges = ThreadPool::twelfths(int(edges.size()));
    ThreadPool pool(11);
    std::vector<std::future<void>> futures;
    futures.reserve(ranges.size());
    for (const auto& [first, end] : ranges) {
        futures.push_back(pool.enqueue(
            [this, &edges](int begin, int stop) {
                for (int k = begin; k < stop; ++k) {
                    // Only the indices are read from the cell, and no task changes them. The
                    // height comes from the edge list, as z may already have been raised by
                    // another task.
                    const XY& source = cells_[edges[size_t(k)].first];
                    coneRaise(source.ix, source.iy, edges[size_t(k)].second);
                }
            },
            first, end));
    }
    for (std::future<void>& f : futures)
        f.get();
}
