#pragma once
// The stock of a milling session as a compressed dexel volume: a regular
// grid of cells in the XY plane, each holding up to 20 sorted material
// segments along Z. Every part of a tool assembly is a small grid of the
// same kind (a tool map, one per whole-degree A angle); removing material
// places a tool map at a position and subtracts each of its dexels from the
// stock dexels under it.
#include "cutsim/Export.h"

#include <glm/vec3.hpp>

#include <array>
#include <cfloat>
#include <cstdint>
#include <map>
#include <vector>

namespace cutsim {

constexpr int kMaxDexelSegments = 20;

// Solid material between two heights (zMin equal to zMax carries none).
struct DexelSegment
{
    float zMin = 0.0f;
    float zMax = 0.0f;
};

// The material column of one cell: the first `count` segments, sorted by
// zMin and not overlapping.
struct Dexel
{
    std::int32_t count = 0;
    std::array<DexelSegment, kMaxDexelSegments> segments{};
};

// A row-major grid of dexels: column c of row r is dexels[r * nx + c], its
// centre at (minX + (c + 0.5) * cellSize, minY + (r + 0.5) * cellSize).
struct DexelMap
{
    std::uint64_t nx = 0;
    std::uint64_t ny = 0;
    float cellSize = 0.1f;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    std::vector<Dexel> dexels;
    // Lowest segment bottom and highest top over all dexels, when valid.
    bool zRangeValid = false;
    float zMin = 0.0f;
    float zMax = 0.0f;
};

// One part of a tool assembly at one angle, in the tool's frame (the origin
// is the tool tip).
struct Tool
{
    DexelMap map;
    float zMin = 0.0f;
    float zMax = 0.0f;
};

// Tool maps by whole-degree angle key, 0 to 359.
using ToolAngleMap = std::map<int, Tool>;

// Heights between which a tool part overlapped the stock in one cell.
struct CollisionRange
{
    float zMin = FLT_MAX;
    float zMax = -FLT_MAX;
};

// The non-cutting parts whose contact with the stock is recorded.
enum class CollisionKind : int { Shank = 0, StopCollar = 1, Spindle = 2 };

constexpr int kCollisionKindCount = 3;

struct CompressVolume : DexelMap
{
    // An empty volume (cell size 0.1).
    CompressVolume() = default;
    // A full block, or a cylinder about X whose cross-section is the ellipse
    // inscribed in sizeY by height, starting at the origin. A height of 0
    // means 10. Throws std::invalid_argument for a size or cell size that is
    // not positive, or not finite, and std::length_error for a grid larger
    // than a volume can hold.
    CompressVolume(bool cylinder, float sizeX, float sizeY, float height, float cellSize);

    // The kind's ranges: empty (not tracked) or one per dexel. Any value
    // outside the three kinds gives an empty vector.
    const std::vector<CollisionRange>& GetCollisionRanges(CollisionKind kind) const;

    // Places the tool map filed under the angle's whole-degree key at
    // `position` and removes the material it covers. secondPosition and the
    // two floats are kept for callers of the library and have no effect. A
    // missing angle removes nothing.
    CUTSIM_EXPORT void Remove(const ToolAngleMap& tools, const glm::vec3& position,
                              float angleDegrees, const glm::vec3& secondPosition, float unused1,
                              float unused2);

    // Per kind: empty, or one range per dexel, and one flag per row set once
    // a collision of that kind was recorded in the row.
    std::array<std::vector<CollisionRange>, kCollisionKindCount> collisionRanges;
    std::array<std::vector<std::uint8_t>, kCollisionKindCount> collisionRows;
    float stockZMin = 0.0f;
    float stockZMax = 0.0f;
};

} // namespace cutsim
