// The narrowest-gap table on an OpenCL device, batch by batch.
#include "recommend/detect/DetectOpenCL.h"
#include "recommend/detect/NarrowGapSearch.h"

#include <cstdint>

namespace detect {

namespace {

// Contraction off: the processor path rounds every product on its own.
const char* const kNarrowDistSource = R"CLC(
#pragma OPENCL FP_CONTRACT OFF
typedef struct { float x; float y; float z; int line_index; } Point_LineIndex_CL;
typedef struct { Point_LineIndex_CL a; Point_LineIndex_CL b; int line_index; } LineData_CL;

__kernel void calcNarrowDist(__global const Point_LineIndex_CL* points,
                             __global const LineData_CL* lines,
                             int pointCount, int lineCount, float extent,
                             __global float* out)
{
    int p = get_global_id(0);
    int t = get_global_id(1);
    if (p >= pointCount || t >= lineCount)
        return;
    Point_LineIndex_CL pt = points[p];
    LineData_CL ln = lines[t];
    float value = -1.0f;
    if (pt.line_index != ln.line_index) {
        float minX = fmin(ln.a.x, ln.b.x), maxX = fmax(ln.a.x, ln.b.x);
        float minY = fmin(ln.a.y, ln.b.y), maxY = fmax(ln.a.y, ln.b.y);
        float minZ = fmin(ln.a.z, ln.b.z), maxZ = fmax(ln.a.z, ln.b.z);
        if (pt.x + extent >= minX && pt.x - extent <= maxX && pt.y + extent >= minY &&
            pt.y - extent <= maxY && pt.z + extent >= minZ && pt.z - extent <= maxZ) {
            float abx = ln.b.x - ln.a.x, aby = ln.b.y - ln.a.y, abz = ln.b.z - ln.a.z;
            float apx = pt.x - ln.a.x, apy = pt.y - ln.a.y, apz = pt.z - ln.a.z;
            float length2 = abx * abx + aby * aby + abz * abz;
            float s = length2 > 0.0f ? (apx * abx + apy * aby + apz * abz) / length2 : 0.0f;
            s = fmin(fmax(s, 0.0f), 1.0f);
            float dx = apx - s * abx, dy = apy - s * aby, dz = apz - s * abz;
            value = dx * dx + dy * dy + dz * dz;
        }
    }
    out[(size_t)p * (size_t)lineCount + (size_t)t] = value;
}
)CLC";

constexpr int kBatch = 200;

} // namespace

bool smallestCountedDistanceOpenCL(const std::vector<Point_LineIndex_CL>& probes,
                                   const std::vector<LineData_CL>& segments, float extent,
                                   float threshold, GapSearchResult& result)
{
    ClKernelRun run;
    const size_t count = segments.size();
    const int points = run.open({kNarrowDistSource}, "calcNarrowDist")
                           ? run.buffer(kBatch * sizeof(Point_LineIndex_CL), false)
                           : -1;
    const int lines = run.buffer(count * sizeof(LineData_CL), false);
    const int out = run.buffer(kBatch * count * sizeof(float), true);
    const int batch = kBatch, lineCount = static_cast<int>(count);
    run.argBuffer(0, points);
    run.argBuffer(1, lines);
    run.arg(2, &batch, sizeof(batch));
    run.arg(3, &lineCount, sizeof(lineCount));
    run.arg(4, &extent, sizeof(extent));
    run.argBuffer(5, out);
    GapTableFold fold(count, threshold);
    std::vector<Point_LineIndex_CL> staged(kBatch);
    std::vector<float> values(kBatch * count);
    for (size_t start = 0; start < probes.size() && run.ok(); start += kBatch) {
        const size_t real = std::min<size_t>(kBatch, probes.size() - start);
        std::fill(staged.begin(), staged.end(), Point_LineIndex_CL{});
        std::copy(probes.begin() + static_cast<long>(start),
                  probes.begin() + static_cast<long>(start + real), staged.begin());
        const size_t global[2] = {kBatch, count};
        if (!run.write(points, staged.data(), staged.size() * sizeof(Point_LineIndex_CL)) ||
            !run.write(lines, segments.data(), count * sizeof(LineData_CL)) ||
            !run.run(2, global) || !run.read(out, values.data(), values.size() * sizeof(float)))
            break;
        // Rows of the zero filler points are never read.
        for (size_t j = 0; j < real; ++j)
            fold.addRow(probes[start + j].line_index, values.data() + j * count);
    }
    if (!run.ok()) {
        result.deviceError = run.error();
        return false;
    }
    result.onDevice = true;
    result.smallestSquared = fold.finish();
    return true;
}

} // namespace detect
