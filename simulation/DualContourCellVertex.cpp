// The crossings of a cell's edges and the vertex they place: least squares
// over the exact interval ends, drawn a little to their mass centre, with
// flat floors and tops pinned at their height.
#include "simulation/DualContourLattice.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tridexel::dualcontour {

namespace {

// How far past its cell, in cells, a vertex may lie: the planes of a
// sharp edge or of a wall's tip thinner than a cell meet outside the
// cell whose corners saw them, by up to this much where the walls end
// between two dexels.
constexpr double kVertexReach = 0.2;

} // namespace

inline Crossing Lattice::crossing(const Index3& cell, int edge, unsigned corners,
                                  LazyNeighbourhood& lazyNear) const
{
    const int* ca = kCorner[kEdge[edge][0]];
    const int s = kEdge[edge][2];
    // The edge runs from A one step along s.
    const Index3 A{cell[0] + ca[0], cell[1] + ca[1], cell[2] + ca[2]};
    const bool aInside = (corners >> kEdge[edge][0] & 1u) != 0;
    const glm::dvec3 P = point(A[0], A[1], A[2]);
    const double ta = P[s];
    const double tb = ta + w;
    double t = (ta + tb) / 2.0;
    double unclamped = t;
    bool exact = false;
    if (const auto* dexel = dexelThrough(s, A)) {
        const double probe = aInside ? ta : tb;
        for (const DexelInterval& interval : *dexel) {
            if (interval.begin - 1e-8 <= probe && probe <= interval.end + 1e-8) {
                unclamped = aInside ? interval.end : interval.begin;
                t = std::clamp(unclamped, ta, tb);
                exact = true;
                break;
            }
        }
    }
    Crossing c;
    c.flat = false;
    c.axis = s;
    c.position = P;
    c.position[s] = t;
    if (s == 2 && exact && !m_stock.cylinderStock && std::fabs(t - unclamped) <= tol &&
        surfaceContinues(A[0] - 1, A[1] - 1, aInside, unclamped)) {
        c.flat = true;
        c.normal = glm::dvec3(0.0);
        c.normal[s] = aInside ? 1.0 : -1.0;
        c.vertical = static_cast<std::int8_t>(aInside ? 1 : -1);
        c.along = static_cast<std::int8_t>(s);
        return c;
    }
    if (exact && slopeNormal(s, A, aInside, unclamped, c.normal)) {
        c.vertical = verticalOf(c.normal);
        c.along = alongOf(c.normal);
        return c;
    }
    // Central differences of the signs at both ends, each a whole
    // number from -2 to 2. A neighbour past the lattice reads as air like
    // the air layer it would be clamped to.
    const std::uint64_t signs = lazyNear.get().signs;
    const std::size_t normal = gradientIndex(edge, signs, aInside);
    c.normal = m_normals.at(normal);
    c.vertical = m_normals.vertical(normal);
    c.along = m_normals.along(normal);
    return c;
}

bool Lattice::cellVertex(const Index3& cell, CellVertex& out, SharedCrossings* shared,
                         const RowWindow* window, const LevelPlaces* places) const
{
    RowWindow ownWindow;
    if (window == nullptr) {
        ownWindow = rowWindow(cell[1], cell[2]);
        window = &ownWindow;
    }
    const unsigned corners = cornerSigns(cell, *window);
    if (corners == 0 || corners == 0xFFu) {
        return false;
    }
    LazyNeighbourhood near(*this, cell, *window);
    // Each crossing is made here or taken from the slot a neighbour made
    // it in, and passed on by pointer.
    Crossing made[12];
    const Crossing* crossings[12];
    int count = 0;
    const std::int64_t column = cell[0] - cellLo[0];
    for (unsigned changing = kChangingEdges[corners]; changing != 0; changing &= changing - 1) {
        const int e = __builtin_ctz(changing);
        Crossing* target = &made[e];
        if (shared != nullptr) {
            SharedCrossings::Slot& slot = shared->slot(e, column);
            target = &slot.crossing;
            if (slot.tag == shared->tag(e)) {
                crossings[count++] = target;
                continue;
            }
            slot.tag = shared->tag(e);
        }
        // One call: the crossing is made in line.
        *target = crossing(cell, e, corners, near);
        crossings[count++] = target;
    }
    if (places != nullptr && (corners == 0x0Fu || corners == 0xF0u) &&
        levelVertex(cell, crossings, *places, out)) {
        return true;
    }
    glm::dvec3 mass(0.0);
    for (int c = 0; c < count; ++c) {
        mass += crossings[c]->position;
    }
    mass /= static_cast<double>(count);
    // Pinned height: a flat crossing and every Z crossing at one height.
    bool anyFlat = false;
    bool sameHeight = true;
    double h0 = 0.0;
    bool haveZ = false;
    for (int c = 0; c < count; ++c) {
        if (crossings[c]->axis != 2) {
            continue;
        }
        anyFlat = anyFlat || crossings[c]->flat;
        if (!haveZ) {
            h0 = crossings[c]->position.z;
            haveZ = true;
        } else if (std::fabs(crossings[c]->position.z - h0) > tol) {
            sameHeight = false;
        }
    }
    const bool pinned = anyFlat && sameHeight;
    // A pinned vertex whose crossings all face straight up or down (most
    // of a flat floor or top): with no x or y in any normal, the system
    // below keeps 1e-5 on the first two diagonal entries and zero beside
    // them, so its elimination comes to x = 1e-5 mass.x / 1e-5 (and y
    // alike) whenever those right-hand sides are not zero (a zero's sign
    // could differ). The same values, without the matrix.
    bool level = pinned && 1e-5 * mass.x != 0.0 && 1e-5 * mass.y != 0.0;
    for (int c = 0; c < count && level; ++c) {
        level = crossings[c]->normal.x == 0.0 && crossings[c]->normal.y == 0.0;
    }
    glm::dvec3 x = mass;
    if (level) {
        x.x = 1e-5 * mass.x / 1e-5;
        x.y = 1e-5 * mass.y / 1e-5;
        x.z = h0;
    } else if (pinned || !alignedSolve(crossings, count, mass, x)) {
        x = leastSquares(crossings, count, mass, pinned, h0);
    }
    const glm::dvec3 cellMin = point(cell[0], cell[1], cell[2]);
    for (int a = 0; a < 3; ++a) {
        if (a == 2 && pinned) {
            continue;
        }
        x[a] =
            std::clamp(x[a], cellMin[a] - kVertexReach * w, cellMin[a] + (1.0 + kVertexReach) * w);
    }
    glm::dvec3 normalSum(0.0);
    for (int c = 0; c < count; ++c) {
        normalSum += crossings[c]->normal;
    }
    const double length2 = glm::dot(normalSum, normalSum);
    out.position = glm::vec3(x);
    out.normal = length2 <= 1e-16 ? glm::vec3(0, 0, 1) : glm::vec3(normalSum / std::sqrt(length2));
    out.flat = pinned;
    return true;
}

LevelPlaces Lattice::levelPlaces() const
{
    LevelPlaces places;
    for (int a = 0; a < 2; ++a) {
        std::vector<LevelPlaces::Place>& list = a == 0 ? places.x : places.y;
        list.resize(static_cast<std::size_t>(cellHi[a] - cellLo[a]));
        for (std::int64_t c = cellLo[a]; c < cellHi[a]; ++c) {
            Index3 low{0, 0, 0};
            low[static_cast<std::size_t>(a)] = c;
            const double near = point(low[0], low[1], low[2])[a];
            low[static_cast<std::size_t>(a)] = c + 1;
            const double far = point(low[0], low[1], low[2])[a];
            // The Z edges 8, 9, 10, 11 sit at x = i, i + 1, i + 1, i and
            // at y = j, j, j + 1, j + 1.
            const double order[2][4] = {{near, far, far, near}, {near, near, far, far}};
            double mass = 0.0;
            for (const double at : order[a]) {
                mass += at;
            }
            mass /= 4.0;
            LevelPlaces::Place& place = list[static_cast<std::size_t>(c - cellLo[a])];
            place.level = 1e-5 * mass != 0.0;
            place.at = std::clamp(1e-5 * mass / 1e-5, near - 0.05 * w, near + 1.05 * w);
        }
    }
    return places;
}

inline bool Lattice::levelVertex(const Index3& cell, const Crossing* const* crossings,
                                 const LevelPlaces& places, CellVertex& out) const
{
    const LevelPlaces::Place& px = places.x[static_cast<std::size_t>(cell[0] - cellLo[0])];
    const LevelPlaces::Place& py = places.y[static_cast<std::size_t>(cell[1] - cellLo[1])];
    const double h0 = crossings[0]->position.z;
    const std::int8_t up = crossings[0]->vertical;
    if (!px.level || !py.level || up == 0) {
        return false;
    }
    bool anyFlat = false;
    for (int c = 0; c < 4; ++c) {
        const Crossing& crossing = *crossings[c];
        if (crossing.vertical != up || std::fabs(crossing.position.z - h0) > tol) {
            return false;
        }
        anyFlat = anyFlat || crossing.flat;
    }
    if (!anyFlat) {
        return false;
    }
    out.position = glm::vec3(glm::dvec3(px.at, py.at, h0));
    out.normal = glm::vec3(0.0f, 0.0f, up > 0 ? 1.0f : -1.0f);
    out.flat = true;
    return true;
}

inline glm::dvec3 Lattice::leastSquares(const Crossing* const* crossings, int count,
                                        const glm::dvec3& mass, bool pinned, double h0)
{
    double M[3][3] = {{1e-5, 0, 0}, {0, 1e-5, 0}, {0, 0, 1e-5}};
    double rhs[3] = {1e-5 * mass.x, 1e-5 * mass.y, 1e-5 * mass.z};
    // M is symmetric: each entry below the diagonal adds the same
    // products as its mirror, so it is copied from it.
    for (int c = 0; c < count; ++c) {
        const glm::dvec3& nrm = crossings[c]->normal;
        const double d = glm::dot(nrm, crossings[c]->position);
#pragma GCC unroll 3
        for (int r = 0; r < 3; ++r) {
#pragma GCC unroll 3
            for (int q = r; q < 3; ++q) {
                M[r][q] += nrm[r] * nrm[q];
            }
            rhs[r] += nrm[r] * d;
        }
    }
    M[1][0] = M[0][1];
    M[2][0] = M[0][2];
    M[2][1] = M[1][2];
    if (pinned) {
        for (int r = 0; r < 2; ++r) {
            rhs[r] -= M[r][2] * h0;
            M[r][2] = 0.0;
        }
        M[2][0] = 0.0;
        M[2][1] = 0.0;
        M[2][2] = 1.0;
        rhs[2] = h0;
    }
    glm::dvec3 x = mass;
    if (diagonal(M)) {
        solveDiagonal(M, rhs, x);
    } else if (!solve3(M, rhs, x)) {
        x = mass;
    }
    if (pinned) {
        x.z = h0;
    }
    return x;
}

inline bool Lattice::alignedSolve(const Crossing* const* crossings, int count,
                                  const glm::dvec3& mass, glm::dvec3& x)
{
    double pivot[3] = {1e-5, 1e-5, 1e-5};
    double rhs[3] = {1e-5 * mass.x, 1e-5 * mass.y, 1e-5 * mass.z};
    // Adding a zero to a -0 would make it +0.
    if (rhs[0] == 0.0 || rhs[1] == 0.0 || rhs[2] == 0.0) {
        return false;
    }
    for (int c = 0; c < count; ++c) {
        const int a = crossings[c]->along;
        if (a < 0) {
            return false;
        }
        const double n = crossings[c]->normal[a];
        const double d = n * crossings[c]->position[a];
        if (d == 0.0) {
            return false;
        }
        pivot[a] += n * n;
        rhs[a] += n * d;
    }
    if (rhs[0] == 0.0 || rhs[1] == 0.0 || rhs[2] == 0.0) {
        return false;
    }
    x = glm::dvec3(rhs[0] / pivot[0], rhs[1] / pivot[1], rhs[2] / pivot[2]);
    return true;
}

inline bool Lattice::diagonal(const double M[3][3])
{
    std::uint64_t off[3];
    std::memcpy(&off[0], &M[0][1], sizeof(double));
    std::memcpy(&off[1], &M[0][2], sizeof(double));
    std::memcpy(&off[2], &M[1][2], sizeof(double));
    return (off[0] | off[1] | off[2]) == 0 && M[0][0] >= 1e-12 && M[1][1] >= 1e-12 &&
           M[2][2] >= 1e-12;
}

inline void Lattice::solveDiagonal(const double M[3][3], const double rhs[3], glm::dvec3& x)
{
    const double zero = 0.0;
    const double b1 = rhs[1] - zero * rhs[0];
    const double b2 = (rhs[2] - zero * rhs[0]) - zero * b1;
    x[2] = b2 / M[2][2];
    x[1] = (b1 - zero * x[2]) / M[1][1];
    x[0] = ((rhs[0] - zero * x[1]) - zero * x[2]) / M[0][0];
}

inline bool Lattice::solve3(double M[3][3], double rhs[3], glm::dvec3& x)
{
    double a[3][4];
    for (int r = 0; r < 3; ++r) {
        for (int q = 0; q < 3; ++q) {
            a[r][q] = M[r][q];
        }
        a[r][3] = rhs[r];
    }
#pragma GCC unroll 3
    for (int col = 0; col < 3; ++col) {
        int best = col;
        for (int r = col + 1; r < 3; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[best][col])) {
                best = r;
            }
        }
        if (std::fabs(a[best][col]) < 1e-12) {
            return false;
        }
        if (best != col) {
            for (int q = col; q < 4; ++q) {
                std::swap(a[best][q], a[col][q]);
            }
        }
#pragma GCC unroll 2
        for (int r = col + 1; r < 3; ++r) {
            const double f = a[r][col] / a[col][col];
#pragma GCC unroll 3
            for (int q = col + 1; q < 4; ++q) {
                a[r][q] -= f * a[col][q];
            }
        }
    }
#pragma GCC unroll 3
    for (int r = 2; r >= 0; --r) {
        double v = a[r][3];
        for (int q = r + 1; q < 3; ++q) {
            v -= a[r][q] * x[q];
        }
        x[r] = v / a[r][r];
    }
    return true;
}

} // namespace tridexel::dualcontour
