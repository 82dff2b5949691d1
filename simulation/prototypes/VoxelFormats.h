#pragma once
// The buffer formats the voxel pipeline shares with its kernels: every field
// four bytes, little-endian, no padding. Voxel values are 2 bits: 0 cut
// away, 1 full, 2 on the surface (partly cut).

#include <cstdint>

namespace voxel {

enum : std::uint32_t { kCellEmpty = 0, kCellFull = 1, kCellIntersected = 2 };

constexpr int kBrickEdge = 16;
constexpr int kBrickWords = 256;
constexpr std::uint32_t kAllFull = 0x55555555u;

struct Cell
{
    std::uint32_t cell_flag = kCellFull;
    float min_pt[3] = {0.0f, 0.0f, 0.0f}; // voxel units
    std::int32_t subcell_index = -1;
    float max_pt[3] = {1.0f, 1.0f, 1.0f};
};

struct SubCell
{
    std::uint32_t data[kBrickWords];
};

struct MapCellPool
{
    SubCell subcell;
    std::int32_t binded_cell;
};

// What the kernels read of a tool; an array of them has this stride.
struct ToolModel
{
    float radius;
    float height;
    float position[3];
    float rotation[9];     // rows: the tool frame's x, y and axis
    float inv_rotation[9]; // row-major inverse
};

// The host's tool block, uploaded whole.
struct HostToolModel
{
    ToolModel model;
    std::uint8_t reserved[256 - sizeof(ToolModel)];
};

struct Sphere
{
    float center_radius[4];
};

static_assert(sizeof(Cell) == 32, "Cell layout is shared with the kernels");
static_assert(sizeof(SubCell) == 1024, "SubCell layout is shared with the kernels");
static_assert(sizeof(MapCellPool) == 1028, "MapCellPool layout is shared with the kernels");
static_assert(sizeof(ToolModel) == 92, "ToolModel layout is shared with the kernels");
static_assert(sizeof(HostToolModel) == 256, "the tool buffer is 256 bytes");
static_assert(sizeof(Sphere) == 16, "Sphere layout is shared with the kernels");

inline int voxelIndex(int x, int y, int z)
{
    return (z * kBrickEdge + y) * kBrickEdge + x;
}

inline std::uint32_t getVoxel(const std::uint32_t* words, int index)
{
    return (words[index / 16] >> (2 * (index % 16))) & 3u;
}

inline void setVoxel(std::uint32_t* words, int index, std::uint32_t value)
{
    const int shift = 2 * (index % 16);
    words[index / 16] = (words[index / 16] & ~(3u << shift)) | ((value & 3u) << shift);
}

inline void resetEntry(MapCellPool& entry)
{
    for (std::uint32_t& w : entry.subcell.data)
        w = kAllFull;
    entry.binded_cell = -1;
}

} // namespace voxel
