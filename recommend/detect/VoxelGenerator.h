#pragma once
// The exact Euclidean distance transform of a voxel grid: feature voxels
// hold 0 on input, every other voxel a large value, and on return each
// holds its distance to the nearest feature voxel (separable lower
// envelope of parabolas, one axis at a time). Values that are not finite
// are taken as 1e20, so an unreachable voxel stays large instead of
// spoiling the envelope. Holds no state.

#include "recommend/detect/DetectionVoxelGrid.h"
#include "toolpath/slicing/SlicingTypes.h"

#include <vector>

class VoxelGenerator
{
public:
    // The three passes (geometry::squaredDistances along each axis), then
    // the square root of every value. A grid whose value count does not
    // match its sizes is left alone.
    void edt3d(VoxelGrid& grid);
    // Fills nothing: no voxeliser is needed yet.
    void voxelizeMesh(const std::vector<Triangle>& triangles, VoxelGrid& grid);
};
