// OpenCL side of BVHImp::BVH: upload at initGPU, one kernel per query, and
// the processor fallback when OpenCL is missing or fails.
#include "geometry/Bvh.h"

#include "geometry/BvhFootprintCells.h"
#include "geometry/ElapseTime.h"
#include "geometry/gpu/BvhDiagnostics.h"
#include "geometry/gpu/BvhKernel.h"
#include "geometry/gpu/ClProgramCache.h"

#include <CL/cl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace BVHImp {

namespace {

// Reports a failed step on the standard error stream and hands back success as a bool, so callers
// can chain steps or stop early.
bool clCheck(cl_int err, const char* label)
{
    if (err == CL_SUCCESS)
        return true;
    std::fprintf(stderr, "Error: %s (code: %d)\n", label, err);
    return false;
}

} // namespace

// Owns what lives as long as the uploaded tree: one reference each to the context, the program and
// the four buffers. Any handle may still be null, so a half-filled state can be destroyed when
// initGPU gives up midway. Copying is disabled because two owners would release the same handles
// twice.
struct GpuState
{
    cl_device_id device = nullptr;
    cl_context context = nullptr;
    cl_program program = nullptr;
    cl_mem nodes = nullptr;
    cl_mem tris = nullptr;
    cl_mem triIdx = nullptr;
    cl_mem bounds = nullptr;

    GpuState() = default;
    GpuState(const GpuState&) = delete;
    GpuState& operator=(const GpuState&) = delete;
    ~GpuState()
    {
        for (cl_mem m : {nodes, tris, triIdx, bounds}) {
            if (m != nullptr)
                clReleaseMemObject(m);
        }
        if (program != nullptr)
            clReleaseProgram(program);
        if (context != nullptr)
            clReleaseContext(context);
    }
};

namespace {

// Handed to GpuDeleter as a function pointer, so the delete is compiled here, where GpuState is a
// complete type and its destructor is known.
void deleteGpuState(GpuState* state)
{
    delete state;
}

// One kernel launch with its own queue, kernel and per-query buffers, all
// released when the call ends. Depth-map steps carry the labels the log
// readers know ("arg0".., "clEnqueueNDRangeKernel", "clReleaseMemObject");
// the array queries report with an empty label.
class KernelCall
{
public:
    // Failure is sticky: ok_ starts false, turns true only when queue and kernel both exist, and
    // falls back to false at the first step that fails. From then on buffer(), arg() and run() do
    // nothing, so a query can issue all its steps unchecked and test only the result of run().
    KernelCall(const GpuState& gpu, const char* kernelName, bool namedSteps)
        : gpu_(gpu), named_(namedSteps)
    {
        cl_int err = CL_SUCCESS;
        queue_ = clCreateCommandQueue(gpu.context, gpu.device, 0, &err);
        ok_ = clCheck(err, "clCreateCommandQueue");
        if (!ok_)
            return;
        kernel_ = clCreateKernel(gpu.program, kernelName, &err);
        ok_ = clCheck(err, "clCreateKernel");
    }

    KernelCall(const KernelCall&) = delete;
    KernelCall& operator=(const KernelCall&) = delete;

    ~KernelCall()
    {
        const char* label = named_ ? "clReleaseMemObject" : "";
        for (cl_mem m : buffers_)
            clCheck(clReleaseMemObject(m), label);
        if (queue_ != nullptr)
            clCheck(clReleaseCommandQueue(queue_), label);
        if (kernel_ != nullptr)
            clCheck(clReleaseKernel(kernel_), label);
    }

    // The call keeps ownership of the buffer; the returned handle is for arg() and run() and must
    // not be released by the caller. Host data passed with CL_MEM_COPY_HOST_PTR is copied during
    // creation, so it need not outlive this line.
    cl_mem buffer(cl_mem_flags flags, size_t bytes, const void* host)
    {
        if (!ok_)
            return nullptr;
        cl_int err = CL_SUCCESS;
        cl_mem m = clCreateBuffer(gpu_.context, flags, bytes, const_cast<void*>(host), &err);
        ok_ = clCheck(err, "clCreateBuffer");
        if (m != nullptr)
            buffers_.push_back(m);
        return m;
    }

    // Arguments are numbered by the order of the calls, which must therefore follow the kernel's
    // parameter list exactly. sizeof(T) must equal the size of the kernel's parameter too, which
    // is why callers cast sizes to cl_uint or cl_int instead of passing size_t.
    template <class T> void arg(const T& value)
    {
        if (!ok_)
            return;
        const std::string label = named_ ? "arg" + std::to_string(argIndex_) : std::string();
        ok_ = clCheck(clSetKernelArg(kernel_, argIndex_++, sizeof(T), &value), label.c_str());
    }

    // Launches over the global size, in work-groups of `local` (the
    // platform's choice when null), and reads `bytes` of `output` into
    // target.
    bool run(cl_uint dims, const size_t* global, cl_mem output, size_t bytes, void* target,
             const size_t* local = nullptr)
    {
        if (!ok_)
            return false;
        const char* label = named_ ? "clEnqueueNDRangeKernel" : "";
        ok_ = clCheck(clEnqueueNDRangeKernel(queue_, kernel_, dims, nullptr, global, local, 0,
                                             nullptr, nullptr),
                      label);
        // The queue is in order, so the read starts after the kernel has finished, and CL_TRUE
        // blocks until the data is in target. The buffers can therefore be released as soon as
        // run() has succeeded.
        if (ok_)
            ok_ = clCheck(
                clEnqueueReadBuffer(queue_, output, CL_TRUE, 0, bytes, target, 0, nullptr, nullptr),
                label);
        return ok_;
    }

private:
    // Held by reference: the GpuState must outlive the call, so releaseGPU() may not run during a
    // query.
    const GpuState& gpu_;
    bool named_;
    bool ok_ = false;
    cl_command_queue queue_ = nullptr;
    cl_kernel kernel_ = nullptr;
    cl_uint argIndex_ = 0;
    std::vector<cl_mem> buffers_;
};

// Fills parameters 0 to 2, which all the kernels share. It has to come before any other arg()
// call, or the later arguments land in the wrong places.
void setTreeArgs(KernelCall& call, const GpuState& gpu)
{
    call.arg(gpu.nodes);
    call.arg(gpu.tris);
    call.arg(gpu.triIdx);
}

bool knifeUsable(const float* knife, int width, int height)
{
    return knife != nullptr && width > 0 && height > 0;
}

} // namespace

// Everything is assembled in a local state and moved to gpu_ only after the last upload. A
// non-null gpu_ thus means a complete setup, and each early return leaves it null, so that queries
// run on the processor.
void BVH::initGPU()
{
    if (gpu_ || triCount_ == 0)
        return; // already set up, or nothing to upload: queries answer misses
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    const bool havePlatform = clCheck(clGetPlatformIDs(1, &platform, nullptr), "clGetPlatformIDs");
    const bool haveDevice = clCheck(
        clGetDeviceIDs(platform, CL_DEVICE_TYPE_DEFAULT, 1, &device, nullptr), "clGetDeviceIDs");
    if (!havePlatform || !haveDevice)
        return;

    std::unique_ptr<GpuState, GpuDeleter> state(new GpuState, GpuDeleter(&deleteGpuState));
    state->device = device;
    cl_int err = CL_SUCCESS;
    // The tree's program is the same for every tree: built once a process.
    ClBuiltProgram built = ClProgramCache::shared().program(device, {query_kernel});
    // Taken over before the build is checked, so that a failure below releases them together with
    // the state.
    state->context = built.context;
    state->program = built.program;
    if (!built.ok()) {
        if (built.failedStep == std::string("clBuildProgram"))
            std::fprintf(stderr, "Build Log:\n%s\n", built.log.c_str());
        clCheck(built.status, built.failedStep);
        return;
    }

    // The device gets copies: later changes to the tree in host memory reach the kernels only
    // after releaseGPU() and another initGPU().
    const cl_mem_flags flags = CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR;
    auto upload = [&](size_t bytes, const void* data, cl_mem& target) {
        target = clCreateBuffer(state->context, flags, bytes, const_cast<void*>(data), &err);
        return clCheck(err, "clCreateBuffer");
    };
    const float boundsData[6] = {bounds_.min.x, bounds_.min.y, bounds_.min.z,
                                 bounds_.max.x, bounds_.max.y, bounds_.max.z};
    // The arrays are copied byte for byte, so the host structs must match those declared in
    // query_kernel: 32 bytes for a BVHNode, and 64 for a Tri, whose four float3 take 16 bytes
    // each. Change the layout on both sides together.
    if (!upload(size_t(nodesUsed_) * sizeof(BVHNode), bvhNode_.get(), state->nodes) ||
        !upload(size_t(triCount_) * sizeof(Tri), tri_.get(), state->tris) ||
        !upload(triIdx_.size() * sizeof(uint32_t), triIdx_.data(), state->triIdx) ||
        !upload(sizeof(boundsData), boundsData, state->bounds))
        return;

    gpu_ = std::move(state);
}

// Afterwards hasGPU() is false and queries take the processor path; initGPU() may then upload the
// tree again.
void BVH::releaseGPU()
{
    gpu_.reset();
}

bool BVH::hasGPU() const
{
    return gpu_ != nullptr;
}

// The return value tells who did the work, not whether output is valid: true means the device
// filled it, false that the processor did. Exceptions are a null output, which returns false with
// nothing written, and an empty grid, which writes nothing and returns hasGPU().
bool BVH::IntersectGPUDepthMap(int width, int height, float* output) const
{
    if (output == nullptr) {
        std::printf("error:depthmap is empty!\n");
        return false;
    }
    if (width <= 0 || height <= 0)
        return hasGPU();
    if (gpu_) {
        elapse_time("ocl image load end");
        const size_t count = size_t(width) * size_t(height);
        KernelCall call(*gpu_, "bvh_query_map", true);
        cl_mem out = call.buffer(CL_MEM_WRITE_ONLY, count * sizeof(float), nullptr);
        setTreeArgs(call, *gpu_);
        call.arg(out);
        call.arg(cl_uint(width));
        call.arg(cl_uint(height));
        call.arg(gpu_->bounds);
        const size_t global[2] = {size_t(width), size_t(height)};
        if (call.run(2, global, out, count * sizeof(float), output))
            return true;
    }
    // Reached without a device or after any failed step. It rewrites the whole grid, so nothing a
    // broken read may have left in output survives.
    depthMapCPU(width, height, output);
    return false;
}

// Writes one distance per ray, so output needs room for rays.size() floats; the kernel stores -1
// for a miss. The return value follows the same rule as the depth map's.
bool BVH::IntersectGPUArray(const std::vector<glm::ray>& rays, float* output) const
{
    if (rays.empty())
        return hasGPU();
    if (gpu_) {
        elapse_time("ocl image load end");
        KernelCall call(*gpu_, "bvh_query_array", false);
        cl_mem out = call.buffer(CL_MEM_WRITE_ONLY, rays.size() * sizeof(float), nullptr);
        // The kernel reads each ray as six packed floats, origin then direction, so glm::ray must
        // stay 24 bytes without padding.
        cl_mem in = call.buffer(CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                rays.size() * sizeof(glm::ray), rays.data());
        setTreeArgs(call, *gpu_);
        call.arg(out);
        call.arg(in);
        const size_t global = rays.size();
        if (call.run(1, &global, out, rays.size() * sizeof(float), output))
            return true;
    }
    IntersectCPUArray(rays, output);
    return false;
}

namespace {

// The launch of the cylinder footprint kernel.
bool runFootprintKernel(const GpuState& gpu, const char* kernelName,
                        const std::vector<glm::ray>& rays, const float* knife, int widthKnife,
                        int heightKnife, float pixelStep, float heightMax, float heightMin,
                        float knifeMaxCenter, float* output)
{
    // The knife must hold widthKnife * heightKnife floats and must not be empty, because OpenCL
    // refuses a buffer of size zero. The caller checks this with knifeUsable() first.
    KernelCall call(gpu, kernelName, false);
    const size_t knifeCount = size_t(widthKnife) * size_t(heightKnife);
    cl_mem out = call.buffer(CL_MEM_WRITE_ONLY, rays.size() * sizeof(float), nullptr);
    cl_mem in = call.buffer(CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, rays.size() * sizeof(glm::ray),
                            rays.data());
    cl_mem knifeBuf =
        call.buffer(CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, knifeCount * sizeof(float), knife);
    setTreeArgs(call, gpu);
    call.arg(out);
    call.arg(in);
    call.arg(knifeBuf);
    call.arg(cl_int(widthKnife));
    call.arg(cl_int(heightKnife));
    call.arg(pixelStep);
    call.arg(heightMax);
    call.arg(heightMin);
    call.arg(knifeMaxCenter);
    const size_t global = rays.size();
    return call.run(1, &global, out, rays.size() * sizeof(float), output);
}

} // namespace

bool BVH::IntersectGPUArray(const std::vector<glm::ray>& rays, const float* knife_map_data,
                            int width_knife, int height_knife, float pixel_step, float height_max,
                            float height_min, float knife_max_center, float* output) const
{
    // A single knife is treated as a query of one layer, so both entry points share one kernel and
    // one processor fallback.
    return IntersectGPUFootprints(rays,
                                  {FootprintLayer{knife_map_data, width_knife, height_knife, {}}},
                                  pixel_step, height_max, height_min, knife_max_center, output);
}

namespace {

bool runFootprintsKernel(const GpuState& gpu, const std::vector<glm::ray>& rays,
                         const FootprintCells& cells, float heightMax, float heightMin,
                         float knifeMaxCenter, float* output)
{
    KernelCall call(gpu, "bvh_query_footprints", false);
    cl_mem out = call.buffer(CL_MEM_WRITE_ONLY, rays.size() * sizeof(float), nullptr);
    cl_mem in = call.buffer(CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, rays.size() * sizeof(glm::ray),
                            rays.data());
    cl_mem cellBuf = call.buffer(CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                 cells.cells.size() * sizeof(FootprintCell), cells.cells.data());
    setTreeArgs(call, gpu);
    call.arg(out);
    call.arg(in);
    call.arg(cellBuf);
    call.arg(cl_uint(cells.cells.size()));
    // Both values are bit masks indexed by layer number, not counts. With layers = 7 and
    // layersWithCells = 5, layer 1 has no cell; the kernel then counts a layer as missed and
    // raises an answer below heightMin to heightMin.
    call.arg(cl_uint(cells.layers));
    call.arg(cl_uint(cells.layersWithCells));
    // Casts start at heightMax, and a hit at distance t under a cell of height k gives heightMax -
    // t + k. With heightMax 100, t 40, k 2 and knifeMaxCenter 5, the candidate is 62 and the
    // answer 57.
    call.arg(heightMax);
    call.arg(heightMin);
    call.arg(knifeMaxCenter);
    // A ray a work-group: each walks its own way through the tree, so
    // groups gain nothing from vector lanes, and the large groups PoCL
    // picks on its own leave most cores idle on the few hundred rays of a
    // refining query.
    const size_t global = rays.size();
    const size_t local = 1;
    return call.run(1, &global, out, rays.size() * sizeof(float), output, &local);
}

} // namespace

// Flattens all layers into one list of cells, so that a single launch finds the largest answer
// over the layers for each ray.
bool BVH::IntersectGPUFootprints(const std::vector<glm::ray>& rays,
                                 const std::vector<FootprintLayer>& layers, float pixel_step,
                                 float height_max, float height_min, float knife_max_center,
                                 float* output) const
{
    if (rays.empty())
        return hasGPU();
    const FootprintCells cells = footprintCells(layers, pixel_step);
    // Answered here because a cell buffer of size zero cannot be created. The kernel would give
    // the same heights, as a ray without any hit ends at heightMin.
    if (gpu_ && cells.cells.empty()) {
        std::fill(output, output + rays.size(), height_min); // no cell to cast
        return true;
    }
    if (gpu_) {
        elapse_time("ocl image load end");
        if (runFootprintsKernel(*gpu_, rays, cells, height_max, height_min, knife_max_center,
                                output))
            return true;
    }
    // The fallback starts from the original layers, not from the flattened cells, and overwrites
    // every answer.
    IntersectCPUFootprints(rays, layers, pixel_step, height_max, height_min, knife_max_center,
                           output);
    return false;
}

bool BVH::IntersectGPUArrayCylinder(const std::vector<glm::ray>& rays, const float* knife_map_data,
                                    int width_knife, int height_knife, float pixel_step,
                                    float height_max, float height_min, float knife_max_center,
                                    float* output) const
{
    if (rays.empty())
        return hasGPU();
    // The kernel reads the knife's centre cell unconditionally, so an unusable knife must not get
    // that far. cylinderCPU fills in heightMin for the same case, which keeps both paths alike.
    if (gpu_ && !knifeUsable(knife_map_data, width_knife, height_knife)) {
        std::fill(output, output + rays.size(), height_min);
        return true;
    }
    if (gpu_ && runFootprintKernel(*gpu_, "bvh_query_array_cylinder", rays, knife_map_data,
                                   width_knife, height_knife, pixel_step, height_max, height_min,
                                   knife_max_center, output))
        return true;
    cylinderCPU(rays, knife_map_data, width_knife, height_knife, pixel_step, height_min, output);
    return false;
}

} // namespace BVHImp
