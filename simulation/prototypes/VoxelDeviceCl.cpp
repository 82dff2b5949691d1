/*
 * Runs the steps of the voxel pipeline as OpenCL kernels over buffers that stay on the device.
 * create sets up the queue, program and kernels; upload must follow before any cut, surface points
 * or depth image, because those pass the buffers and sizes kept in State as kernel arguments. A
 * launch only enqueues work, while the blocking reads and writes on the same in-order queue make
 * the host wait for what was enqueued before them. The calls of a step are chained with &&, so the
 * first failure is printed and the rest of the step is skipped.
 */
#include "simulation/prototypes/VoxelDeviceCl.h"

#include "geometry/gpu/ClProgramCache.h"
#include "geometry/gpu/OpenCLManager.h"
#include "simulation/prototypes/VoxelKernelSource.h"

#include <CL/cl.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

namespace voxel {

// Named, not anonymous: State holds these and is declared in the header.
namespace clres {

// One owned OpenCL object, released once.
template <class T, cl_int (*Release)(T)> class ClHandle
{
public:
    ClHandle() = default;
    explicit ClHandle(T h) : handle(h) {}
    ~ClHandle() { reset(); }
    // The source is left null, so its destructor releases nothing and the object keeps one owner.
    ClHandle(ClHandle&& o) noexcept : handle(std::exchange(o.handle, nullptr)) {}
    ClHandle& operator=(ClHandle&& o) noexcept
    {
        // Without this test a self-move would release the handle and then keep the stale value.
        if (this != &o) {
            reset();
            handle = std::exchange(o.handle, nullptr);
        }
        return *this;
    }
    ClHandle(const ClHandle&) = delete;
    ClHandle& operator=(const ClHandle&) = delete;
    // Takes over the caller's reference to h without retaining it. Passing the handle already held
    // would release it first and then store it, so h must carry a reference of its own.
    void reset(T h = nullptr)
    {
        if (handle)
            Release(handle);
        handle = h;
    }
    T get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }

private:
    T handle = nullptr;
};

using Context = ClHandle<cl_context, clReleaseContext>;
using Queue = ClHandle<cl_command_queue, clReleaseCommandQueue>;
using Program = ClHandle<cl_program, clReleaseProgram>;
using Kernel = ClHandle<cl_kernel, clReleaseKernel>;
using Buffer = ClHandle<cl_mem, clReleaseMemObject>;

} // namespace clres

using clres::Buffer;
using clres::Context;
using clres::Kernel;
using clres::Program;
using clres::Queue;

namespace {

// Returns the status as a bool so that callers can chain steps with &&; step ends up in the
// printed message.
bool ok(cl_int err, const char* step)
{
    if (err == CL_SUCCESS)
        return true;
    std::cerr << "Voxel pipeline: " << step << " failed: " << OpenCLManager::getErrorString(err)
              << std::endl;
    return false;
}

// The values index both kKernelNames and State::kernels, so a new kernel goes before kKernelCount
// and at the same place in the name table.
enum KernelId {
    kCellIntersection,
    kCellIntersectionMultiple,
    kSpheresCoarse,
    kSpheresFine,
    kSphereToDepth,
    kSphereToDepthDebug,
    kVectorAdd,
    kClearScreen,
    kAssembleSubcell,
    kSmoothImage,
    kKernelCount
};

const char* const kKernelNames[kKernelCount] = {"kernel_cell_intersection",
                                                "kernel_cell_intersection_multiple",
                                                "kernel_generate_spheres_coarse",
                                                "kernel_generate_spheres_fine",
                                                "kernel_sphere_to_depth",
                                                "kernel_sphere_to_depth_debug",
                                                "vector_add",
                                                "kernel_clear_screen",
                                                "kernel_assemble_subcell",
                                                "kernel_smooth_image"};

} // namespace

// The sizes here are the host's record of what the buffers hold. Launches and read-backs rely on
// them, so they have to change together with the buffers.
struct VoxelDeviceCl::State
{
    cl_device_id device = nullptr;
    // Members are destroyed in reverse order, so the buffers, kernels, program and queue give back
    // their references before the context does.
    Context context;
    Queue queue;
    Program program;
    Kernel kernels[kKernelCount];
    Buffer cells, tool, toolArray, pool, poolCount, spheres, sphereCount, matrix, depth, debug;
    int cellCount = 0;
    int poolCapacity = 0;
    int sphereCapacity = 0;
    int depthWidth = 0;
    int depthHeight = 0;

    // OpenCL copies sizeof(T) bytes from the address given. For a buffer T is cl_mem, so the
    // handle itself is passed and not the memory behind it; a scalar's type must have the size the
    // kernel declares.
    template <class T> bool arg(cl_kernel k, cl_uint index, const T& value)
    {
        return ok(clSetKernelArg(k, index, sizeof(T), &value), "setting a kernel argument");
    }
    bool launch(cl_kernel k, size_t items, const char* what)
    {
        // A global size of zero is an error in older OpenCL versions, so an empty launch counts as
        // done.
        if (items == 0)
            return true;
        return ok(clEnqueueNDRangeKernel(queue.get(), k, 1, nullptr, &items, nullptr, 0, nullptr,
                                         nullptr),
                  what);
    }
    // CL_TRUE makes the call wait, so data may be a local variable of the caller. Size must not
    // exceed the buffer, as nothing here compares the two.
    bool write(const Buffer& b, size_t size, const void* data)
    {
        return ok(
            clEnqueueWriteBuffer(queue.get(), b.get(), CL_TRUE, 0, size, data, 0, nullptr, nullptr),
            "writing a buffer");
    }
    bool read(const Buffer& b, size_t size, void* data)
    {
        return ok(
            clEnqueueReadBuffer(queue.get(), b.get(), CL_TRUE, 0, size, data, 0, nullptr, nullptr),
            "reading a buffer");
    }
    // With data the contents are copied during creation, so the source may go away afterwards;
    // without data they are undefined until something writes them. A failure is printed and gives
    // an empty handle, which callers test.
    Buffer make(cl_mem_flags flags, size_t size, const void* data)
    {
        cl_int err = CL_SUCCESS;
        cl_mem m = clCreateBuffer(context.get(), flags | (data ? CL_MEM_COPY_HOST_PTR : 0), size,
                                  const_cast<void*>(data), &err);
        if (!ok(err, "creating a buffer"))
            return Buffer();
        return Buffer(m);
    }
};

std::unique_ptr<VoxelDeviceCl> VoxelDeviceCl::create(int platformIndex)
{
    cl_uint count = 0;
    if (clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS || count == 0) {
        std::cerr << "No OpenCL platforms found." << std::endl;
        return nullptr;
    }
    // With two platforms the indices 0 and 1 pass. The negative test comes first so that the cast
    // only sees values that fit.
    if (platformIndex < 0 || static_cast<cl_uint>(platformIndex) >= count) {
        std::cout << "invaid opencl platform index" << std::flush;
        return nullptr;
    }
    std::vector<cl_platform_id> platforms(count);
    if (!ok(clGetPlatformIDs(count, platforms.data(), nullptr), "listing the platforms"))
        return nullptr;
    // From here on an early return destroys State, which releases whatever was made so far.
    auto s = std::make_unique<State>();
    if (clGetDeviceIDs(platforms[platformIndex], CL_DEVICE_TYPE_DEFAULT, 1, &s->device, nullptr) !=
        CL_SUCCESS) {
        std::cerr << "Failed to create OpenCL context." << std::endl;
        return nullptr;
    }
    // The program is built once a process and device (ClProgramCache), in
    // the device's shared context: a new pipeline no longer compiles it.
    ClBuiltProgram built = ClProgramCache::shared().program(
        s->device, {kKernelSourcePieces[0], kKernelSourcePieces[1], kKernelSourcePieces[2]});
    // The handles release both objects in the end, so each must arrive with a reference that
    // belongs to this device. The program may be null here; the checks below sort out which
    // message fits.
    s->context.reset(built.context);
    s->program.reset(built.program);
    if (!s->context) {
        std::cerr << "Failed to create OpenCL context." << std::endl;
        return nullptr;
    }
    cl_int err = CL_SUCCESS;
    // Properties of 0 give an in-order queue. The steps pass no events between commands, so
    // out-of-order execution would let a read overtake the kernel whose result it fetches.
    s->queue.reset(clCreateCommandQueue(s->context.get(), s->device, 0, &err));
    if (err != CL_SUCCESS || !s->queue) {
        std::cerr << "Failed to create OpenCL command queue." << std::endl;
        return nullptr;
    }
    if (!s->program && built.failedStep == std::string("clCreateProgramWithSource")) {
        std::cerr << "Failed to create OpenCL program." << std::endl;
        return nullptr;
    }
    if (!s->program) {
        std::cerr << "Build Log:\n" << built.log << std::endl;
        return nullptr;
    }
    // Every name in the table must exist in the built program; a single missing one makes create
    // return null.
    for (int k = 0; k < kKernelCount; ++k) {
        s->kernels[k].reset(clCreateKernel(s->program.get(), kKernelNames[k], &err));
        if (err != CL_SUCCESS) {
            std::cerr << "Failed to create OpenCL kernel." << err << std::endl;
            if (err == CL_INVALID_KERNEL_NAME)
                std::cerr << "CL_INVALID_KERNEL_NAME" << std::endl;
            else if (err == CL_INVALID_PROGRAM_EXECUTABLE)
                std::cerr << "CL_INVALID_PROGRAM_EXECUTABLE" << std::endl;
            else if (err == CL_INVALID_PROGRAM)
                std::cerr << "CL_INVALID_PROGRAM" << std::endl;
            return nullptr;
        }
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<VoxelDeviceCl>(new VoxelDeviceCl(std::move(s)));
}

VoxelDeviceCl::VoxelDeviceCl(std::unique_ptr<State> s) : state(std::move(s))
{
}

// Cuts return while their kernels may still be running, so the queue is drained before State
// releases its handles.
VoxelDeviceCl::~VoxelDeviceCl()
{
    if (state && state->queue)
        clFinish(state->queue.get());
}

std::string VoxelDeviceCl::name() const
{
    // The first call asks for the length, which counts the terminating null: a name of 3
    // characters gives 4. The loop below strips that null, which std::string would otherwise keep
    // as a character.
    size_t size = 0;
    clGetDeviceInfo(state->device, CL_DEVICE_NAME, 0, nullptr, &size);
    std::string n(size, '\0');
    clGetDeviceInfo(state->device, CL_DEVICE_NAME, size, n.data(), nullptr);
    while (!n.empty() && n.back() == '\0')
        n.pop_back();
    return n;
}

std::uint64_t VoxelDeviceCl::maxAllocation() const
{
    cl_ulong bytes = 0;
    if (!ok(clGetDeviceInfo(state->device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(bytes), &bytes,
                            nullptr),
            "asking the largest allocation"))
        return 0;
    return bytes;
}

// Cells and pool must not be null, as both are dereferenced at once. Calling it again replaces the
// buffers through move assignment. All of them are attempted before the result is formed, so after
// false some may be valid and others empty.
bool VoxelDeviceCl::upload(const VoxelBuffers& b)
{
    State& s = *state;
    s.cellCount = static_cast<int>(b.cells->size());
    s.poolCapacity = static_cast<int>(b.pool->size());
    s.sphereCapacity = b.sphereCapacity;
    s.depthWidth = b.depthWidth;
    s.depthHeight = b.depthHeight;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A zero-sized buffer is invalid; empty ones get one element.
    auto atLeast = [](size_t n, size_t unit) { return (n == 0 ? 1 : n) * unit; };
    s.cells = s.make(CL_MEM_READ_WRITE, atLeast(b.cells->size(), sizeof(Cell)), b.cells->data());
    s.tool = s.make(CL_MEM_READ_ONLY, sizeof(HostToolModel), b.tool);
    s.pool =
        s.make(CL_MEM_READ_WRITE, atLeast(b.pool->size(), sizeof(MapCellPool)), b.pool->data());
    s.poolCount = s.make(CL_MEM_READ_WRITE, sizeof(int), &b.poolTop);
    s.spheres = s.make(CL_MEM_WRITE_ONLY,
                       atLeast(static_cast<size_t>(b.sphereCapacity), sizeof(Sphere)), nullptr);
    s.sphereCount = s.make(CL_MEM_READ_WRITE, sizeof(int), &b.sphereCount);
    s.matrix = s.make(CL_MEM_READ_ONLY, sizeof(identity), identity);
    s.depth =
        s.make(CL_MEM_READ_WRITE,
               atLeast(static_cast<size_t>(b.depthWidth) * b.depthHeight, sizeof(float)), nullptr);
    s.debug = s.make(CL_MEM_READ_WRITE, 20 * sizeof(int), nullptr);
    return s.cells && s.tool && s.pool && s.poolCount && s.spheres && s.sphereCount && s.matrix &&
           s.depth && s.debug;
}

bool VoxelDeviceCl::writeTool(const HostToolModel& t)
{
    return state->write(state->tool, sizeof(t), &t);
}

// One work item runs per cell. True means that the kernel was enqueued, not that the cut is
// finished; a later blocking read waits for it.
bool VoxelDeviceCl::intersection(float scale)
{
    State& s = *state;
    cl_kernel k = s.kernels[kCellIntersection].get();
    return s.arg(k, 0, s.cells.get()) && s.arg(k, 1, s.cellCount) && s.arg(k, 2, scale) &&
           s.arg(k, 3, s.tool.get()) && s.arg(k, 4, s.pool.get()) && s.arg(k, 5, s.poolCapacity) &&
           s.arg(k, 6, s.poolCount.get()) && s.arg(k, 7, s.debug.get()) &&
           s.launch(k, static_cast<size_t>(s.cellCount), "cutting the tool");
}

bool VoxelDeviceCl::intersectionMultiple(float scale, const std::vector<ToolModel>& tools)
{
    State& s = *state;
    if (tools.empty())
        return true;
    // The positions are copied into a new buffer on each call. Replacing the previous one is
    // allowed while a queued kernel still uses it, since OpenCL deletes a memory object only after
    // such commands finish.
    s.toolArray = s.make(CL_MEM_READ_ONLY, tools.size() * sizeof(ToolModel), tools.data());
    if (!s.toolArray)
        return false;
    const int n = static_cast<int>(tools.size());
    cl_kernel k = s.kernels[kCellIntersectionMultiple].get();
    return s.arg(k, 0, s.cells.get()) && s.arg(k, 1, s.cellCount) && s.arg(k, 2, scale) &&
           s.arg(k, 3, s.toolArray.get()) && s.arg(k, 4, n) && s.arg(k, 5, s.pool.get()) &&
           s.arg(k, 6, s.poolCapacity) && s.arg(k, 7, s.poolCount.get()) &&
           s.arg(k, 8, s.debug.get()) &&
           s.launch(k, static_cast<size_t>(s.cellCount), "cutting the tool positions");
}

// Compaction is launched as a single work item, unlike the cuts with one per cell. The last read
// blocks, so the kernel has finished when this returns.
bool VoxelDeviceCl::assemble()
{
    State& s = *state;
    cl_kernel k = s.kernels[kAssembleSubcell].get();
    int count = 0;
    return s.read(s.poolCount, sizeof(int), &count) && s.arg(k, 0, s.cells.get()) &&
           s.arg(k, 1, s.cellCount) && s.arg(k, 2, s.pool.get()) &&
           s.arg(k, 3, s.poolCount.get()) && s.launch(k, 1, "compacting the pool") &&
           s.read(s.poolCount, sizeof(int), &count);
}

// The counter is set back to 0 first, as the kernel would otherwise go on from the previous run.
// The result is not capped: with a capacity of 1000 it may be 1200, and readSpheres then returns
// 1000. A failure gives 0, the same as no surface points.
int VoxelDeviceCl::generateSpheres(bool coarse, float scale)
{
    State& s = *state;
    int count = 0;
    cl_kernel k = s.kernels[coarse ? kSpheresCoarse : kSpheresFine].get();
    const bool done = s.write(s.sphereCount, sizeof(int), &count) && s.arg(k, 0, s.cells.get()) &&
                      s.arg(k, 1, s.cellCount) && s.arg(k, 2, s.pool.get()) &&
                      s.arg(k, 3, s.poolCapacity) && s.arg(k, 4, scale) &&
                      s.arg(k, 5, s.spheres.get()) && s.arg(k, 6, s.sphereCount.get()) &&
                      s.arg(k, 7, s.sphereCapacity) &&
                      s.launch(k, static_cast<size_t>(s.cellCount), "making surface points") &&
                      s.read(s.sphereCount, sizeof(int), &count);
    return done ? count : 0;
}

bool VoxelDeviceCl::depthImage(const float matrix[16], int sphereCount, int width, int height,
                               std::vector<float>& out)
{
    State& s = *state;
    // The buffer is remade only when the size changes. Should that fail, the new size is already
    // stored but depth is empty, and the test on depth makes the next call try again.
    if (width != s.depthWidth || height != s.depthHeight || !s.depth) {
        s.depthWidth = width;
        s.depthHeight = height;
        s.depth = s.make(CL_MEM_READ_WRITE,
                         static_cast<size_t>(width > 0 ? width : 1) * (height > 0 ? height : 1) *
                             sizeof(float),
                         nullptr);
        if (!s.depth)
            return false;
    }
    const size_t pixels = static_cast<size_t>(width) * height;
    out.assign(pixels, 0.0f);
    cl_kernel clear = s.kernels[kClearScreen].get();
    cl_kernel splat = s.kernels[kSphereToDepth].get();
    // A negative count becomes 0; cast directly, -1 would turn into 4294967295 work items.
    const cl_uint n = static_cast<cl_uint>(sphereCount > 0 ? sphereCount : 0);
    const cl_uint w = static_cast<cl_uint>(width), h = static_cast<cl_uint>(height);
    // Clearing runs one item per pixel and splatting one per sphere, in that order on the queue.
    // With no spheres the cleared image is read back; with no pixels the read is skipped, since
    // OpenCL may reject a size of zero.
    return s.arg(clear, 0, s.depth.get()) && s.launch(clear, pixels, "clearing the depth image") &&
           s.write(s.matrix, 16 * sizeof(float), matrix) && s.arg(splat, 0, s.matrix.get()) &&
           s.arg(splat, 1, s.spheres.get()) && s.arg(splat, 2, n) &&
           s.arg(splat, 3, s.depth.get()) && s.arg(splat, 4, w) && s.arg(splat, 5, h) &&
           s.launch(splat, n, "splatting the surface points") &&
           (pixels == 0 || s.read(s.depth, pixels * sizeof(float), out.data()));
}

// Drops the buffers of the cutting steps but keeps spheres, matrix and depth, so depthImage and
// readSpheres still work. Afterwards readCells and readPool return empty vectors, and upload is
// needed before cutting again.
void VoxelDeviceCl::release()
{
    State& s = *state;
    clFinish(s.queue.get());
    s.cells.reset();
    s.tool.reset();
    s.pool.reset();
    s.poolCount.reset();
    s.sphereCount.reset();
    s.debug.reset();
}

std::vector<Cell> VoxelDeviceCl::readCells()
{
    // An empty result stands for no cells, no buffer or a failed read alike. The empty test also
    // keeps the placeholder element of an empty upload from being read.
    std::vector<Cell> out(static_cast<size_t>(state->cellCount));
    if (out.empty() || !state->cells ||
        !state->read(state->cells, out.size() * sizeof(Cell), out.data()))
        out.clear();
    return out;
}

// Fetches all poolCapacity entries whatever the counter says; 1000 entries are 1028000 bytes.
std::vector<MapCellPool> VoxelDeviceCl::readPool()
{
    std::vector<MapCellPool> out(static_cast<size_t>(state->poolCapacity));
    if (out.empty() || !state->pool ||
        !state->read(state->pool, out.size() * sizeof(MapCellPool), out.data()))
        out.clear();
    return out;
}

// Returns -1 on failure, because 0 is a valid counter value.
int VoxelDeviceCl::readPoolCount()
{
    int count = 0;
    if (!state->poolCount || !state->read(state->poolCount, sizeof(int), &count))
        return -1;
    return count;
}

std::vector<Sphere> VoxelDeviceCl::readSpheres(int count)
{
    // Before the first upload the capacity is 0, so the missing buffer is not touched.
    const int n = std::min(std::max(count, 0), state->sphereCapacity);
    std::vector<Sphere> out(static_cast<size_t>(n));
    if (n > 0 && !state->read(state->spheres, out.size() * sizeof(Sphere), out.data()))
        out.clear();
    return out;
}

} // namespace voxel
