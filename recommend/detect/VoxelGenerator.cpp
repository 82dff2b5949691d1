#include "recommend/detect/VoxelGenerator.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kFar = 1e20f;

float finiteOrFar(float v)
{
    return std::isfinite(v) ? v : kFar;
}

} // namespace

void VoxelGenerator::edt1d(const std::vector<float>& input, std::vector<float>& d)
{
    const int n = static_cast<int>(input.size());
    d.assign(input.size(), 0.0f);
    if (n == 0)
        return;
    std::vector<float> f(input.size());
    for (int q = 0; q < n; ++q)
        f[static_cast<size_t>(q)] = finiteOrFar(input[static_cast<size_t>(q)]);
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<int> v(static_cast<size_t>(n));
    std::vector<float> z(static_cast<size_t>(n) + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    auto at = [&](int i) { return f[static_cast<size_t>(i)]; };
    for (int q = 1; q < n; ++q) {
        float s = 0.0f;
        for (;;) {
            const int p = v[static_cast<size_t>(k)];
            s = ((at(q) + static_cast<float>(q * q)) - (at(p) + static_cast<float>(p * p))) /
                static_cast<float>(2 * q - 2 * p);
            if (s > z[static_cast<size_t>(k)] || k == 0)
                break;
            --k;
        }
        // With k at 0 the boundary is -infinity, so the loop always ends.
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q))
            ++k;
        const int p = v[static_cast<size_t>(k)];
        d[static_cast<size_t>(q)] = static_cast<float>((q - p) * (q - p)) + at(p);
    }
}

void VoxelGenerator::edt3d(VoxelGrid& grid)
{
    const long nx = grid.nx, ny = grid.ny, nz = grid.nz;
    if (nx <= 0 || ny <= 0 || nz <= 0 ||
        grid.values.size() !=
            static_cast<size_t>(nx) * static_cast<size_t>(ny) * static_cast<size_t>(nz))
        return;
    auto index = [&](long x, long y, long z) { return static_cast<size_t>((z * ny + y) * nx + x); };
    std::vector<float> line, out;
    auto pass = [&](long count, auto at) {
        line.resize(static_cast<size_t>(count));
        for (long i = 0; i < count; ++i)
            line[static_cast<size_t>(i)] = grid.values[at(i)];
        edt1d(line, out);
        for (long i = 0; i < count; ++i)
            grid.values[at(i)] = out[static_cast<size_t>(i)];
    };
    for (long z = 0; z < nz; ++z)
        for (long y = 0; y < ny; ++y)
            pass(nx, [&](long x) { return index(x, y, z); });
    for (long z = 0; z < nz; ++z)
        for (long x = 0; x < nx; ++x)
            pass(ny, [&](long y) { return index(x, y, z); });
    for (long y = 0; y < ny; ++y)
        for (long x = 0; x < nx; ++x)
            pass(nz, [&](long z) { return index(x, y, z); });
    for (float& value : grid.values)
        value = std::sqrt(value);
}

void VoxelGenerator::voxelizeMesh(const std::vector<Triangle>&, VoxelGrid&)
{
}
