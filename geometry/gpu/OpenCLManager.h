#pragma once
// One OpenCL compute set-up behind a small object: platform, device,
// context, profiling queue, one program and one kernel. Failures come back
// as false, a null handle or a fixed text, and as a line on stderr.

#include <CL/cl.h>

#include <string>

class OpenCLManager
{
public:
    OpenCLManager() = default;
    ~OpenCLManager();
    OpenCLManager(const OpenCLManager&) = delete;
    OpenCLManager& operator=(const OpenCLManager&) = delete;

    void cleanup();

    // The first device of the type on the first platform that has one.
    bool initialize(cl_device_type type);
    bool initializeWithPlatformDevice(unsigned platformIndex, unsigned deviceIndex,
                                      cl_device_type type);

    bool createProgramFromSource(const std::string& source);
    bool createProgramFromFile(const std::string& path);
    bool buildProgram(const std::string& options);
    std::string getBuildLog() const;
    bool createKernel(const std::string& name);
    bool setKernelArg(unsigned index, size_t size, const void* value);

    // Buffers belong to the caller, who gives them back with releaseBuffer.
    cl_mem createBuffer(cl_mem_flags flags, size_t size, void* hostPtr);
    bool releaseBuffer(cl_mem buffer);
    void updateBuffer(cl_mem buffer, size_t size, const void* data);
    bool writeBuffer(cl_mem buffer, size_t offset, size_t size, const void* data, bool blocking);
    bool readBuffer(cl_mem buffer, size_t offset, size_t size, void* target, bool blocking);

    // Launch and wait until the queue is empty; false when either fails.
    bool executeKernel(size_t globalSize, size_t localSize);
    bool executeKernel(int dims, const size_t* globalSizes, size_t localSize);
    bool executeKernelNDRange(unsigned dims, const size_t* global, const size_t* local);

    std::string getPlatformInfo() const;
    std::string getPlatformInfoString(cl_platform_id id, cl_platform_info param) const;
    std::string getDeviceInfo() const;
    std::string getDeviceInfoString(cl_device_id id, cl_device_info param) const;
    void printProfilingInfo() const;

    bool checkError(cl_int err, const std::string& step) const;
    static std::string getErrorString(cl_int err);

private:
    bool finishInitialization();

    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    cl_context context = nullptr;
    cl_command_queue queue = nullptr;
    cl_program program = nullptr;
    cl_kernel kernel = nullptr;
    bool initialized = false;
    bool programCreated = false;
    bool programBuilt = false;
    bool kernelCreated = false;
    cl_event lastEvent = nullptr;
    bool lastLaunchOk = false;
};
