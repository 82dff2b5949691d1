#pragma once
// The OpenCL C program of the voxel pipeline, kept as three pieces that are
// built together as one program.

namespace voxel {

extern const char* const kKernelSourcePieces[3];

} // namespace voxel
