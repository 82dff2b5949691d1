#include "geometry/gpu/ComputeDeviceChoice.h"

namespace {

cl_device_id firstDeviceOfType(cl_platform_id platform, cl_device_type type)
{
    cl_uint count = 0;
    if (clGetDeviceIDs(platform, type, 0, nullptr, &count) != CL_SUCCESS || count == 0)
        return nullptr;
    std::vector<cl_device_id> ids(count);
    if (clGetDeviceIDs(platform, type, count, ids.data(), nullptr) != CL_SUCCESS)
        return nullptr;
    return ids.front();
}

} // namespace

ClDeviceChoice chooseComputeDevice(const std::vector<ClPlatformDevices>& platforms)
{
    for (size_t p = 0; p < platforms.size(); ++p)
        if (platforms[p].hasGpu)
            return {static_cast<int>(p), true};
    for (size_t p = 0; p < platforms.size(); ++p)
        if (platforms[p].hasCpu)
            return {static_cast<int>(p), false};
    return {};
}

bool findComputeDevice(cl_platform_id& platform, cl_device_id& device)
{
    cl_uint count = 0;
    if (clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS || count == 0)
        return false;
    std::vector<cl_platform_id> platforms(count);
    if (clGetPlatformIDs(count, platforms.data(), nullptr) != CL_SUCCESS)
        return false;
    std::vector<ClPlatformDevices> offers(count);
    for (cl_uint p = 0; p < count; ++p) {
        offers[p].hasGpu = firstDeviceOfType(platforms[p], CL_DEVICE_TYPE_GPU) != nullptr;
        offers[p].hasCpu = firstDeviceOfType(platforms[p], CL_DEVICE_TYPE_CPU) != nullptr;
    }
    const ClDeviceChoice choice = chooseComputeDevice(offers);
    if (choice.platform < 0)
        return false;
    platform = platforms[static_cast<size_t>(choice.platform)];
    device = firstDeviceOfType(platform, choice.gpu ? CL_DEVICE_TYPE_GPU : CL_DEVICE_TYPE_CPU);
    return device != nullptr;
}

ComputeDeviceKind computeDeviceKind()
{
    static const ComputeDeviceKind kind = [] {
        cl_platform_id platform = nullptr;
        cl_device_id device = nullptr;
        if (!findComputeDevice(platform, device))
            return ComputeDeviceKind::None;
        cl_device_type type = 0;
        if (clGetDeviceInfo(device, CL_DEVICE_TYPE, sizeof(type), &type, nullptr) != CL_SUCCESS)
            return ComputeDeviceKind::None;
        return (type & CL_DEVICE_TYPE_GPU) != 0 ? ComputeDeviceKind::Graphics
                                                : ComputeDeviceKind::Processor;
    }();
    return kind;
}

bool computeDeviceIsProcessor()
{
    return computeDeviceKind() == ComputeDeviceKind::Processor;
}
