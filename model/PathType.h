#pragma once
// The operation kinds and the generation state of an operation.

#include <cstdint>

// Stored as the number in the operation's "type" key.
enum class PathType : int32_t {
    Pocket2D = 0,
    Contour2D = 1,
    Drill2D = 2,
    LaserImage = 3,
    LaserVector = 4,
    VCarve = 5,
    Relief3D = 6,
    Pocket3D = 7,
    Contour3D = 8,
    Thread2D = 9,
    Drill3D = 10,
    RotationRelief = 11,
    Thread3D = 12,
    Chamfer2D = 13,
    Chamfer3D = 14,
    Rotation4D = 15, // the four-axis pipeline or the rotary V relief
    VTool = 16,
    TangentialCut = 17,
};

constexpr int32_t kFirstPathType = 0;
constexpr int32_t kLastPathType = 17;

inline bool isKnownPathType(int32_t value)
{
    return value >= kFirstPathType && value <= kLastPathType;
}

// V-carving has no generator: nothing computes its moves, so an operation
// of the kind never holds a toolpath to show as made or to export.
inline bool computesNoToolpath(PathType type)
{
    return type == PathType::VCarve;
}

// Stored as the number in "emPathState".
enum class PathState : int32_t {
    None = 0,    // not generated since the last change
    Success = 1, // generated successfully
    Failed = 2,  // generation failed
    // Generated, but the origin, the stock or a machined mesh has changed
    // since: not offered to the job until generated again.
    Stale = 3,
};
