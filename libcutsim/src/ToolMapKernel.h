#pragma once
namespace cutsim {

// Source of the OpenCL kernel BuildDexelMapKernel: one work-item per cell
// casts its ray through every triangle, as the processor rasteriser does.
const char* toolMapKernelSource();

// The count a cell reports when it met more hits than the kernel keeps: the
// host rejects it (no dexel holds that many segments).
constexpr unsigned kToolMapHitOverflow = 0xFFFFFFFFu;

} // namespace cutsim
