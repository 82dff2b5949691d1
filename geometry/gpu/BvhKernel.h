#pragma once
// OpenCL C program of the BVH queries, built at initGPU.

#include "geometry/BinnedSahBuilder.h"

namespace BVHImp {

// Traversal stack of the kernels; the build depth cap keeps trees within it.
constexpr unsigned kKernelStackSize = 32;
static_assert(kMaxBuildDepth <= kKernelStackSize, "a capped tree must fit the kernel stack");

extern const char* const query_kernel;

} // namespace BVHImp
