/*
 * Finds for each cell the smallest sum of squared offset and input value in linear time: one pass
 * keeps the parabolas that form the lower envelope, a second walks along it.
 * squaredDistancesToMarked applies this to the rows and then to the columns of the row results,
 * which is exact because a squared distance is a sum of one term per axis. Both passes update the
 * same grid through the buffers `line` and `out`.
 */
#include "geometry/SquaredDistances.h"

#include <cmath>
#include <limits>

namespace geometry {

template <typename T> void squaredDistances(const std::vector<T>& input, std::vector<T>& d)
{
    const int n = static_cast<int>(input.size());
    // This wipes `d` before the input is read, so the two must be different vectors.
    d.assign(input.size(), T(0));
    if (n == 0)
        return;
    const T far = T(1e20);
    std::vector<T> f(input.size());
    for (int q = 0; q < n; ++q) {
        const T value = input[static_cast<size_t>(q)];
        f[static_cast<size_t>(q)] = std::isfinite(value) ? value : far;
    }
    const T inf = std::numeric_limits<T>::infinity();
    // v[0..k] are the positions of the parabolas on the envelope, left to right; v[i] is the
    // lowest from z[i] to z[i + 1], hence one more entry in z.
    std::vector<int> v(static_cast<size_t>(n));
    std::vector<T> z(static_cast<size_t>(n) + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    auto at = [&](int i) { return f[static_cast<size_t>(i)]; };
    // The squares in whole numbers, rounded once to T.
    auto square = [](int i) { return static_cast<T>(static_cast<long long>(i) * i); };
    for (int q = 1; q < n; ++q) {
        T s = T(0);
        for (;;) {
            const int p = v[static_cast<size_t>(k)];
            // Where parabola q meets parabola p and becomes the lower one. For the input {4, 0}, q
            // = 1 and p = 0 give (1 - 4) / 2 = -1.5, so parabola 1 already rules at cell 0 and
            // d[0] = 1.
            s = ((at(q) + square(q)) - (at(p) + square(p))) / static_cast<T>(2 * q - 2 * p);
            if (s > z[static_cast<size_t>(k)] || k == 0)
                break;
            // The new parabola takes over before the last one's span begins, so the last one is
            // nowhere the lowest and is dropped.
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
        // k moves forward with q and is not reset, which keeps the pass linear; the infinity after
        // the last span stops it.
        while (z[static_cast<size_t>(k) + 1] < static_cast<T>(q))
            ++k;
        const int p = v[static_cast<size_t>(k)];
        d[static_cast<size_t>(q)] = square(q - p) + at(p);
    }
}

template void squaredDistances<float>(const std::vector<float>&, std::vector<float>&);
template void squaredDistances<double>(const std::vector<double>&, std::vector<double>&);

std::vector<double> squaredDistancesToMarked(long nx, long ny,
                                             const std::vector<std::uint8_t>& marked)
{
    // `marked` must hold at least nx * ny cells, as the loops below index that many.
    std::vector<double> d(marked.size());
    for (std::size_t k = 0; k < marked.size(); ++k)
        d[k] = marked[k] ? 0.0 : 1e20;
    auto at = [nx](long i, long j) { return static_cast<std::size_t>(j * nx + i); };
    std::vector<double> line, out;
    line.resize(static_cast<std::size_t>(nx));
    for (long j = 0; j < ny; ++j) {
        for (long i = 0; i < nx; ++i)
            line[static_cast<std::size_t>(i)] = d[at(i, j)];
        squaredDistances(line, out);
        for (long i = 0; i < nx; ++i)
            d[at(i, j)] = out[static_cast<std::size_t>(i)];
    }
    // The columns start from the row results: with one marked cell, a cell 3 columns and 4 rows
    // away gets 9 from its column's cell in the marked row, plus 16, so 25.
    line.resize(static_cast<std::size_t>(ny));
    for (long i = 0; i < nx; ++i) {
        for (long j = 0; j < ny; ++j)
            line[static_cast<std::size_t>(j)] = d[at(i, j)];
        squaredDistances(line, out);
        for (long j = 0; j < ny; ++j)
            d[at(i, j)] = out[static_cast<std::size_t>(j)];
    }
    return d;
}

} // namespace geometry
