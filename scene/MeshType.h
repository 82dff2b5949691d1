#pragma once
// What a scene node is. Each value is one bit; kinds are compared for
// equality unless a mask is meant.

#include <cstdint>

enum MeshType : int32_t {
    Model = 1,
    Vector2D = 2,
    Toolpath = 4,
    Coordinate = 8,
    BoundingBox = 16,
    Image = 32,
    TabMarker = 64,
    ToolpathPart = 128,
    ModelLayer = 256,
    StepModel = 1024,
    StepEdges = 2048,
};
