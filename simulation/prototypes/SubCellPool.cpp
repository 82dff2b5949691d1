/*
 * Lends bricks to cells and keeps used entries packed at the front. A used entry's binded_cell and
 * its cell's subcell_index refer to each other, so both change together.
 */
#include "simulation/prototypes/SubCellPool.h"

namespace voxel {

SubCellPool::SubCellPool(int capacity) : entries(static_cast<std::size_t>(capacity))
{
    for (MapCellPool& e : entries)
        resetEntry(e);
}

bool SubCellPool::cellNew(Cell* cells, int index)
{
    if (cells[index].subcell_index != -1)
        return true;
    if (top >= capacity())
        return false;
    entries[top].binded_cell = index;
    cells[index].subcell_index = top;
    ++top;
    return true;
}

bool SubCellPool::cellRelease(Cell* cells, int index)
{
    const int a = cells[index].subcell_index;
    if (a < 0 || a >= capacity() || a >= top)
        return false;
    cells[index].subcell_index = -1;
    const int last = top - 1;
    if (a != last) {
        // Releasing entry 1 with top 4 moves entry 3 into slot 1 and repoints its cell.
        entries[a] = entries[last];
        cells[entries[a].binded_cell].subcell_index = a;
    }
    resetEntry(entries[last]);
    --top;
    return true;
}

} // namespace voxel
