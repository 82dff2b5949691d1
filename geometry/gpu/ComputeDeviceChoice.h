#pragma once
// Which OpenCL device a compute user takes: the first graphics processor
// of any platform, else the first processor device (PoCL), else none. One
// rule for the surface detectors and the slice-path generator.

#include <CL/cl.h>

#include <vector>

// What one platform offers, in the loader's platform order.
struct ClPlatformDevices
{
    bool hasGpu = false;
    bool hasCpu = false;
};

struct ClDeviceChoice
{
    int platform = -1; // -1: none
    bool gpu = false;
};

ClDeviceChoice chooseComputeDevice(const std::vector<ClPlatformDevices>& platforms);

// The device the rule picks among the loader's platforms, with its platform;
// false when there is none (no platform, no device, or the loader fails).
bool findComputeDevice(cl_platform_id& platform, cl_device_id& device);

enum class ComputeDeviceKind { None, Processor, Graphics };

// The kind of the device the rule picks (None when there is none). Asked
// once a process: the loader's devices do not change while it runs.
ComputeDeviceKind computeDeviceKind();

// Whether the device the rule picks is a processor device (PoCL); false
// for a graphics processor or when there is none.
bool computeDeviceIsProcessor();
