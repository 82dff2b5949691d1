/*
 * Prepares height data for the slice path: a height map over given points, a square footprint of
 * the round tool, and a grey-scale bitmap of a map for viewing. The map is computed on the
 * processor or an OpenCL device, and both routes deliver raw heights that pass through the same
 * finishing step.
 */
#include "toolpath/special/slicepath/SliceHeightMaps.h"

#include "toolpath/special/slicepath/SliceHeightMapOcl.h"
#include "toolpath/special/slicepath/SliceHeightMapTwin.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "toolpath/engine/ContourParam.h"

#include "geometry/SafeFileWrite.h"
#include "geometry/gpu/ComputeDeviceChoice.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <stdexcept>

namespace {

// Writes the lowest byte first whatever the host's byte order: 1078 in four bytes becomes 36 04 00
// 00 in hexadecimal.
void putLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

} // namespace

bool saveHeightMapBMP(const std::string& path, const std::vector<float>& heights, int rows,
                      int cols, float noData)
{
    // The product is formed in 64 bits, so large row and column counts cannot overflow before the
    // comparison with the list's size.
    if (rows < 0 || cols < 0 ||
        static_cast<long long>(rows) * cols != static_cast<long long>(heights.size()))
        return false;
    auto isNoData = [noData](float h) { return std::fabs(h - noData) < 0.001f; };
    float highest = -1e30f, lowest = 1e30f;
    bool any = false;
    for (const float h : heights) {
        if (isNoData(h))
            continue;
        any = true;
        highest = std::max(highest, h);
        lowest = std::min(lowest, h);
    }
    if (!any)
        highest = lowest = 0.0f;
    // The lower bound keeps the division below defined when all heights are equal; they then all
    // become grey 0.
    const float range = std::max(1e-8f, highest - lowest);

    // Bitmap rows are padded to a multiple of four bytes, so 5 columns take 8 bytes.
    const uint32_t rowBytes = (static_cast<uint32_t>(cols) + 3u) / 4u * 4u;
    const uint64_t imageSize = static_cast<uint64_t>(rowBytes) * static_cast<uint32_t>(rows);
    // The 1078 bytes before the pixels are the 14-byte file header, the 40-byte info header and
    // 256 palette entries of 4 bytes. The fields below must keep their order and widths, or this
    // pixel offset would no longer be right.
    if (imageSize + 1078u > UINT32_MAX)
        return false; // beyond what the format's 32-bit sizes hold
    std::string out;
    out.reserve(static_cast<std::size_t>(imageSize) + 1078u);
    out += "BM";
    putLittleEndian(out, static_cast<uint32_t>(imageSize + 1078u), 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 1078, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<uint32_t>(cols), 4);
    putLittleEndian(out, static_cast<uint32_t>(rows), 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 8, 2);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, static_cast<uint32_t>(imageSize), 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 256, 4);
    putLittleEndian(out, 256, 4);
    // Entry i has equal blue, green and red, so a pixel's value is its grey level.
    for (uint32_t i = 0; i < 256; ++i)
        putLittleEndian(out, i | (i << 8) | (i << 16), 4);
    // Bottom-up rows: the last height row first.
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            const float h = heights[static_cast<std::size_t>(r) * cols + c];
            if (isNoData(h)) {
                // White is kept for cells without data: heights are scaled to 0 to 254 only, so a
                // height halfway up the range becomes 127.
                out.push_back(static_cast<char>(255));
                continue;
            }
            const float t = std::clamp((h - lowest) / range, 0.0f, 1.0f);
            out.push_back(static_cast<char>(static_cast<uint8_t>(t * 254.0f)));
        }
        out.append(rowBytes - static_cast<uint32_t>(cols), '\0');
    }
    std::string error;
    return Utility::writeFileReplacing(path, out.data(), out.size(), error);
}

std::vector<float> SlicePathGenerator::generateHeightMap(const std::vector<Point_CL>& points,
                                                         const std::vector<Triangle_CL>& triangles,
                                                         float shift) const
{
    if (points.empty() || triangles.empty())
        return {};
    // Both test the same pairs (the points of a grid cell against the
    // triangles whose box meets it) and give the same values; on a
    // processor device (PoCL) the twin saves the device's set-up, about
    // twice its own time on a 200 x 200 window.
    std::vector<float> heights;
    if (computeDeviceIsProcessor()) {
        heights = heightMapTwin(points, triangles);
    } else {
        // Any OpenCL failure reported as a runtime_error falls back to the processor, which starts
        // again from the points and triangles. Other exceptions pass on to the caller.
        try {
            heights = heightMapOpenCL(points, triangles);
        } catch (const std::runtime_error& error) {
            std::cerr << "Slice height map on the processor: " << error.what() << std::endl;
            heights = heightMapTwin(points, triangles);
        }
    }
    // Applied once, after either route, since both return 0 where nothing was hit.
    finishHeightMap(heights, shift);
    return heights;
}

std::vector<glm::vec3> SlicePathGenerator::generateKniefHeightMap(const ContourParam& param,
                                                                  float step) const
{
    const float r = param.toolRadius;
    const float cells = 2.0f * r / step;
    // A step that is not positive, or one so fine that the count leaves
    // the integers, gives no map rather than an undefined conversion.
    if (!(step > 0.0f) || !(cells >= 0.0f) || cells >= static_cast<float>(INT_MAX / 2))
        return {};
    // Radius 3 with step 1 gives n = 6 and a 7 by 7 grid from -3 to 3. If the step does not divide
    // the diameter, the last sample falls short of the far edge: radius 1 with step 0.75 samples
    // -1, -0.25 and 0.5.
    const int n = static_cast<int>(cells);
    std::vector<glm::vec3> footprint;
    footprint.reserve(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1));
    for (int i = 0; i <= n; ++i) {
        const float y = static_cast<float>(i) * step - r;
        for (int j = 0; j <= n; ++j) {
            const float x = static_cast<float>(j) * step - r;
            // The rim counts as inside: with radius 3, (0, 3) gets 0 and the corner (3, 3) gets
            // 10000.
            footprint.emplace_back(x, y, x * x + y * y <= r * r ? 0.0f : 10000.0f);
        }
    }
    return footprint;
}
