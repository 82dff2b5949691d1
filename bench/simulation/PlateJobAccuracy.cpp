/*
 * Measures how far a triangle mesh lies from the exact shape a milling program leaves of its
 * stock, in both directions. The constructor turns the moves into sweeps, a cutter profile drawn
 * along a segment in plan, and bins them over the stock; distanceBound then joins the stock box
 * and the sweeps of one bin into a signed value, negative in the remaining material. distanceOf
 * checks points spread over the mesh against that value, then surface points found along rays
 * against the mesh's triangles in a grid. The bins are built last, so queries need a constructor
 * run that set no m_error.
 */
#include "bench/simulation/PlateJobAccuracy.h"

#include <glm/geometric.hpp>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace benchaccuracy {

namespace {

// Sweeps farther than this from a point leave its bound at this value: far
// inside the material the bound only has to stay below the true distance.
constexpr double kNearMargin = 1.5;

// The result is a length, not its square. A segment of no length, as a plunge has in plan, takes t
// = 0 and gives the distance to its one point instead of dividing by zero.
double distanceToSegment2(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 ab = b - a;
    const double length2 = glm::dot(ab, ab);
    const double t = length2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return glm::length(p - (a + t * ab));
}

// Signed: positive outside, negative inside, where it is the distance to the nearest face. In a
// box from 0 to 10 on each axis, (5, 5, 12) gives q = (-5, -5, 2) and the result 2, while (5, 5,
// 9) gives q = (-5, -5, -1) and -1.
double boxDistance(const glm::dvec3& p, const glm::dvec3& lo, const glm::dvec3& hi)
{
    const glm::dvec3 centre = 0.5 * (lo + hi);
    const glm::dvec3 half = 0.5 * (hi - lo);
    const glm::dvec3 q = glm::abs(p - centre) - half;
    const glm::dvec3 outside = glm::max(q, glm::dvec3(0.0));
    return glm::length(outside) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0);
}

// Finds which part of the triangle is nearest by testing the corners and edges in turn, each
// returning at once; what is left projects into the face. The later tests rely on the earlier ones
// having failed, so their order matters.
glm::dvec3 closestOnTriangle(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b,
                             const glm::dvec3& c)
{
    const glm::dvec3 ab = b - a;
    const glm::dvec3 ac = c - a;
    const glm::dvec3 ap = p - a;
    const double d1 = glm::dot(ab, ap);
    const double d2 = glm::dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0)
        return a;
    const glm::dvec3 bp = p - b;
    const double d3 = glm::dot(ab, bp);
    const double d4 = glm::dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return b;
    // vc, and vb and va below, are the unscaled weights of the corners c, b and a. A weight that
    // is not positive puts the projected point on or beyond the opposite edge. d1 - d3 equals the
    // squared length of ab, so the quotient is the position along that edge.
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return a + (d1 / (d1 - d3)) * ab;
    const glm::dvec3 cp = p - c;
    const double d5 = glm::dot(ab, cp);
    const double d6 = glm::dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return a + (d2 / (d2 - d6)) * ac;
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
        return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
    // The three weights are scaled to sum to 1; the weight of a is implied by starting at a.
    const double denominator = 1.0 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// The triangles of a mesh binned on a uniform grid (offsets and indices, so
// millions of cells cost two arrays), for nearest-triangle queries.
class TriangleGrid
{
public:
    // Keeps a reference to the mesh, which must outlive the grid and stay unchanged. A triangle is
    // listed in each cell its bounding box touches, so a query may test it more than once, which
    // does not alter a minimum.
    TriangleGrid(const TriangleSoup& mesh, double cell) : m_mesh(mesh), m_cell(cell)
    {
        m_lo = glm::dvec3(HUGE_VAL);
        glm::dvec3 hi(-HUGE_VAL);
        for (const glm::dvec3& p : mesh.points) {
            m_lo = glm::min(m_lo, p);
            hi = glm::max(hi, p);
        }
        // One spare cell below the mesh, and the + 2 leaves one above. An extent of 10 with cells
        // of 0.5 gives 21 + 2 = 23 cells, of which the mesh uses 1 to 21.
        m_lo -= glm::dvec3(cell);
        for (int axis = 0; axis < 3; ++axis)
            m_size[axis] = static_cast<int>((hi[axis] - m_lo[axis]) / cell) + 2;
        const std::size_t triangles = mesh.points.size() / 3;
        std::vector<std::uint32_t> counts(cellCount() + 1, 0);
        // The first pass counts the entries per cell, the second writes them. Counts go one place
        // up, so that the running sum turns them into start offsets: cells with 2, 0 and 3
        // triangles give {0, 2, 0, 3}, then {0, 2, 2, 5}, and the third cell owns entries 2 to 4.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t t = 0; t < triangles; ++t) {
                int from[3];
                int to[3];
                cellRange(t, from, to);
                for (int z = from[2]; z <= to[2]; ++z)
                    for (int y = from[1]; y <= to[1]; ++y)
                        for (int x = from[0]; x <= to[0]; ++x) {
                            const std::size_t index = cellIndex(x, y, z);
                            if (pass == 0)
                                ++counts[index + 1];
                            else
                                m_triangles[m_offsets[index] + counts[index]++] =
                                    static_cast<std::uint32_t>(t);
                        }
            }
            if (pass == 0) {
                for (std::size_t i = 1; i < counts.size(); ++i)
                    counts[i] += counts[i - 1];
                m_offsets = counts;
                m_triangles.resize(m_offsets.back());
                // From here on counts holds how many entries of each cell are already written, so
                // it must start again at zero after the offsets are copied.
                std::fill(counts.begin(), counts.end(), 0);
            }
        }
    }

    // The distance to the nearest triangle, or `cap` when none is nearer.
    double nearest(const glm::dvec3& p, double cap) const
    {
        int centre[3];
        // The point may lie outside the grid. Rounding down keeps negative positions in the right
        // cell, where a plain cast would move them towards zero.
        for (int axis = 0; axis < 3; ++axis)
            centre[axis] = static_cast<int>(std::floor((p[axis] - m_lo[axis]) / m_cell));
        double best = cap;
        const int rings = static_cast<int>(std::ceil(cap / m_cell));
        for (int ring = 0; ring <= rings; ++ring) {
            // The point can be anywhere in its own cell, so cells of this ring are at least ring -
            // 1 cells away. With cells of 0.5 and a best of 0.4, rings 0 and 1 are searched and
            // ring 2 ends the search.
            if (best <= (ring - 1) * m_cell)
                break;
            for (int z = centre[2] - ring; z <= centre[2] + ring; ++z)
                for (int y = centre[1] - ring; y <= centre[1] + ring; ++y)
                    for (int x = centre[0] - ring; x <= centre[0] + ring; ++x) {
                        // The cells within the shell were searched by the smaller rings.
                        const bool shell = std::abs(x - centre[0]) == ring ||
                                           std::abs(y - centre[1]) == ring ||
                                           std::abs(z - centre[2]) == ring;
                        if (!shell || x < 0 || y < 0 || z < 0 || x >= m_size[0] || y >= m_size[1] ||
                            z >= m_size[2])
                            continue;
                        const std::size_t index = cellIndex(x, y, z);
                        for (std::uint32_t k = m_offsets[index]; k < m_offsets[index + 1]; ++k) {
                            const std::size_t t = m_triangles[k];
                            const glm::dvec3* v = &m_mesh.points[3 * t];
                            best = std::min(
                                best, glm::length(p - closestOnTriangle(p, v[0], v[1], v[2])));
                        }
                    }
        }
        return best;
    }

private:
    std::size_t cellCount() const
    {
        return static_cast<std::size_t>(m_size[0]) * static_cast<std::size_t>(m_size[1]) *
               static_cast<std::size_t>(m_size[2]);
    }
    std::size_t cellIndex(int x, int y, int z) const
    {
        return (static_cast<std::size_t>(z) * static_cast<std::size_t>(m_size[1]) +
                static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(m_size[0]) +
               static_cast<std::size_t>(x);
    }
    void cellRange(std::size_t t, int* from, int* to) const
    {
        const glm::dvec3* v = &m_mesh.points[3 * t];
        const glm::dvec3 lo = glm::min(v[0], glm::min(v[1], v[2]));
        const glm::dvec3 hi = glm::max(v[0], glm::max(v[1], v[2]));
        for (int axis = 0; axis < 3; ++axis) {
            // The spare cell below the mesh keeps these quotients positive, so the cast rounds
            // down.
            from[axis] = static_cast<int>((lo[axis] - m_lo[axis]) / m_cell);
            to[axis] =
                std::min(static_cast<int>((hi[axis] - m_lo[axis]) / m_cell), m_size[axis] - 1);
        }
    }

    const TriangleSoup& m_mesh;
    double m_cell;
    glm::dvec3 m_lo{0.0};
    int m_size[3] = {0, 0, 0};
    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint32_t> m_triangles;
};

// The largest distance one thread has met and where, merged into the
// result's pair once the thread is done.
struct Farthest
{
    double distance = 0.0;
    glm::dvec3 where{0.0};
    // A tie keeps the earlier point, and where stays at the origin while no distance is above
    // zero.
    void offer(double d, const glm::dvec3& p)
    {
        if (d > distance) {
            distance = d;
            where = p;
        }
    }
    // Writes to a result the threads share, so it must be called inside a critical section.
    void mergeInto(double& resultDistance, glm::dvec3& resultWhere) const
    {
        if (distance > resultDistance) {
            resultDistance = distance;
            resultWhere = where;
        }
    }
};

} // namespace

PlateJobReference::PlateJobReference(const tridexel::ParsedProgram& program)
    : m_min(program.stockMin), m_max(program.stockMax)
{
    for (const tridexel::ProgramMove& move : program.moves) {
        const glm::dvec3 a = move.startPosition;
        const glm::dvec3 b = move.endPosition;
        // This comes before the checks below, so a slanted move above the stock is no error.
        if (std::min(a.z, b.z) >= m_max.z)
            continue; // above the stock
        const auto tool = program.tools.find(move.toolNumber);
        const tridexel::MillingTool cutter =
            tool != program.tools.end() ? tool->second : program.activeTool;
        if ((cutter.kind & 1) == 0) {
            m_error = "the exact result knows flat and tapered flat cutters only";
            return;
        }
        // The sweep has one tip height for its whole length, which a move slanting in depth would
        // not fit.
        const bool level = std::abs(a.z - b.z) < 1e-9;
        const bool plunge = std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
        if (!level && !plunge) {
            m_error = "the exact result knows level moves and plunges only";
            return;
        }
        Sweep sweep;
        sweep.from = {a.x, a.y};
        sweep.to = {b.x, b.y};
        // The profile reaches upwards without end, so the lowest position of a plunge already
        // covers all the higher ones.
        sweep.tipZ = std::min(a.z, b.z);
        sweep.radius = cutter.radius;
        sweep.tipRadius = cutter.radius;
        // The half angle is in degrees from the axis: a radius of 3, a tip radius of 1 and 45
        // degrees give a taper 2 high. Other cutters keep the tip radius equal to the radius.
        if (cutter.kind == 3 && cutter.halfAngle > 0.0 && cutter.tipRadius < cutter.radius) {
            sweep.tipRadius = std::max(cutter.tipRadius, 0.0);
            sweep.taperHeight = (cutter.radius - sweep.tipRadius) /
                                std::tan(cutter.halfAngle * 3.14159265358979323846 / 180.0);
        }
        m_sweeps.push_back(sweep);
    }
    m_binsX = static_cast<int>(std::ceil((m_max.x - m_min.x) / m_bin)) + 1;
    m_binsY = static_cast<int>(std::ceil((m_max.y - m_min.y) / m_bin)) + 1;
    m_bins.assign(static_cast<std::size_t>(m_binsX) * static_cast<std::size_t>(m_binsY), {});
    for (std::size_t s = 0; s < m_sweeps.size(); ++s) {
        const Sweep& sweep = m_sweeps[s];
        // A sweep enters each bin its bounding box touches once grown by radius and margin. A
        // point of the stock whose bin lacks a sweep is therefore farther than kNearMargin from
        // it, which is what lets distanceBound look into one bin.
        const double reach = sweep.radius + kNearMargin;
        const int x0 =
            std::max(0, static_cast<int>(std::floor(
                            (std::min(sweep.from.x, sweep.to.x) - reach - m_min.x) / m_bin)));
        const int x1 = std::min(
            m_binsX - 1, static_cast<int>(std::floor(
                             (std::max(sweep.from.x, sweep.to.x) + reach - m_min.x) / m_bin)));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(
                            (std::min(sweep.from.y, sweep.to.y) - reach - m_min.y) / m_bin)));
        const int y1 = std::min(
            m_binsY - 1, static_cast<int>(std::floor(
                             (std::max(sweep.from.y, sweep.to.y) + reach - m_min.y) / m_bin)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_bins[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_binsX) +
                       static_cast<std::size_t>(x)]
                    .push_back(static_cast<int>(s));
    }
}

const std::vector<int>& PlateJobReference::binAt(double x, double y) const
{
    // Points outside the stock take the nearest edge bin. Their box distance is positive, so
    // distanceBound stays positive whatever that bin holds.
    const int bx = std::clamp(static_cast<int>(std::floor((x - m_min.x) / m_bin)), 0, m_binsX - 1);
    const int by = std::clamp(static_cast<int>(std::floor((y - m_min.y) / m_bin)), 0, m_binsY - 1);
    return m_bins[static_cast<std::size_t>(by) * static_cast<std::size_t>(m_binsX) +
                  static_cast<std::size_t>(bx)];
}

// The cutter's profile in (distance from the path in plan, height): the
// flat bottom, the taper, then the full radius upwards without end.
double PlateJobReference::sweepDistance(const Sweep& sweep, const glm::dvec3& p) const
{
    // The sweep is reduced to two dimensions: q.x is the distance from the path in plan and q.y
    // the height. The nearest of bottom, taper and wall gives the size, the inside test the sign.
    const glm::dvec2 q(distanceToSegment2({p.x, p.y}, sweep.from, sweep.to), p.z);
    const glm::dvec2 bottomEnd(sweep.tipRadius, sweep.tipZ);
    const glm::dvec2 shoulder(sweep.radius, sweep.tipZ + sweep.taperHeight);
    double distance = distanceToSegment2(q, {0.0, sweep.tipZ}, bottomEnd);
    if (sweep.taperHeight > 0.0)
        distance = std::min(distance, distanceToSegment2(q, bottomEnd, shoulder));
    distance = std::min(distance, q.y >= shoulder.y ? std::abs(q.x - sweep.radius)
                                                    : glm::length(q - shoulder));
    bool inside = q.y >= sweep.tipZ && q.x <= sweep.radius;
    // Along the taper the allowed radius grows evenly with height. With a tip radius of 1, a
    // radius of 3 and a taper 2 high, it is 2 at 1 above the tip.
    if (inside && sweep.taperHeight > 0.0 && q.y < shoulder.y)
        inside = q.x <= sweep.tipRadius + (sweep.radius - sweep.tipRadius) * (q.y - sweep.tipZ) /
                                              sweep.taperHeight;
    return inside ? -distance : distance;
}

// Material is what is inside the box and outside the sweeps, hence the maximum with the sign of
// removed turned. Its size does not exceed the true distance. At 0.2 below the top and 0.8 above a
// wide pocket's floor, box -0.2 and removed -0.8 give 0.8: cut away.
double PlateJobReference::distanceBound(const glm::dvec3& p) const
{
    double removed = kNearMargin;
    for (const int s : binAt(p.x, p.y))
        removed = std::min(removed, sweepDistance(m_sweeps[static_cast<std::size_t>(s)], p));
    return std::max(boxDistance(p, m_min, m_max), -removed);
}

// Sends rays through the stock along each axis in turn, so that faces lying along one direction
// are met by rays of another. The order of the samples depends on the threads.
std::vector<glm::dvec3> PlateJobReference::surfaceSamples(double spacing) const
{
    std::vector<glm::dvec3> samples;
    const double minStep = 1e-3;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        const long countU = static_cast<long>((m_max[u] - m_min[u]) / spacing);
        const long countV = static_cast<long>((m_max[v] - m_min[v]) / spacing);
        // Rays start and end half a unit outside the stock, where the value is positive, so both
        // the entry into material and the exit show as a change of sign.
        const double lo = m_min[axis] - 0.5;
        const double hi = m_max[axis] + 0.5;
#pragma omp parallel
        {
            std::vector<glm::dvec3> local;
#pragma omp for schedule(dynamic, 64)
            for (long ray = 0; ray < countU * countV; ++ray) {
                glm::dvec3 p(0.0);
                p[u] = m_min[u] + (static_cast<double>(ray % countU) + 0.5) * spacing;
                p[v] = m_min[v] + (static_cast<double>(ray / countU) + 0.5) * spacing;
                p[axis] = lo;
                double t = lo;
                double value = distanceBound(p);
                while (t < hi) {
                    // The surface is no nearer than the size of the bound, so a step that long
                    // cannot jump over it. The least step keeps the ray moving where the bound
                    // nears zero; two crossings within one such step go unseen.
                    const double next = std::min(hi, t + std::max(std::abs(value), minStep));
                    p[axis] = next;
                    const double nextValue = distanceBound(p);
                    if ((value < 0.0) != (nextValue < 0.0)) {
                        double a = t;
                        double b = next;
                        // Each halving keeps the end whose sign matches the start of the step at
                        // a, so the crossing stays between a and b. Forty of them shrink the
                        // interval about 1e12 times.
                        for (int i = 0; i < 40; ++i) {
                            const double middle = 0.5 * (a + b);
                            p[axis] = middle;
                            ((distanceBound(p) < 0.0) == (value < 0.0) ? a : b) = middle;
                        }
                        p[axis] = 0.5 * (a + b);
                        local.push_back(p);
                    }
                    t = next;
                    value = nextValue;
                }
            }
#pragma omp critical
            samples.insert(samples.end(), local.begin(), local.end());
        }
    }
    return samples;
}

// Both directions are needed: mesh points alone would not show a surface the mesh lacks, and
// surface samples alone would not show extra triangles.
SurfaceDistance PlateJobReference::distanceOf(const TriangleSoup& mesh, double spacing,
                                              double raySpacing) const
{
    SurfaceDistance result;
    const long triangles = static_cast<long>(mesh.points.size() / 3);
#pragma omp parallel
    {
        Farthest farthest;
#pragma omp for schedule(dynamic, 256)
        for (long t = 0; t < triangles; ++t) {
            const glm::dvec3* v = &mesh.points[3 * static_cast<std::size_t>(t)];
            const double longest =
                std::max(glm::length(v[1] - v[0]),
                         std::max(glm::length(v[2] - v[1]), glm::length(v[0] - v[2])));
            // A longest edge of 1 at a spacing of 0.3 gives 4 steps and 15 points, corners and
            // edges included. A triangle shrunk to a point still gets one step.
            const int steps = std::max(1, static_cast<int>(std::ceil(longest / spacing)));
            for (int i = 0; i <= steps; ++i)
                for (int j = 0; i + j <= steps; ++j) {
                    const glm::dvec3 p = v[0] + (static_cast<double>(i) / steps) * (v[1] - v[0]) +
                                         (static_cast<double>(j) / steps) * (v[2] - v[0]);
                    // The bound is at least -kNearMargin, so a mesh point deep in the material
                    // counts as 1.5 at most.
                    farthest.offer(std::abs(distanceBound(p)), p);
                }
        }
#pragma omp critical
        farthest.mergeInto(result.meshToExact, result.meshWorst);
    }
    const std::vector<glm::dvec3> samples = surfaceSamples(raySpacing);
    const TriangleGrid grid(mesh, 0.5);
    // A sample with no triangle within 5 counts as 5. With cells of 0.5 that limits a query to ten
    // rings around its own cell.
    const double cap = 5.0;
    const long count = static_cast<long>(samples.size());
#pragma omp parallel
    {
        Farthest farthest;
#pragma omp for schedule(dynamic, 1024)
        for (long i = 0; i < count; ++i) {
            const glm::dvec3& p = samples[static_cast<std::size_t>(i)];
            farthest.offer(grid.nearest(p, cap), p);
        }
#pragma omp critical
        farthest.mergeInto(result.exactToMesh, result.exactWorst);
    }
    return result;
}

// Failure shows as an empty soup: a file that cannot be opened, a broken number or an incomplete
// triangle.
TriangleSoup readStl(const std::string& path)
{
    TriangleSoup soup;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() >= 84) {
        std::uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 80, sizeof count);
        // The exact size tells binary from text: 80 bytes of header, a count of 4 bytes and 50 per
        // triangle, so two triangles take 184 bytes. The first word would not do, as a binary
        // header may also begin with "solid".
        if (bytes.size() == 84 + 50 * static_cast<std::size_t>(count)) {
            soup.points.reserve(3 * static_cast<std::size_t>(count));
            for (std::size_t t = 0; t < count; ++t)
                for (std::size_t k = 0; k < 3; ++k) {
                    float xyz[3];
                    // The 12 skips the normal before the three corners. Copying bytes avoids
                    // reading floats at unaligned addresses.
                    std::memcpy(xyz, bytes.data() + 84 + 50 * t + 12 + 12 * k, sizeof xyz);
                    soup.points.emplace_back(xyz[0], xyz[1], xyz[2]);
                }
            return soup;
        }
    }
    std::istringstream text(bytes);
    // Numbers in the file use a decimal point, whatever the program's global locale says.
    text.imbue(std::locale::classic());
    std::string word;
    while (text >> word) {
        if (word != "vertex")
            continue;
        glm::dvec3 p(0.0);
        if (!(text >> p.x >> p.y >> p.z))
            return {};
        soup.points.push_back(p);
    }
    if (soup.points.size() % 3 != 0)
        return {};
    return soup;
}

} // namespace benchaccuracy
