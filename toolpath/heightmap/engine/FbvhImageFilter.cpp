// The developer image-filter test: "input_img.jpg" through the device's
// window-minimum filter.
#include "render/core/Texture.h"
#include "toolpath/heightmap/engine/ClCall.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/ImageMaxFilter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace fbvh {

// Each pixel at least 20 pixels from every edge is replaced, channel by channel, by the minimum of
// the 41 by 41 window around it, and the border is copied unchanged. The filter exists as an
// OpenCL kernel and as a host loop, which must keep the same reach and pixel layout to give equal
// results. runCLTest loads and checks the image, then runImageMaxFilter uploads it, runs the
// kernel and reads the bytes back.
extern const char* const kernel_string;
// A const at namespace scope is local to its source unless declared extern first, as above. The
// kernel's opening range test lets work items beyond the image return without touching the
// buffers.
const char* const kernel_string = R"CLC(
__kernel void max_filter(__global const uchar* input_image, __global uchar* output_image,
                         int width, int height)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= width || y >= height)
        return;
    const int index = (y * width + x) * 3;
    const int reach = 20;
    if (x >= reach && x < width - reach && y >= reach && y < height - reach) {
        uchar m0 = 255, m1 = 255, m2 = 255;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int j = ((y + dy) * width + (x + dx)) * 3;
                m0 = min(m0, input_image[j]);
                m1 = min(m1, input_image[j + 1]);
                m2 = min(m2, input_image[j + 2]);
            }
        }
        output_image[index] = m0;
        output_image[index + 1] = m1;
        output_image[index + 2] = m2;
    } else {
        output_image[index] = input_image[index];
        output_image[index + 1] = input_image[index + 1];
        output_image[index + 2] = input_image[index + 2];
    }
}
)CLC";

// Host form of the kernel, taking a minimum despite its name. pixels must hold width * height * 3
// bytes. In a 41 by 41 image only pixel (20, 20) is filtered.
void imageMaxFilter(const std::vector<uint8_t>& pixels, int width, int height,
                    std::vector<uint8_t>& result)
{
    constexpr int half = 20;
    // A separate buffer is needed because neighbouring windows must still read unfiltered pixels.
    std::vector<uint8_t> out(pixels.size());
#pragma omp parallel for schedule(static)
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Three interleaved bytes a pixel: at width 100, pixel (5, 2) starts at byte 615.
            const std::size_t index = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
            if (x >= half && x < width - half && y >= half && y < height - half) {
                uint8_t m[3] = {255, 255, 255};
                for (int dy = -half; dy <= half; ++dy)
                    for (int dx = -half; dx <= half; ++dx) {
                        // The border test keeps y + dy and x + dx from going negative, so the
                        // unsigned casts cannot wrap.
                        const std::size_t j =
                            (std::size_t(y + dy) * std::size_t(width) + std::size_t(x + dx)) * 3;
                        for (int k = 0; k < 3; ++k)
                            m[k] = std::min(m[k], pixels[j + std::size_t(k)]);
                    }
                std::copy(m, m + 3, out.begin() + std::ptrdiff_t(index));
            } else {
                std::copy_n(pixels.begin() + std::ptrdiff_t(index), 3,
                            out.begin() + std::ptrdiff_t(index));
            }
        }
    result = std::move(out);
}

// Returns 0 on success or the failing step's code, and result is replaced only on success.
int runImageMaxFilter(const std::vector<uint8_t>& pixels, int width, int height,
                      std::vector<uint8_t>& result)
{
    clcall::CallObjects call;
    const int opened = clcall::open(call, kernel_string);
    if (opened != 0)
        return opened;
    const size_t bytes = pixels.size();
    // The copy flag fills the device buffer from pixels when it is created, so no separate write
    // is queued.
    cl_mem in = clcall::buffer(call, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, bytes, pixels.data());
    cl_mem out = clcall::buffer(call, CL_MEM_WRITE_ONLY, bytes, nullptr);
    std::vector<uint8_t> read(bytes, 0);
    const auto setArguments = [&](cl_kernel kernel) {
        // The indices follow the kernel's parameter order. The codes are OR-ed together, so the
        // sum tells only whether some call failed, not which one.
        cl_int e = clSetKernelArg(kernel, 0, sizeof(cl_mem), &in);
        e |= clSetKernelArg(kernel, 1, sizeof(cl_mem), &out);
        e |= clSetKernelArg(kernel, 2, sizeof(int), &width);
        e |= clSetKernelArg(kernel, 3, sizeof(int), &height);
        return e;
    };
    const int code = clcall::run(call, "max_filter", setArguments, size_t(width), size_t(height),
                                 out, bytes, read.data());
    if (code == 0)
        result = std::move(read);
    return code;
}

// Returns 1 when the image cannot be loaded or has the wrong layout, and otherwise the filter's
// code. The filtered pixels are dropped at the end.
int FBVH::runCLTest()
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The deleter frees the image on each return path, including the early one for a wrong channel
    // count.
    const std::unique_ptr<unsigned char, decltype(&std::free)> image(
        Texture::loadImage("input_img.jpg", width, height, channels), &std::free);
    if (!image) {
        std::cerr << "Error loading image." << std::endl;
        return 1;
    }
    // The kernel reads three channels a pixel; any other layout would send
    // it past the end of the buffer.
    if (channels != 3) {
        std::printf("Error: input_img.jpg must have 3 channels.\n");
        std::fflush(stdout);
        return 1;
    }
    const std::vector<uint8_t> pixels(image.get(),
                                      image.get() + std::size_t(width) * std::size_t(height) * 3);
    std::vector<uint8_t> result;
    return runImageMaxFilter(pixels, width, height, result);
}

} // namespace fbvh
