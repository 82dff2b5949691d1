#pragma once
// Small voxel stocks and tools for the kernel and pipeline tests.

#include "simulation/prototypes/ToolFrame.h"
#include "simulation/prototypes/VoxelDevice.h"
#include "simulation/prototypes/VoxelNode.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace voxel::test {

inline ToolModel ballTool(const glm::vec3& tip, float radius = 1.0f, float height = 10.0f,
                          const glm::vec3& axis = glm::vec3(0, 0, 1))
{
    ToolModel t{};
    t.radius = radius;
    t.height = height;
    toolFrameFromDirection(t, tip, axis);
    return t;
}

inline HostToolModel hostTool(const ToolModel& t)
{
    HostToolModel h{};
    h.model = t;
    return h;
}

// The buffers of a node, for VoxelDevice::upload.
inline VoxelBuffers buffersOf(const VoxelNode& node, const HostToolModel& tool)
{
    VoxelBuffers b;
    b.cells = &node.cells;
    b.tool = &tool;
    b.pool = &node.pool->entries;
    b.poolTop = node.pool->top;
    b.sphereCapacity = node.sphereCapacity;
    b.depthWidth = 64;
    b.depthHeight = 64;
    return b;
}

// A cell as flag plus its brick's words (empty without one), so that two
// devices that handed out pool entries in another order compare equal.
using CellState = std::tuple<std::uint32_t, std::vector<std::uint32_t>>;

inline std::vector<CellState> cellStates(const std::vector<Cell>& cells,
                                         const std::vector<MapCellPool>& pool)
{
    std::vector<CellState> out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::vector<std::uint32_t> words;
        const int b = cells[i].subcell_index;
        if (b >= 0 && b < static_cast<int>(pool.size()) &&
            pool[b].binded_cell == static_cast<int>(i))
            words.assign(pool[b].subcell.data, pool[b].subcell.data + kBrickWords);
        else if (b != -1)
            words.assign(1, 0xdeadbeefu); // points at an entry it does not own
        out.emplace_back(cells[i].cell_flag, words);
    }
    return out;
}

inline std::vector<std::array<float, 4>> sphereSet(const std::vector<Sphere>& spheres)
{
    std::vector<std::array<float, 4>> out;
    for (const Sphere& s : spheres)
        out.push_back(
            {s.center_radius[0], s.center_radius[1], s.center_radius[2], s.center_radius[3]});
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace voxel::test
