// cutsim-final-stock: mills a G-code job with libcutsim and writes the
// remaining stock as a closed binary STL. An example of another program
// using the library end to end: it links the shared library and includes
// only its public headers.
//
//   cutsim-final-stock <job> <out.stl> [cell]
//
// Every material segment of every dexel becomes a box; its side walls are
// written only where the neighbouring cell holds no material at those
// heights, so the triangles close around the stock without inner walls.
// The file is written beside its final name and renamed into place; on any
// error the program says why on standard error, exits with 1 and leaves no
// output file.
#include <cutsim/CNC.h>
#include <cutsim/DexelMillingSession.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr float kDefaultCell = 0.1f;

using Interval = std::pair<float, float>;

struct Triangle
{
    float v[3][3];
};

// The whole text has to be a number: "0.1mm" stops at the "m" and is refused. from_chars ignores
// the locale, so the decimal mark is a point everywhere. The last test also turns away zero and
// negative sizes.
float parseCell(const std::string& text)
{
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value) || !(value > 0.0f))
        throw std::invalid_argument("cell size must be a positive number: " + text);
    return value;
}

// The material of one cell as (bottom, top) pairs. The indices are signed so that a caller can ask
// for the cell before the first; a cell outside the grid gives no material, which leaves the walls
// at the stock's border fully exposed.
std::vector<Interval> segmentsOf(const cutsim::CompressVolume& volume, std::int64_t c,
                                 std::int64_t r)
{
    std::vector<Interval> out;
    if (c < 0 || r < 0 || c >= static_cast<std::int64_t>(volume.nx) ||
        r >= static_cast<std::int64_t>(volume.ny))
        return out;
    // The dexels are stored row by row, `nx` to a row.
    const cutsim::Dexel& d =
        volume.dexels[static_cast<std::size_t>(r) * volume.nx + static_cast<std::size_t>(c)];
    for (int k = 0; k < d.count; ++k) {
        const cutsim::DexelSegment& s = d.segments[static_cast<std::size_t>(k)];
        // A segment without height would give a top and a bottom on the same plane, so it is left
        // out.
        if (s.zMax > s.zMin)
            out.emplace_back(s.zMin, s.zMax);
    }
    return out;
}

// The parts of [low, high] that none of the neighbour's segments covers.
std::vector<Interval> uncovered(float low, float high, std::vector<Interval> cover)
{
    // Sorted by lower end, so one pass with a rising `from` finds the gaps. For 0 to 10 covered by
    // 2 to 4 and 6 to 12 it yields 0 to 2 and 4 to 6.
    std::sort(cover.begin(), cover.end());
    std::vector<Interval> out;
    float from = low;
    for (const Interval& c : cover) {
        if (c.second <= from || c.first >= high)
            continue;
        if (c.first > from)
            out.emplace_back(from, c.first);
        // The maximum matters when segments overlap: a short one inside a longer one must not move
        // `from` back.
        from = std::max(from, c.second);
        if (from >= high)
            break;
    }
    if (from < high)
        out.emplace_back(from, high);
    return out;
}

// Splits the quad along a-c. Both triangles keep the order of the corners, so the caller's winding
// decides which side is outside.
void quad(std::vector<Triangle>& out, const float a[3], const float b[3], const float c[3],
          const float d[3])
{
    Triangle t1, t2;
    std::memcpy(t1.v[0], a, sizeof t1.v[0]);
    std::memcpy(t1.v[1], b, sizeof t1.v[1]);
    std::memcpy(t1.v[2], c, sizeof t1.v[2]);
    std::memcpy(t2.v[0], a, sizeof t2.v[0]);
    std::memcpy(t2.v[1], c, sizeof t2.v[1]);
    std::memcpy(t2.v[2], d, sizeof t2.v[2]);
    out.push_back(t1);
    out.push_back(t2);
}

// Counter-clockwise seen from outside.
std::vector<Triangle> stockSurface(const cutsim::CompressVolume& volume)
{
    std::vector<Triangle> out;
    const float cell = volume.cellSize;
    for (std::int64_t r = 0; r < static_cast<std::int64_t>(volume.ny); ++r) {
        // Both edges are computed from the grid index, not by adding a cell to the lower edge, so
        // neighbouring cells get identical floats for the edge they share and their triangles meet
        // exactly.
        const float y0 = volume.minY + static_cast<float>(r) * cell;
        const float y1 = volume.minY + static_cast<float>(r + 1) * cell;
        for (std::int64_t c = 0; c < static_cast<std::int64_t>(volume.nx); ++c) {
            const float x0 = volume.minX + static_cast<float>(c) * cell;
            const float x1 = volume.minX + static_cast<float>(c + 1) * cell;
            const auto west = segmentsOf(volume, c - 1, r);
            const auto east = segmentsOf(volume, c + 1, r);
            const auto south = segmentsOf(volume, c, r - 1);
            const auto north = segmentsOf(volume, c, r + 1);
            for (const Interval& s : segmentsOf(volume, c, r)) {
                const float z0 = s.first, z1 = s.second;
                {
                    // Top face, counter-clockwise from above. It and the bottom are written for
                    // each segment; only the side walls depend on the neighbours.
                    const float a[3] = {x0, y0, z1}, b[3] = {x1, y0, z1}, cc[3] = {x1, y1, z1},
                                d[3] = {x0, y1, z1};
                    quad(out, a, b, cc, d);
                }
                {
                    // The bottom runs the other way round, so that its normal points down.
                    const float a[3] = {x0, y0, z0}, b[3] = {x0, y1, z0}, cc[3] = {x1, y1, z0},
                                d[3] = {x1, y0, z0};
                    quad(out, a, b, cc, d);
                }
                // A wall is split in height wherever the neighbour covers part of it. With
                // material from 0 to 10 here and 0 to 6 in the west, only 6 to 10 is written; the
                // neighbour's own pass finds nothing uncovered towards this cell.
                for (const Interval& w : uncovered(z0, z1, west)) {
                    const float a[3] = {x0, y0, w.first}, b[3] = {x0, y0, w.second},
                                cc[3] = {x0, y1, w.second}, d[3] = {x0, y1, w.first};
                    quad(out, a, b, cc, d);
                }
                for (const Interval& w : uncovered(z0, z1, east)) {
                    const float a[3] = {x1, y0, w.first}, b[3] = {x1, y1, w.first},
                                cc[3] = {x1, y1, w.second}, d[3] = {x1, y0, w.second};
                    quad(out, a, b, cc, d);
                }
                for (const Interval& w : uncovered(z0, z1, south)) {
                    const float a[3] = {x0, y0, w.first}, b[3] = {x1, y0, w.first},
                                cc[3] = {x1, y0, w.second}, d[3] = {x0, y0, w.second};
                    quad(out, a, b, cc, d);
                }
                for (const Interval& w : uncovered(z0, z1, north)) {
                    const float a[3] = {x0, y1, w.first}, b[3] = {x0, y1, w.second},
                                cc[3] = {x1, y1, w.second}, d[3] = {x1, y1, w.first};
                    quad(out, a, b, cc, d);
                }
            }
        }
    }
    return out;
}

// Appends the bytes as they lie in memory. Fields go in one at a time, so no struct padding can
// reach the file.
void put(std::vector<unsigned char>& bytes, const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

void putFloat(std::vector<unsigned char>& bytes, float value)
{
    // Binary STL is little-endian, as this machine is.
    put(bytes, &value, sizeof value);
}

// Lays out an 80-byte header, a 32-bit count and 50 bytes a triangle: twelve floats for the normal
// and three corners, then a 16-bit attribute. Twelve triangles take 84 + 600 = 684 bytes. An empty
// surface gives a file of 84 bytes with a count of zero.
std::vector<unsigned char> binaryStl(const std::vector<Triangle>& triangles)
{
    // The count field has 32 bits; a larger number would be cut short by the cast below.
    if (triangles.size() > 0xffffffffu)
        throw std::length_error("the stock surface has too many triangles for an STL file");
    std::vector<unsigned char> bytes(80, 0);
    const char title[] = "cutsim-final-stock";
    // Copied without its terminating zero; the rest of the header stays zero.
    std::memcpy(bytes.data(), title, sizeof title - 1);
    const auto count = static_cast<std::uint32_t>(triangles.size());
    put(bytes, &count, sizeof count);
    bytes.reserve(84 + triangles.size() * 50);
    for (const Triangle& t : triangles) {
        // The normal is the cross product of two edges from the first corner, so it follows the
        // winding chosen in stockSurface.
        const float e1[3] = {t.v[1][0] - t.v[0][0], t.v[1][1] - t.v[0][1], t.v[1][2] - t.v[0][2]};
        const float e2[3] = {t.v[2][0] - t.v[0][0], t.v[2][1] - t.v[0][1], t.v[2][2] - t.v[0][2]};
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                      e1[0] * e2[1] - e1[1] * e2[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area has no direction; it gets a zero normal instead of a division by
        // zero.
        for (float& x : n)
            x = length > 0.0f ? x / length : 0.0f;
        for (const float x : n)
            putFloat(bytes, x);
        for (const auto& v : t.v)
            for (const float x : v)
                putFloat(bytes, x);
        const std::uint16_t attribute = 0;
        put(bytes, &attribute, sizeof attribute);
    }
    return bytes;
}

// Writes beside the target and renames into place; no partial file stays.
void writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // The same directory means the same file system, which rename needs. mkstemp replaces the X's
    // in this string, so from then on it holds the real name.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw std::runtime_error("cannot create a file beside " + path + ": " +
                                 std::strerror(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Copied before the clean-up calls, which may change errno.
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            throw std::runtime_error("cannot write " + path + ": " + reason);
        }
        // write may take fewer bytes than asked; the loop goes on from where it stopped.
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw std::runtime_error("cannot write " + path + ": " + reason);
    }
    // Comes after the data has been synced and the file closed, so the final name never refers to
    // half-written contents. An existing file of that name is replaced in one step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw std::runtime_error("cannot replace " + path + ": " + reason);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: cutsim-final-stock <job> <out.stl> [cell]\n";
        return 1;
    }
    try {
        const std::string job = argv[1];
        const std::string output = argv[2];
        // Parsed before the job is opened, so a bad cell size fails without any milling.
        const float cell = argc == 4 ? parseCell(argv[3]) : kDefaultCell;
        const cutsim::CNC program(job, false, false, false);

        cutsim::DexelMillingSession session;
        session.StartCNCFinalResult(program, cell, 1000, 10000, false, {});
        session.SetSpeedPreset(cutsim::DexelMillingSession::Unthrottled);
        session.Wait();
        // Filled inside the visit and used after it, so nothing refers to the volume once the
        // callback has returned.
        std::vector<Triangle> triangles;
        const bool visited = session.VisitSharedVolumeWithVersion(
            [&](const cutsim::CompressVolume& volume, const cutsim::MillingProgress&,
                std::int32_t) { triangles = stockSurface(volume); });
        if (!visited)
            throw std::runtime_error("the milling session gave no volume");
        // The whole STL is built in memory before the function starts, so a surface that is too
        // large fails without creating a file.
        writeFileAtomically(output, binaryStl(triangles));
    } catch (const std::exception& e) {
        // Errors from the job, the milling and the writing all end here as one line and exit code
        // 1.
        std::cerr << "cutsim-final-stock: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
