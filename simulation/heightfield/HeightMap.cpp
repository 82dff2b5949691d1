/*
 * Holds a grid of heights, fills it as flat stock or from an image, answers point and area queries
 * and writes it out raw. Queries wrap coordinates around the grid, while setVal drops writes
 * outside it. resampleNearest and packColorTexels prepare colour pixels for the texture code and
 * leave the heights alone. Cells are addressed as x + y * width, so width, height and data must
 * stay in step.
 */
#include "simulation/heightfield/HeightMap.h"

#include "geometry/SafeFileWrite.h"
#include "render/core/Texture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

constexpr double kAreaCellsPerUnit = 5.12;
constexpr float kNoMax = -999999.0f;
constexpr float kNoMin = 999999.0f;
// Above this many cells an area is scanned by several threads.
constexpr long kParallelAreaCells = 1000;

int wrap(int value, int size)
{
    // The remainder keeps the sign of value, so -1 in a grid of 10 gives -1 and then 9.
    const int r = value % size;
    return r < 0 ? r + size : r;
}

// The world-unit rectangle of the float queries as cell bounds, the upper
// ones exclusive.
struct FloatArea
{
    float x0, x1, y0, y1;
};

FloatArea floatArea(float x, float y, float w, float h)
{
    // At x = 10 and w = 5 the range runs from 51.2 to 51.2 + 25.6 = 76.8.
    const float x0 = static_cast<float>(x * kAreaCellsPerUnit);
    const float y0 = static_cast<float>(y * kAreaCellsPerUnit);
    return {x0, static_cast<float>(x0 + w * kAreaCellsPerUnit), y0,
            static_cast<float>(y0 + h * kAreaCellsPerUnit)};
}

} // namespace

HeightMap::HeightMap(int width_, int height_, int depth_, bool is4Axis_)
    : width(width_), height(height_), depth(depth_), is4Axis(is4Axis_)
{
    // Checked before the allocation, and needed by the border loops, which address the last row
    // and column.
    if (width < 1 || height < 1)
        throw std::invalid_argument("Height field needs at least one cell in x and y");
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    data = new float[count];
    std::fill(data, data + count, 0.0f);
    const float border = -static_cast<float>(depth);
    for (int x = 0; x < width; ++x) {
        data[x] = border;
        data[x + static_cast<std::size_t>(height - 1) * width] = border;
    }
    for (int y = 0; y < height; ++y) {
        data[static_cast<std::size_t>(y) * width] = border;
        data[width - 1 + static_cast<std::size_t>(y) * width] = border;
    }
}

HeightMap::HeightMap(std::string path)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = Texture::loadImage(path, w, h, channels);
    if (!pixels || w < 1 || h < 1 || channels < 1) {
        // Freed here because the throw skips the release below; free accepts null.
        std::free(pixels);
        throw std::runtime_error("Height map image could not be read: " + path);
    }
    width = w;
    height = h;
    depth = 255;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    data = new float[count];
    // The pixel stride is the decoded channel count, whatever the file held.
    for (std::size_t i = 0; i < count; ++i)
        data[i] = static_cast<float>(pixels[i * static_cast<std::size_t>(channels)]);
    std::free(pixels);
}

HeightMap::~HeightMap()
{
    // This only lists the names, so a map can be destroyed while no context is current.
    listNamesForRelease();
    delete[] data;
}

float HeightMap::getVal(float x, float y) const
{
    // The cast truncates toward zero before wrapping: -0.5 reads column 0, -1.5 the last column.
    const int cx = wrap(static_cast<int>(x), width);
    const int cy = wrap(static_cast<int>(y), height);
    return data[cx + static_cast<std::size_t>(cy) * width];
}

void HeightMap::setVal(int x, int y, float value)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    data[x + static_cast<std::size_t>(y) * width] = value;
}

float HeightMap::maxValArea(float x, float y, float w, float h) const
{
    const FloatArea a = floatArea(x, y, w, h);
    float best = kNoMax;
    // Written as a negated test so that a NaN bound also counts as empty and the caller gets
    // kNoMax.
    if (!(a.x0 < a.x1 && a.y0 < a.y1))
        return best;
    // u starts at the fractional bound and moves by whole cells: 51.2 to 76.8 visits columns 51 to
    // 76.
    for (float u = a.x0; u < a.x1; u += 1.0f)
        for (float v = a.y0; v < a.y1; v += 1.0f)
            best = std::max(best, getVal(u, v));
    return best;
}

float HeightMap::minValArea(float x, float y, float w, float h) const
{
    const FloatArea a = floatArea(x, y, w, h);
    float best = kNoMin;
    if (!(a.x0 < a.x1 && a.y0 < a.y1))
        return best;
    for (float u = a.x0; u < a.x1; u += 1.0f)
        for (float v = a.y0; v < a.y1; v += 1.0f)
            best = std::min(best, getVal(u, v));
    return best;
}

glm::vec2 HeightMap::getMinMaxArea(float x, float y, float w, float h) const
{
    const float scale = static_cast<float>(kAreaCellsPerUnit);
    const int x0 = static_cast<int>(x * scale);
    const int y0 = static_cast<int>(y * scale);
    // Unlike in the two queries above, the bounds are truncated first and both ends are included:
    // x = 1 and w = 2 give columns 5 to 15, eleven in all.
    const int x1 = static_cast<int>(w * scale + x * scale);
    const int y1 = static_cast<int>(h * scale + y * scale);
    glm::vec2 result(kNoMin, kNoMax);
    if (x1 < x0 || y1 < y0)
        return result;
    const long cells = static_cast<long>(y1 - y0 + 1) * static_cast<long>(x1 - x0 + 1);
    auto scanRow = [&](int row, glm::vec2& into) {
        const int cy = wrap(row, height);
        for (int col = x0; col <= x1; ++col) {
            const float v = data[wrap(col, width) + static_cast<std::size_t>(cy) * width];
            into.x = std::min(into.x, v);
            into.y = std::max(into.y, v);
        }
    };
    if (cells <= kParallelAreaCells) {
        for (int row = y0; row <= y1; ++row)
            scanRow(row, result);
        return result;
    }
    // Minimum and maximum do not depend on the order of the merge.
#pragma omp parallel
    {
        // Starts at the same sentinels as result, so a thread that gets no rows changes nothing
        // when merged.
        glm::vec2 local(kNoMin, kNoMax);
#pragma omp for schedule(static)
        for (int row = y0; row <= y1; ++row)
            scanRow(row, local);
#pragma omp critical
        {
            result.x = std::min(result.x, local.x);
            result.y = std::max(result.y, local.y);
        }
    }
    return result;
}

bool HeightMap::saveTo(const std::string& path, std::string* error) const
{
    std::string why;
    std::printf("width: %d, height: %d\n", width, height);
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(float);
    // The file holds no dimensions; a reader must get width and height elsewhere, such as from the
    // line printed above. On success error is left untouched.
    if (Utility::writeFileReplacing(path, reinterpret_cast<const char*>(data), bytes, why))
        return true;
    std::printf("Could not open file %s\n", path.c_str());
    if (error)
        *error = why;
    return false;
}

unsigned char* HeightMap::resampleNearest(const unsigned char* src, int srcWidth, int srcHeight,
                                          int channels, int dstWidth, int dstHeight)
{
    if (!src || srcWidth < 1 || srcHeight < 1 || channels < 1 || dstWidth < 1 || dstHeight < 1)
        return nullptr;
    // Comes from new[], so the caller must release it with delete[], unlike the decoder's pixels,
    // which go to free.
    auto* out = new unsigned char[static_cast<std::size_t>(dstWidth) * dstHeight * channels];
    for (int y = 0; y < dstHeight; ++y) {
        // Multiplying in double avoids integer overflow. Shrinking 4 rows to 2 picks rows 0 and 2;
        // growing 2 to 4 picks 0, 0, 1, 1.
        const int sy = std::clamp(static_cast<int>(static_cast<double>(y) * srcHeight / dstHeight),
                                  0, srcHeight - 1);
        for (int x = 0; x < dstWidth; ++x) {
            const int sx = std::clamp(
                static_cast<int>(static_cast<double>(x) * srcWidth / dstWidth), 0, srcWidth - 1);
            const unsigned char* from =
                src + (static_cast<std::size_t>(sy) * srcWidth + sx) * channels;
            unsigned char* to = out + (static_cast<std::size_t>(y) * dstWidth + x) * channels;
            std::copy(from, from + channels, to);
        }
    }
    return out;
}

std::vector<float> HeightMap::packColorTexels(const unsigned char* pixels, int sourceWidth,
                                              int channels) const
{
    std::vector<float> texels(static_cast<std::size_t>(width) * height * 3, 0.0f);
    // Without pixels the texels stay zero, which is black.
    if (!pixels || channels <= 0)
        return texels;
    // sourceWidth sets only the row stride; width x height pixels are read, so the source must be
    // at least that large in both directions.
    const std::size_t rowBytes = static_cast<std::size_t>(sourceWidth) * channels;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + y * rowBytes;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + static_cast<std::size_t>(x) * channels;
            float* t = &texels[(static_cast<std::size_t>(y) * width + x) * 3];
            // Maps 0 ... 255 to 0 ... 1, so 51 becomes 0.2.
            const float c0 = p[0] / 255.0f;
            if (channels == 1) {
                t[0] = t[1] = t[2] = c0;
            } else if (channels == 2) {
                t[0] = c0;
                t[1] = p[1] / 255.0f;
                t[2] = c0;
            } else {
                t[0] = c0;
                t[1] = p[1] / 255.0f;
                t[2] = p[2] / 255.0f;
            }
        }
    }
    return texels;
}
