#include "geometry/gpu/OpenCLManager.h"

#include "geometry/gpu/KernelCacheLock.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <locale>
#include <sstream>
#include <vector>

namespace {

// Text up to the first zero byte of a zero-filled buffer.
std::string untilZero(const std::vector<char>& buffer)
{
    return std::string(buffer.data());
}

} // namespace

OpenCLManager::~OpenCLManager()
{
    cleanup();
    if (lastEvent != nullptr)
        clReleaseEvent(lastEvent);
}

void OpenCLManager::cleanup()
{
    if (kernel != nullptr && kernelCreated)
        clReleaseKernel(kernel);
    kernel = nullptr;
    if (program != nullptr && programCreated)
        clReleaseProgram(program);
    program = nullptr;
    if (queue != nullptr)
        clReleaseCommandQueue(queue);
    queue = nullptr;
    if (context != nullptr)
        clReleaseContext(context);
    context = nullptr;
    platform = nullptr;
    device = nullptr;
    initialized = false;
    programCreated = false;
    programBuilt = false;
    kernelCreated = false;
}

bool OpenCLManager::initialize(cl_device_type type)
{
    cleanup();
    cl_uint count = 0;
    if (!checkError(clGetPlatformIDs(0, nullptr, &count), "获取平台数量") || count == 0)
        return false;
    std::vector<cl_platform_id> platforms(count);
    if (!checkError(clGetPlatformIDs(count, platforms.data(), nullptr), "获取平台列表"))
        return false;
    bool found = false;
    for (cl_platform_id p : platforms) {
        platform = p;
        cl_uint devices = 0;
        if (clGetDeviceIDs(p, type, 0, nullptr, &devices) != CL_SUCCESS || devices == 0)
            continue;
        std::vector<cl_device_id> ids(devices);
        if (checkError(clGetDeviceIDs(p, type, devices, ids.data(), nullptr), "获取设备列表")) {
            device = ids.front();
            found = true;
            break;
        }
    }
    if (!found) {
        std::cerr << "未找到合适的设备" << std::endl;
        return false;
    }
    return finishInitialization();
}

bool OpenCLManager::initializeWithPlatformDevice(unsigned platformIndex, unsigned deviceIndex,
                                                 cl_device_type type)
{
    cleanup();
    cl_uint count = 0;
    if (!checkError(clGetPlatformIDs(0, nullptr, &count), "获取平台数量") || count == 0)
        return false;
    if (platformIndex >= count) {
        std::cerr << "平台索引超出范围" << std::endl;
        return false;
    }
    std::vector<cl_platform_id> platforms(count);
    if (!checkError(clGetPlatformIDs(count, platforms.data(), nullptr), "获取平台列表"))
        return false;
    platform = platforms[platformIndex];
    cl_uint devices = 0;
    if (!checkError(clGetDeviceIDs(platform, type, 0, nullptr, &devices), "获取设备数量") ||
        devices == 0)
        return false;
    if (deviceIndex >= devices) {
        std::cerr << "设备索引超出范围" << std::endl;
        return false;
    }
    std::vector<cl_device_id> ids(devices);
    if (!checkError(clGetDeviceIDs(platform, type, devices, ids.data(), nullptr), "获取设备列表"))
        return false;
    device = ids[deviceIndex];
    return finishInitialization();
}

bool OpenCLManager::finishInitialization()
{
    cl_int err = CL_SUCCESS;
    context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &err);
    if (!checkError(err, "创建上下文"))
        return false;
    queue = clCreateCommandQueue(context, device, CL_QUEUE_PROFILING_ENABLE, &err);
    if (!checkError(err, "创建命令队列"))
        return false;
    initialized = true;
    return true;
}

bool OpenCLManager::createProgramFromSource(const std::string& source)
{
    if (!initialized) {
        std::cerr << "OpenCL未初始化" << std::endl;
        return false;
    }
    if (programCreated) {
        clReleaseProgram(program);
        program = nullptr;
        programCreated = false;
        programBuilt = false;
    }
    const char* text = source.c_str();
    const size_t length = source.size();
    cl_int err = CL_SUCCESS;
    program = clCreateProgramWithSource(context, 1, &text, &length, &err);
    if (!checkError(err, "创建程序"))
        return false;
    programCreated = true;
    programBuilt = false;
    return true;
}

bool OpenCLManager::createProgramFromFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        std::cerr << "无法打开文件: " << path << std::endl;
        return false;
    }
    const std::string source((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    return createProgramFromSource(source);
}

bool OpenCLManager::buildProgram(const std::string& options)
{
    if (!programCreated) {
        std::cerr << "程序未创建" << std::endl;
        return false;
    }
    cl_int err = CL_SUCCESS;
    {
        const KernelCacheLock cacheTurn;
        err = clBuildProgram(program, 1, &device, options.c_str(), nullptr, nullptr);
    }
    if (err == CL_SUCCESS) {
        programBuilt = true;
        return true;
    }
    std::cerr << "程序构建失败: " << getErrorString(err) << std::endl;
    std::cerr << "构建日志: " << getBuildLog() << std::endl;
    return false;
}

std::string OpenCLManager::getBuildLog() const
{
    if (program == nullptr || !programCreated)
        return "程序未创建";
    size_t size = 0;
    if (!checkError(clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size),
                    "获取构建日志大小"))
        return std::string();
    std::vector<char> log(size + 1, '\0');
    if (!checkError(
            clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr),
            "获取构建日志"))
        return std::string();
    return untilZero(log);
}

bool OpenCLManager::createKernel(const std::string& name)
{
    if (!programBuilt) {
        std::cerr << "程序未构建" << std::endl;
        return false;
    }
    if (kernelCreated) {
        clReleaseKernel(kernel);
        kernel = nullptr;
        kernelCreated = false;
    }
    cl_int err = CL_SUCCESS;
    kernel = clCreateKernel(program, name.c_str(), &err);
    if (!checkError(err, "创建内核")) {
        kernel = nullptr;
        return false;
    }
    kernelCreated = true;
    return true;
}

bool OpenCLManager::setKernelArg(unsigned index, size_t size, const void* value)
{
    if (!kernelCreated) {
        std::cerr << "内核未创建" << std::endl;
        return false;
    }
    return checkError(clSetKernelArg(kernel, index, size, value), "设置内核参数");
}

cl_mem OpenCLManager::createBuffer(cl_mem_flags flags, size_t size, void* hostPtr)
{
    if (!initialized) {
        std::cerr << "OpenCL未初始化" << std::endl;
        return nullptr;
    }
    cl_int err = CL_SUCCESS;
    cl_mem buffer = clCreateBuffer(context, flags, size, hostPtr, &err);
    if (!checkError(err, "创建缓冲区"))
        return nullptr;
    return buffer;
}

bool OpenCLManager::releaseBuffer(cl_mem buffer)
{
    if (buffer == nullptr)
        return true;
    return checkError(clReleaseMemObject(buffer), "释放缓冲区");
}

void OpenCLManager::updateBuffer(cl_mem buffer, size_t size, const void* data)
{
    checkError(clEnqueueWriteBuffer(queue, buffer, CL_TRUE, 0, size, data, 0, nullptr, nullptr),
               "update缓冲区");
}

bool OpenCLManager::writeBuffer(cl_mem buffer, size_t offset, size_t size, const void* data,
                                bool blocking)
{
    return checkError(clEnqueueWriteBuffer(queue, buffer, blocking ? CL_TRUE : CL_FALSE, offset,
                                           size, data, 0, nullptr, nullptr),
                      "写入缓冲区");
}

bool OpenCLManager::readBuffer(cl_mem buffer, size_t offset, size_t size, void* target,
                               bool blocking)
{
    return checkError(clEnqueueReadBuffer(queue, buffer, blocking ? CL_TRUE : CL_FALSE, offset,
                                          size, target, 0, nullptr, nullptr),
                      "读取缓冲区");
}

bool OpenCLManager::executeKernel(size_t globalSize, size_t localSize)
{
    return executeKernelNDRange(1, &globalSize, localSize != 0 ? &localSize : nullptr);
}

bool OpenCLManager::executeKernel(int dims, const size_t* globalSizes, size_t localSize)
{
    const bool passLocal = dims == 1 && localSize != 0;
    return executeKernelNDRange(unsigned(dims), globalSizes, passLocal ? &localSize : nullptr);
}

bool OpenCLManager::executeKernelNDRange(unsigned dims, const size_t* global, const size_t* local)
{
    if (!kernelCreated) {
        std::cerr << "内核未创建" << std::endl;
        return false;
    }
    if (lastEvent != nullptr) {
        clReleaseEvent(lastEvent);
        lastEvent = nullptr;
    }
    lastLaunchOk = checkError(
        clEnqueueNDRangeKernel(queue, kernel, dims, nullptr, global, local, 0, nullptr, &lastEvent),
        "执行内核");
    const bool finished = checkError(clFinish(queue), "等待命令完成");
    // A launch that was never enqueued is a failure even when the queue drains.
    return lastLaunchOk && finished;
}

std::string OpenCLManager::getPlatformInfoString(cl_platform_id id, cl_platform_info param) const
{
    size_t size = 0;
    if (!checkError(clGetPlatformInfo(id, param, 0, nullptr, &size), "获取平台信息大小"))
        return std::string();
    std::vector<char> value(size + 1, '\0');
    if (!checkError(clGetPlatformInfo(id, param, size, value.data(), nullptr), "获取平台信息"))
        return std::string();
    return untilZero(value);
}

std::string OpenCLManager::getDeviceInfoString(cl_device_id id, cl_device_info param) const
{
    if (param == CL_DEVICE_MAX_COMPUTE_UNITS) {
        cl_uint units = 0;
        if (!checkError(clGetDeviceInfo(id, param, sizeof(units), &units, nullptr), "获取设备信息"))
            return "N/A";
        return std::to_string(units);
    }
    if (param == CL_DEVICE_GLOBAL_MEM_SIZE) {
        cl_ulong bytes = 0;
        if (!checkError(clGetDeviceInfo(id, param, sizeof(bytes), &bytes, nullptr), "获取设备信息"))
            return "N/A";
        return std::to_string(bytes);
    }
    size_t size = 0;
    if (!checkError(clGetDeviceInfo(id, param, 0, nullptr, &size), "获取设备信息大小"))
        return "N/A";
    std::vector<char> value(size + 1, '\0');
    if (!checkError(clGetDeviceInfo(id, param, size, value.data(), nullptr), "获取设备信息"))
        return "N/A";
    return untilZero(value);
}

std::string OpenCLManager::getPlatformInfo() const
{
    if (platform == nullptr)
        return "未选择平台";
    return "平台名称: " + getPlatformInfoString(platform, CL_PLATFORM_NAME) + "\n" +
           "平台厂商: " + getPlatformInfoString(platform, CL_PLATFORM_VENDOR) + "\n" +
           "平台版本: " + getPlatformInfoString(platform, CL_PLATFORM_VERSION) + "\n";
}

std::string OpenCLManager::getDeviceInfo() const
{
    if (device == nullptr)
        return "未选择设备";
    return "设备名称: " + getDeviceInfoString(device, CL_DEVICE_NAME) + "\n" +
           "设备厂商: " + getDeviceInfoString(device, CL_DEVICE_VENDOR) + "\n" +
           "设备版本: " + getDeviceInfoString(device, CL_DEVICE_VERSION) + "\n" +
           "计算单元: " + getDeviceInfoString(device, CL_DEVICE_MAX_COMPUTE_UNITS) + "\n" +
           "全局内存: " + getDeviceInfoString(device, CL_DEVICE_GLOBAL_MEM_SIZE) + " bytes\n";
}

void OpenCLManager::printProfilingInfo() const
{
    if (!lastLaunchOk || lastEvent == nullptr) {
        std::cout << "无性能分析信息可用" << std::endl;
        return;
    }
    cl_ulong queued = 0, submitted = 0, started = 0, ended = 0;
    const struct
    {
        cl_profiling_info param;
        cl_ulong* value;
        const char* step;
    } reads[] = {{CL_PROFILING_COMMAND_QUEUED, &queued, "获取排队时间"},
                 {CL_PROFILING_COMMAND_SUBMIT, &submitted, "获取提交时间"},
                 {CL_PROFILING_COMMAND_START, &started, "获取开始时间"},
                 {CL_PROFILING_COMMAND_END, &ended, "获取结束时间"}};
    for (const auto& r : reads) {
        if (!checkError(
                clGetEventProfilingInfo(lastEvent, r.param, sizeof(cl_ulong), r.value, nullptr),
                r.step))
            return;
    }
    auto ms = [](cl_ulong from, cl_ulong to) { return double(to - from) * 1e-6; };
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "性能分析信息:\n"
         << "  总执行时间: " << ms(started, ended) << " ms\n"
         << "  排队时间: " << ms(queued, submitted) << " ms\n"
         << "  提交到开始时间: " << ms(submitted, started) << " ms\n";
    std::cout << text.str() << std::flush;
}

bool OpenCLManager::checkError(cl_int err, const std::string& step) const
{
    if (err == CL_SUCCESS)
        return true;
    std::cerr << "OpenCL错误在 " << step << ": " << getErrorString(err) << std::endl;
    return false;
}

std::string OpenCLManager::getErrorString(cl_int err)
{
    static const char* const low[] = {
        "CL_SUCCESS",
        "CL_DEVICE_NOT_FOUND",
        "CL_DEVICE_NOT_AVAILABLE",
        "CL_COMPILER_NOT_AVAILABLE",
        "CL_MEM_OBJECT_ALLOCATION_FAILURE",
        "CL_OUT_OF_RESOURCES",
        "CL_OUT_OF_HOST_MEMORY",
        "CL_PROFILING_INFO_NOT_AVAILABLE",
        "CL_MEM_COPY_OVERLAP",
        "CL_IMAGE_FORMAT_MISMATCH",
        "CL_IMAGE_FORMAT_NOT_SUPPORTED",
        "CL_BUILD_PROGRAM_FAILURE",
        "CL_MAP_FAILURE",
    };
    // Codes -30 to -64; -47 has no name here.
    static const char* const invalid[] = {
        "CL_INVALID_VALUE",           "CL_INVALID_DEVICE_TYPE",
        "CL_INVALID_PLATFORM",        "CL_INVALID_DEVICE",
        "CL_INVALID_CONTEXT",         "CL_INVALID_QUEUE_PROPERTIES",
        "CL_INVALID_COMMAND_QUEUE",   "CL_INVALID_HOST_PTR",
        "CL_INVALID_MEM_OBJECT",      "CL_INVALID_IMAGE_FORMAT_DESCRIPTOR",
        "CL_INVALID_IMAGE_SIZE",      "CL_INVALID_SAMPLER",
        "CL_INVALID_BINARY",          "CL_INVALID_BUILD_OPTIONS",
        "CL_INVALID_PROGRAM",         "CL_INVALID_PROGRAM_EXECUTABLE",
        "CL_INVALID_KERNEL_NAME",     nullptr,
        "CL_INVALID_KERNEL",          "CL_INVALID_ARG_INDEX",
        "CL_INVALID_ARG_VALUE",       "CL_INVALID_ARG_SIZE",
        "CL_INVALID_KERNEL_ARGS",     "CL_INVALID_WORK_DIMENSION",
        "CL_INVALID_WORK_GROUP_SIZE", "CL_INVALID_WORK_ITEM_SIZE",
        "CL_INVALID_GLOBAL_OFFSET",   "CL_INVALID_EVENT_WAIT_LIST",
        "CL_INVALID_EVENT",           "CL_INVALID_OPERATION",
        "CL_INVALID_GL_OBJECT",       "CL_INVALID_BUFFER_SIZE",
        "CL_INVALID_MIP_LEVEL",       "CL_INVALID_GLOBAL_WORK_SIZE",
        "CL_INVALID_PROPERTY",
    };
    static_assert(sizeof(low) / sizeof(low[0]) == 13, "codes 0 to -12");
    static_assert(sizeof(invalid) / sizeof(invalid[0]) == 35, "codes -30 to -64");
    if (err <= 0 && err >= -12)
        return low[-err];
    if (err <= -30 && err >= -64 && invalid[-30 - err] != nullptr)
        return invalid[-30 - err];
    return "未知错误代码: " + std::to_string(err);
}
