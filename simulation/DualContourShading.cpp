// The normals of a mesh: smooth from the triangles around each vertex, and
// flat floors and tops on vertex copies of their own so their edges stay
// sharp; and the part of the mesh a brick owns.
#include "simulation/DualContourBuild.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <unordered_map>

namespace tridexel::dualcontour {

glm::dvec3 DualContourBuild::crossOf(std::size_t t) const
{
    const std::uint32_t* tri = &mesh.indices[3 * t];
    const glm::dvec3 A(mesh.vertices[tri[0]].position);
    const glm::dvec3 B(mesh.vertices[tri[1]].position);
    const glm::dvec3 C(mesh.vertices[tri[2]].position);
    return glm::cross(B - A, C - A);
}

// Whether a triangle's corners are flat vertices at one height: a flat
// floor's or top's when it turns up or down.
bool DualContourBuild::levelCorners(const std::uint32_t* tri) const
{
    const float az = mesh.vertices[tri[0]].position.z;
    return flat[tri[0]] && flat[tri[1]] && flat[tri[2]] &&
           std::fabs(double(mesh.vertices[tri[1]].position.z) - double(az)) <= lattice.tol &&
           std::fabs(double(mesh.vertices[tri[2]].position.z) - double(az)) <= lattice.tol;
}

// +1 for a triangle turned up, -1 down, 0 for one on its edge.
inline std::int8_t flatTurn(const glm::dvec3& cross)
{
    return std::fabs(cross.z) > 1e-20 ? (cross.z > 0.0 ? 1 : -1) : 0;
}

void DualContourBuild::shadeTriangles()
{
    // Flat floors and tops get their own vertex copies with vertical
    // normals, so their edges stay sharp; every other triangle adds its
    // turn to its corners' smooth normals.
    if (!parallel) {
        shadeInOnePass();
        return;
    }
    classifyFlatTriangles();
    smoothNormals();
    copyFlatVertices();
}

void DualContourBuild::shadeInOnePass()
{
    // On one thread each triangle's turn is worked out once. The cells of
    // slice c share their vertices with the X and Y quads of edge slabs c
    // and c + 1 and the Z quads of slab c alone, so walking X slab m, Y
    // slab m - 1 and Z slab m - 2 at step m adds each vertex's triangles
    // in list order, as smoothNormals does, and leaves slice m - 2 summed:
    // only three slices' sums are held, in a ring, not one a vertex.
    const std::int64_t kLow = lattice.pointLo[2];
    const std::int64_t slabs = static_cast<std::int64_t>(listFirst.size() - 1) / 3;
    std::size_t span = 1;
    for (std::size_t c = 0; c < sliceCount; ++c) {
        span = std::max(span, sliceFirst[std::min(c + 3, sliceCount)] - sliceFirst[c]);
    }
    // The ring is as long as the widest three slices, no longer: its room
    // is fresh memory, each page a fault. At step m vertex v sits
    // v - windowFirst slots past slice m - 2's first, at windowSlot.
    const std::size_t ring = span;
    std::vector<glm::dvec3> sums(ring, glm::dvec3(0.0));
    std::size_t windowFirst = 0;
    std::size_t windowSlot = 0;
    const auto slotOf = [&](std::uint32_t v) {
        const std::size_t slot = v - windowFirst + windowSlot;
        return slot >= ring ? slot - ring : slot;
    };
    // The flat triangles, bit t % 64 of word t / 64, and which of them
    // face up: their copies are made after, in triangle order.
    const std::size_t triangles = mesh.indices.size() / 3;
    std::vector<std::uint64_t> flats((triangles + 63) / 64, 0);
    std::vector<std::uint64_t> ups(flats.size(), 0);
    // A quad's two triangles (a, b, c) and (a, c, d) at once (t even, so
    // both in one word of the flat bits): its four corners are read once,
    // and the sums of a and c take both turns in a row, the first before
    // the second as one triangle at a time would add them.
    const auto shadeQuad = [&](std::size_t t) {
        const std::uint32_t* quad = &mesh.indices[3 * t];
        const std::uint32_t a = quad[0];
        const std::uint32_t b = quad[1];
        const std::uint32_t c = quad[2];
        const std::uint32_t d = quad[5];
        const glm::dvec3 A(mesh.vertices[a].position);
        const glm::dvec3 B(mesh.vertices[b].position);
        const glm::dvec3 C(mesh.vertices[c].position);
        const glm::dvec3 D(mesh.vertices[d].position);
        const glm::dvec3 toC = C - A;
        const glm::dvec3 first = glm::cross(B - A, toC);
        const glm::dvec3 second = glm::cross(toC, D - A);
        bool firstFlat = false;
        bool secondFlat = false;
        if (flat[a] && flat[c] && std::fabs(C.z - A.z) <= lattice.tol) {
            const std::uint64_t bit = std::uint64_t{1} << (t % 64);
            if (flat[b] && std::fabs(B.z - A.z) <= lattice.tol) {
                if (const std::int8_t turn = flatTurn(first); turn != 0) {
                    firstFlat = true;
                    flats[t / 64] |= bit;
                    ups[t / 64] |= turn > 0 ? bit : 0;
                }
            }
            if (flat[d] && std::fabs(D.z - A.z) <= lattice.tol) {
                if (const std::int8_t turn = flatTurn(second); turn != 0) {
                    secondFlat = true;
                    flats[t / 64] |= bit << 1;
                    ups[t / 64] |= turn > 0 ? bit << 1 : 0;
                }
            }
        }
        glm::dvec3& sumA = sums[slotOf(a)];
        glm::dvec3& sumC = sums[slotOf(c)];
        if (!firstFlat) {
            sumA += first;
            sums[slotOf(b)] += first;
            sumC += first;
        }
        if (!secondFlat) {
            sumA += second;
            sumC += second;
            sums[slotOf(d)] += second;
        }
    };
    for (std::int64_t m = kLow; m < kLow + slabs + 2; ++m) {
        const std::int64_t oldest =
            std::clamp<std::int64_t>(m - 2 - zLo, 0, static_cast<std::int64_t>(sliceCount));
        windowFirst = sliceFirst[static_cast<std::size_t>(oldest)];
        windowSlot = windowFirst % ring;
        for (std::int64_t axis = 0; axis < 3; ++axis) {
            const std::int64_t slab = m - axis - kLow;
            if (slab >= 0 && slab < slabs) {
                const std::size_t list = static_cast<std::size_t>(axis * slabs + slab);
                for (std::size_t t = listFirst[list]; t < listFirst[list + 1]; t += 2) {
                    shadeQuad(t);
                }
            }
        }
        const std::int64_t done = m - 2 - zLo;
        if (done < 0 || done >= static_cast<std::int64_t>(sliceCount)) {
            continue;
        }
        const std::size_t slice = static_cast<std::size_t>(done);
        for (std::size_t v = sliceFirst[slice]; v < sliceFirst[slice + 1]; ++v) {
            glm::dvec3& sum = sums[slotOf(static_cast<std::uint32_t>(v))];
            if (glm::dot(sum, sum) > 1e-20) {
                mesh.vertices[v].normal = glm::vec3(glm::normalize(sum));
            }
            sum = glm::dvec3(0.0);
        }
    }
    // The cells' places in their rows are read no more: that room holds the
    // upward copies.
    std::vector<std::int32_t>& upCopy = cellX;
    upCopy.assign(mesh.vertices.size(), -1);
    std::vector<std::int32_t> downCopy(mesh.vertices.size(), -1);
    for (std::size_t w = 0; w < flats.size(); ++w) {
        for (std::uint64_t bits = flats[w]; bits != 0; bits &= bits - 1) {
            const int b = __builtin_ctzll(bits);
            const bool up = (ups[w] >> b & 1u) != 0;
            copyFlatCorners(&mesh.indices[3 * (64 * w + static_cast<std::size_t>(b))], up,
                            up ? upCopy : downCopy);
        }
    }
}

void DualContourBuild::classifyFlatTriangles()
{
    const std::size_t triangles = mesh.indices.size() / 3;
    kind.assign(triangles, 0);
    const long triangleCount = static_cast<long>(triangles);
#pragma omp parallel for schedule(static) num_threads(team) if (parallel)
    for (long tl = 0; tl < triangleCount; ++tl) {
        const std::size_t t = static_cast<std::size_t>(tl);
        // Only a triangle of flat vertices at one height needs its turn.
        if (levelCorners(&mesh.indices[3 * t])) {
            kind[t] = flatTurn(crossOf(t));
        }
    }
}

void DualContourBuild::smoothNormals()
{
    // Smooth normals from the non-flat triangles. Each thread sums the
    // normals of its own run of vertices over every triangle in order, so a
    // vertex adds its triangles in the same order on any number of threads.
    const std::size_t triangles = kind.size();
    std::vector<glm::dvec3> accumulated(mesh.vertices.size(), glm::dvec3(0.0));
    const std::uint32_t vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
#pragma omp parallel num_threads(team) if (parallel)
    {
        const std::uint32_t parts = static_cast<std::uint32_t>(omp_get_num_threads());
        const std::uint32_t part = static_cast<std::uint32_t>(omp_get_thread_num());
        const std::uint32_t first =
            static_cast<std::uint32_t>(std::uint64_t(vertexCount) * part / parts);
        const std::uint32_t last =
            static_cast<std::uint32_t>(std::uint64_t(vertexCount) * (part + 1) / parts);
        for (std::size_t t = 0; t < triangles; ++t) {
            if (kind[t] != 0) {
                continue;
            }
            const std::uint32_t* tri = &mesh.indices[3 * t];
            const bool mine = (tri[0] >= first && tri[0] < last) ||
                              (tri[1] >= first && tri[1] < last) ||
                              (tri[2] >= first && tri[2] < last);
            if (!mine) {
                continue;
            }
            const glm::dvec3 cross = crossOf(t);
            for (int c = 0; c < 3; ++c) {
                if (tri[c] >= first && tri[c] < last) {
                    accumulated[tri[c]] += cross;
                }
            }
        }
    }
    normaliseSums(accumulated);
}

void DualContourBuild::normaliseSums(const std::vector<glm::dvec3>& accumulated)
{
    const long vertices = static_cast<long>(accumulated.size());
#pragma omp parallel for schedule(static) num_threads(team) if (parallel)
    for (long vl = 0; vl < vertices; ++vl) {
        const std::size_t v = static_cast<std::size_t>(vl);
        if (glm::dot(accumulated[v], accumulated[v]) > 1e-20) {
            mesh.vertices[v].normal = glm::vec3(glm::normalize(accumulated[v]));
        }
    }
}

void DualContourBuild::copyFlatVertices()
{
    // The copy of each vertex on an upward and on a downward flat, numbered
    // after the shared vertices in the order the triangles first use them,
    // each made and its corners renumbered as it is met.
    const std::size_t triangles = kind.size();
    const std::size_t shared = mesh.vertices.size();
    std::vector<std::int32_t>& upCopy = cellX;
    upCopy.assign(shared, -1);
    std::vector<std::int32_t> downCopy(shared, -1);
    for (std::size_t t = 0; t < triangles; ++t) {
        if (kind[t] != 0) {
            copyFlatCorners(&mesh.indices[3 * t], kind[t] > 0, kind[t] > 0 ? upCopy : downCopy);
        }
    }
}

// A flat triangle's corners renumbered to their copies on its flat, each
// copy made the first time a triangle meets it.
void DualContourBuild::copyFlatCorners(std::uint32_t* tri, bool up,
                                       std::vector<std::int32_t>& copies)
{
    for (int c = 0; c < 3; ++c) {
        std::int32_t& copy = copies[tri[c]];
        if (copy < 0) {
            if (mesh.vertices.size() > vertexLimit) {
                tooLarge();
            }
            copy = static_cast<std::int32_t>(mesh.vertices.size());
            // Made in place: a vertex built aside and copied in was read
            // back whole before its parts' writes had landed.
            const glm::vec3 position = mesh.vertices[tri[c]].position;
            SurfaceVertex& made = mesh.vertices.emplace_back();
            made.position = position;
            made.normal = glm::vec3(0.0f, 0.0f, up ? 1.0f : -1.0f);
        }
        tri[c] = static_cast<std::uint32_t>(copy);
    }
}

SurfaceMesh DualContourBuild::ownedPart() const
{
    // A brick keeps only the quads it owns, with the vertices they use.
    SurfaceMesh part;
    std::unordered_map<std::uint32_t, std::uint32_t> renumbered;
    for (const std::size_t first : owned) {
        for (std::size_t c = 0; c < 6; ++c) {
            const std::uint32_t index = mesh.indices[first + c];
            auto found = renumbered.find(index);
            if (found == renumbered.end()) {
                found = renumbered.emplace(index, static_cast<std::uint32_t>(part.vertices.size()))
                            .first;
                part.vertices.push_back(mesh.vertices[index]);
            }
            part.indices.push_back(found->second);
        }
    }
    return part;
}

} // namespace tridexel::dualcontour
