// The OpenCL batch of tool maps. Each call chooses its device and creates
// and releases its own queue and kernel; the program and its context are
// the device's, built once a process. Each angle's buffers are released
// before the next.
#include "cutsim/ToolMapsOpenCL.h"

#include "cutsim/RevolutionMesh.h"
#include "libcutsim/src/AssemblyParts.h"
#include "libcutsim/src/OpenClDeviceChoice.h"
#include "libcutsim/src/OpenClToolMapSupport.h"
#include "libcutsim/src/ToolMapKernel.h"
#include "libcutsim/src/ToolMaps.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <tuple>

namespace cutsim {

namespace {

// Slots per cell in the kernel's height arrays; it must equal MAX_SEGMENTS in the kernel source.
constexpr std::size_t kKernelSegments = 32;
constexpr const char* kLogPrefix = "[DexelPreview][tool-map] ";

std::string clInfoString(cl_device_id device, cl_device_info what)
{
    // The first call asks for the length, the second fetches the text. The length includes the
    // closing NUL, so the string returned here still carries it; a failure gives an empty string.
    std::size_t size = 0;
    if (clGetDeviceInfo(device, what, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return std::string();
    std::string text(size, '\0');
    if (clGetDeviceInfo(device, what, size, text.data(), nullptr) != CL_SUCCESS)
        return std::string();
    return text;
}

cl_device_id firstDevice(cl_platform_id platform, cl_device_type type)
{
    // Null means that the platform has no device of this type or that the query failed; callers
    // test for it.
    cl_uint count = 0;
    if (clGetDeviceIDs(platform, type, 0, nullptr, &count) != CL_SUCCESS || count == 0)
        return nullptr;
    std::vector<cl_device_id> devices(count);
    if (clGetDeviceIDs(platform, type, count, devices.data(), nullptr) != CL_SUCCESS)
        return nullptr;
    return devices.front();
}

ClDeviceRecord recordOf(cl_device_id device)
{
    return {cleanClDeviceName(clInfoString(device, CL_DEVICE_NAME)),
            cleanClVendor(clInfoString(device, CL_DEVICE_VENDOR))};
}

// The processor's maps take ToolAxisDirection's axis; the batch's is the
// same to the bit, so a stock never depends on where its maps were built.
glm::vec3 batchAxis(float degrees, bool axisFromY)
{
    // The Y variant is made by moving components of the same axis, not by a second computation:
    // (0, 1, 0) becomes (0, 0, -1).
    const glm::vec3 axis = ToolAxisDirection(degrees, false);
    return axisFromY ? glm::vec3(0.0f, axis.z, -axis.y) : axis;
}

// The read-back as dexels; false when a cell holds what no dexel can.
bool readBackToMap(const std::vector<cl_uint>& counts, const std::vector<float>& zMins,
                   const std::vector<float>& zMaxs, DexelMap& map)
{
    // map.dexels must already hold one entry per count. On failure the cells before the bad one
    // stay filled, so the caller has to discard the map.
    for (std::size_t cell = 0; cell < counts.size(); ++cell) {
        // The kernel's overflow mark is the largest 32-bit value, so this one test catches it
        // along with counts too large for a dexel.
        if (counts[cell] > static_cast<cl_uint>(kMaxDexelSegments))
            return false;
        Dexel& dexel = map.dexels[cell];
        float previousTop = -FLT_MAX;
        for (cl_uint k = 0; k < counts[cell]; ++k) {
            // Cell 2's second segment, for example, lies at 2 * 32 + 1 = 65.
            const float bottom = zMins[cell * kKernelSegments + k];
            const float top = zMaxs[cell * kKernelSegments + k];
            // Segments must be finite, of positive length and in rising order. One may start
            // exactly where the previous one ended.
            if (!std::isfinite(bottom) || !std::isfinite(top) || !(bottom < top) ||
                bottom < previousTop)
                return false;
            dexel.segments[k] = {bottom, top};
            previousTop = top;
        }
        dexel.count = static_cast<std::int32_t>(counts[cell]);
    }
    return true;
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// One angle's map on the device; false with the message set on failure.
bool buildOneMap(ClSession& cl, const Mesh& mesh, float cellSize, DexelMap& map,
                 OpenCLBatchStats& stats)
{
    const RasterGrid grid = rasterGridOf(mesh, cellSize);
    // rasterGridOf throws rather than return more than 4294967295 cells, and that exception passes
    // through to the batch, which clears its maps.
    const std::size_t cells = grid.nx * grid.ny;
    // The kernel reads float4 and uint4 arrays, so the vertices and indices are repacked to 16
    // bytes each. It ignores the fourth component.
    std::vector<cl_float4> vertices(mesh.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {{mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z, 0.0f}};
    std::vector<cl_uint4> triangles(mesh.triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i)
        triangles[i] = {{mesh.triangles[i].x, mesh.triangles[i].y, mesh.triangles[i].z, 0u}};

    cl_int err = CL_SUCCESS;
    // The copy flag makes OpenCL take the data during this call, so the buffer does not depend on
    // the vector afterwards.
    ClMem vertexBuffer(clCreateBuffer(cl.context.get(), CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                      vertices.size() * sizeof(cl_float4), vertices.data(), &err));
    if (err != CL_SUCCESS || !vertexBuffer) {
        stats.message = "failed to create OpenCL vertex buffer.";
        return false;
    }
    ClMem triangleBuffer(clCreateBuffer(cl.context.get(), CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                        triangles.size() * sizeof(cl_uint4), triangles.data(),
                                        &err));
    if (err != CL_SUCCESS || !triangleBuffer) {
        stats.message = "failed to create OpenCL triangle buffer.";
        return false;
    }
    // Three separate codes, since a later success would overwrite an earlier failure in a shared
    // one.
    cl_int e1 = CL_SUCCESS, e2 = CL_SUCCESS, e3 = CL_SUCCESS;
    ClMem countBuffer(
        clCreateBuffer(cl.context.get(), CL_MEM_WRITE_ONLY, cells * sizeof(cl_uint), nullptr, &e1));
    // The full 32 slots are reserved for each cell, however few it uses: a grid of 100 by 100
    // takes 1,280,000 bytes for each of the two height buffers.
    ClMem minBuffer(clCreateBuffer(cl.context.get(), CL_MEM_WRITE_ONLY,
                                   cells * kKernelSegments * sizeof(cl_float), nullptr, &e2));
    ClMem maxBuffer(clCreateBuffer(cl.context.get(), CL_MEM_WRITE_ONLY,
                                   cells * kKernelSegments * sizeof(cl_float), nullptr, &e3));
    if (e1 != CL_SUCCESS || e2 != CL_SUCCESS || e3 != CL_SUCCESS || !countBuffer || !minBuffer ||
        !maxBuffer) {
        stats.message = "failed to create OpenCL output buffers.";
        return false;
    }

    // The narrowing loses nothing, because the grid's cell count is limited to 32 bits.
    const auto triangleCount = static_cast<cl_uint>(triangles.size());
    const auto width = static_cast<cl_uint>(grid.nx);
    const auto height = static_cast<cl_uint>(grid.ny);
    cl_kernel kernel = cl.kernel.get();
    // clSetKernelArg takes the address of a handle, so the handles need storage of their own.
    cl_mem buffers[] = {vertexBuffer.get(), triangleBuffer.get(), countBuffer.get(),
                        minBuffer.get(), maxBuffer.get()};
    cl_int args = CL_SUCCESS;
    // The indices follow the parameter order of BuildDexelMapKernel, and a change there must be
    // repeated here. OpenCL error codes are non-zero, so or-ing them together shows that some call
    // failed, though not which one.
    args |= clSetKernelArg(kernel, 0, sizeof(cl_mem), &buffers[0]);
    args |= clSetKernelArg(kernel, 1, sizeof(cl_mem), &buffers[1]);
    args |= clSetKernelArg(kernel, 2, sizeof(cl_uint), &triangleCount);
    args |= clSetKernelArg(kernel, 3, sizeof(cl_uint), &width);
    args |= clSetKernelArg(kernel, 4, sizeof(cl_uint), &height);
    args |= clSetKernelArg(kernel, 5, sizeof(cl_float), &cellSize);
    args |= clSetKernelArg(kernel, 6, sizeof(cl_float), &grid.minX);
    args |= clSetKernelArg(kernel, 7, sizeof(cl_float), &grid.minY);
    args |= clSetKernelArg(kernel, 8, sizeof(cl_float), &grid.rayOriginZ);
    args |= clSetKernelArg(kernel, 9, sizeof(cl_mem), &buffers[2]);
    args |= clSetKernelArg(kernel, 10, sizeof(cl_mem), &buffers[3]);
    args |= clSetKernelArg(kernel, 11, sizeof(cl_mem), &buffers[4]);
    if (args != CL_SUCCESS) {
        stats.message = "failed to set OpenCL kernel arguments.";
        return false;
    }
    // The range is one-dimensional with one work-item per cell, and the group size is left to the
    // driver.
    const std::size_t global = cells;
    cl_event rawEvent = nullptr;
    if (clEnqueueNDRangeKernel(cl.queue.get(), kernel, 1, nullptr, &global, nullptr, 0, nullptr,
                               &rawEvent) != CL_SUCCESS) {
        stats.message = "failed to enqueue OpenCL kernel.";
        return false;
    }
    // The wrapper takes the event over at once, so the early returns below need no release of
    // their own.
    ClEvent event(rawEvent);
    err = clWaitForEvents(1, &rawEvent);
    cl_int status = CL_COMPLETE;
    // Waiting tells that the command ended, not that it succeeded. A negative execution status
    // marks an abnormal end and must be caught before the buffers are read.
    if (err == CL_SUCCESS)
        clGetEventInfo(rawEvent, CL_EVENT_COMMAND_EXECUTION_STATUS, sizeof(status), &status,
                       nullptr);
    if (err != CL_SUCCESS || status < 0) {
        stats.message = "OpenCL tool-map kernel failed with error " +
                        std::to_string(err != CL_SUCCESS ? err : status);
        return false;
    }
    cl_ulong begin = 0, end = 0;
    // Timing is optional: if the queue gives no profiling data, the map is still built and only
    // the statistics miss this angle. The stamps are in nanoseconds, so 2500000 becomes 2.5 ms.
    if (clGetEventProfilingInfo(rawEvent, CL_PROFILING_COMMAND_START, sizeof(begin), &begin,
                                nullptr) == CL_SUCCESS &&
        clGetEventProfilingInfo(rawEvent, CL_PROFILING_COMMAND_END, sizeof(end), &end, nullptr) ==
            CL_SUCCESS &&
        end >= begin) {
        const double ms = static_cast<double>(end - begin) / 1.0e6;
        stats.kernelMsTotal += ms;
        // This works only because the batch sets the minimum to DBL_MAX before the first angle.
        stats.kernelMsMin = std::min(stats.kernelMsMin, ms);
        stats.kernelMsMax = std::max(stats.kernelMsMax, ms);
    }

    std::vector<cl_uint> counts(cells);
    std::vector<float> zMins(cells * kKernelSegments), zMaxs(cells * kKernelSegments);
    for (auto [buffer, bytes, target] :
         {std::make_tuple(countBuffer.get(), cells * sizeof(cl_uint),
                          static_cast<void*>(counts.data())),
          std::make_tuple(minBuffer.get(), zMins.size() * sizeof(float),
                          static_cast<void*>(zMins.data())),
          std::make_tuple(maxBuffer.get(), zMaxs.size() * sizeof(float),
                          static_cast<void*>(zMaxs.data()))}) {
        // The read blocks, so the vector is filled when the call returns and can be used without a
        // further wait.
        err = clEnqueueReadBuffer(cl.queue.get(), buffer, CL_TRUE, 0, bytes, target, 0, nullptr,
                                  nullptr);
        if (err != CL_SUCCESS) {
            stats.message = "failed to read back OpenCL tool map with error " + std::to_string(err);
            return false;
        }
    }
    // The grid must be set up before readBackToMap, which writes into existing dexels. The z range
    // is not computed here; settleToolZRange does that from the segments.
    map = DexelMap();
    map.nx = grid.nx;
    map.ny = grid.ny;
    map.cellSize = cellSize;
    map.minX = grid.minX;
    map.minY = grid.minY;
    map.maxX = grid.maxX;
    map.maxY = grid.maxY;
    map.dexels.assign(cells, Dexel());
    if (!readBackToMap(counts, zMins, zMaxs, map)) {
        // Drops the cells that were filled before the invalid one was met.
        map = DexelMap();
        stats.message = "OpenCL tool map contains invalid segments";
        return false;
    }
    // Counted only after the cells have passed their checks, since the batch judges its success by
    // mapsBuilt.
    stats.lastNx = grid.nx;
    stats.lastNy = grid.ny;
    ++stats.mapsBuilt;
    return true;
}

} // namespace

std::string GetProgramBuildLog(cl_program program, cl_device_id device)
{
    std::size_t size = 0;
    if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) !=
            CL_SUCCESS ||
        size == 0)
        return std::string();
    std::string log(size, '\0');
    if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr) !=
        CL_SUCCESS)
        return std::string();
    // The reported size includes the closing NUL, which would otherwise stay inside the string and
    // end up in messages built from it.
    while (!log.empty() && log.back() == '\0')
        log.pop_back();
    return log;
}

bool BuildDexelMapsOpenCL(const std::vector<float>& xs, const std::vector<float>& ys,
                          int radialSegments, float cellSize, const std::vector<float>& angles,
                          std::vector<DexelMap>& maps, OpenCLBatchStats& stats, bool axisFromY,
                          const std::atomic<bool>* cancel)
{
    // Both outputs are reset before the first possible return, so an early failure leaves no maps
    // or figures from a previous call.
    maps.clear();
    stats = OpenCLBatchStats();
    // Only the exact value 1 forces the processor; other values have no effect.
    const char* force = std::getenv("TOVRIN_DEXEL_FORCE_CPU_TOOL_CACHE");
    if (force && std::strcmp(force, "1") == 0) {
        stats.message = "CPU tool-map construction requested";
        std::clog << kLogPrefix << "backend=CPU reason=environment\n";
        return false;
    }
    if (!(cellSize > 0.0f)) {
        stats.message = "cellSize must be positive.";
        return false;
    }
    cl_uint platformCount = 0;
    if (clGetPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0) {
        stats.message = "no OpenCL platform found.";
        return false;
    }
    std::vector<cl_platform_id> platforms(platformCount);
    if (clGetPlatformIDs(platformCount, platforms.data(), nullptr) != CL_SUCCESS) {
        stats.message = "failed to enumerate OpenCL platforms.";
        return false;
    }
    // The three arrays run in step with platforms, so choice.platform can index the device arrays.
    // Where a platform lacks a kind of device, its handle stays null and its record empty.
    std::vector<ClPlatformRecord> records(platformCount);
    std::vector<cl_device_id> gpus(platformCount), cpus(platformCount);
    for (cl_uint p = 0; p < platformCount; ++p) {
        gpus[p] = firstDevice(platforms[p], CL_DEVICE_TYPE_GPU);
        cpus[p] = firstDevice(platforms[p], CL_DEVICE_TYPE_CPU);
        if (gpus[p])
            records[p].firstGpu = recordOf(gpus[p]);
        if (cpus[p])
            records[p].firstCpu = recordOf(cpus[p]);
    }
    const ClDeviceChoice choice = chooseToolMapDevice(records);
    if (choice.verdict == ClDeviceVerdict::NoDevice) {
        stats.message = "no suitable OpenCL device found.";
        return false;
    }
    // Set before the verdict that declines the device, so a caller can tell a device that was
    // turned down from none at all.
    stats.deviceFound = true;
    stats.deviceName = choice.device.name;
    if (choice.verdict == ClDeviceVerdict::DeclineIntelGpu) {
        stats.message = "Intel macOS GPU: use native CPU tool-map construction";
        std::clog << kLogPrefix << "backend=CPU reason=Intel-macOS-GPU device=\""
                  << stats.deviceName << "\"\n";
        return false;
    }
    std::clog << kLogPrefix << "backend=OpenCL device=\"" << stats.deviceName << "\"\n";
    const cl_device_id device = choice.gpu ? gpus[choice.platform] : cpus[choice.platform];
    ClSession cl;
    if (!openClSession(cl, device, toolMapKernelSource(), "BuildDexelMapKernel", stats.message))
        return false;

    // One slot per angle up front, so maps[a] belongs to angles[a].
    maps.resize(angles.size());
    // Starting from 0 would keep the minimum at 0 whatever was measured.
    stats.kernelMsMin = DBL_MAX;
    const auto start = std::chrono::steady_clock::now();
    try {
        for (std::size_t a = 0; a < angles.size(); ++a) {
            // Cancellation is seen between angles only; a kernel already running is waited for.
            if (cancel && cancel->load()) {
                stats.message = "Cancelled";
                break;
            }
            Mesh mesh;
            BuildRevolutionMesh(mesh, xs, ys, radialSegments, batchAxis(angles[a], axisFromY));
            // One failed angle ends the batch, because a partial set would be discarded anyway.
            // buildOneMap has left the reason in stats.message.
            if (!buildOneMap(cl, mesh, cellSize, maps[a], stats))
                break;
        }
    } catch (...) {
        // Building a mesh or sizing a grid can throw. The maps made so far are dropped, so the
        // caller never sees a partial set along with the exception.
        maps.clear();
        throw;
    }
    stats.totalMs = millisecondsSince(start);
    // Lets go of the queue and kernel before the result is judged, and after the time is taken, so
    // the release does not count in totalMs.
    cl = ClSession();
    // Asked again because the request may come during the last angle; even a full set is then
    // thrown away.
    if (cancel && cancel->load()) {
        maps.clear();
        stats.message = "Cancelled";
        return false;
    }
    // The result is all or nothing. An empty angle list also succeeds, with no maps.
    if (stats.mapsBuilt == static_cast<std::int32_t>(angles.size())) {
        stats.completed = true;
        // No angle gave a timing, so the start value is replaced and does not appear as a
        // measurement.
        if (stats.kernelMsMin == DBL_MAX)
            stats.kernelMsMin = 0.0;
        stats.message = "ok";
        return true;
    }
    if (stats.message.empty())
        stats.message = "OpenCL batch did not finish all requested angles.";
    std::clog << kLogPrefix << "backend=CPU reason=\"" << stats.message << "\"\n";
    maps.clear();
    return false;
}

bool BuildDexelMaps360OpenCL(const std::vector<float>& xs, const std::vector<float>& ys,
                             int radialSegments, float cellSize, std::vector<DexelMap>& maps,
                             OpenCLBatchStats& stats, int angleCount, bool axisFromY)
{
    std::vector<float> angles;
    if (angleCount > 0) {
        // Four angles give 0, 90, 180 and 270; the full turn is left out as it repeats 0.
        // Multiplying by k avoids the rounding error that repeated adding would build up.
        const float step = 360.0f / static_cast<float>(angleCount);
        angles.reserve(static_cast<std::size_t>(angleCount));
        for (int k = 0; k < angleCount; ++k)
            angles.push_back(static_cast<float>(k) * step);
    }
    return BuildDexelMapsOpenCL(xs, ys, radialSegments, cellSize, angles, maps, stats, axisFromY,
                                nullptr);
}

} // namespace cutsim
