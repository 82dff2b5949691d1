#pragma once
// The fixed pool of voxel bricks: entries 0 .. top - 1 are in use, each
// bound to the cell that owns it. Sized once; never grows.

#include "simulation/prototypes/VoxelFormats.h"

#include <vector>

namespace voxel {

class SubCellPool
{
public:
    explicit SubCellPool(int capacity);

    // Gives the cell a brick; true when it has one afterwards.
    bool cellNew(Cell* cells, int index);
    // Takes the cell's brick back, moving the last used entry into its place.
    bool cellRelease(Cell* cells, int index);

    int capacity() const { return static_cast<int>(entries.size()); }

    std::vector<MapCellPool> entries;
    int top = 0;
};

} // namespace voxel
