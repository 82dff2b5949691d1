#include "simulation/prototypes/MarchingCubes.h"

#include "simulation/prototypes/MarchingCubesTable.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace mc {

namespace {

bool isMaterial(float s)
{
    return s < 0.0f;
}

void normaliseAll(std::vector<MCVertex>& vertices)
{
    for (MCVertex& v : vertices) {
        const float length = glm::length(v.normal);
        // Triangles of zero area (samples exactly zero) leave no direction.
        v.normal = length > 0.0f ? v.normal / length : glm::vec3(0.0f, 0.0f, 1.0f);
    }
}

} // namespace

void addFaceNormal(std::vector<MCVertex>& vertices, int a, int b, int c)
{
    const glm::vec3 n = glm::cross(vertices[b].position - vertices[a].position,
                                   vertices[c].position - vertices[a].position);
    vertices[a].normal += n;
    vertices[b].normal += n;
    vertices[c].normal += n;
}

namespace {

// The edges of a cell of one case that join material to air: bit e for
// edge e, and how many.
struct CrossedEdges
{
    std::uint16_t edges = 0;
    std::uint8_t count = 0;
};

constexpr std::array<CrossedEdges, 256> crossedEdgeTable()
{
    std::array<CrossedEdges, 256> table{};
    for (int c = 0; c < 256; ++c) {
        CrossedEdges& crossed = table[std::size_t(c)];
        for (int e = 0; e < 12; ++e) {
            const EdgeEnds ends = edgeEnds(e);
            if (((c >> ends.low) & 1) != ((c >> ends.high) & 1)) {
                crossed.edges = static_cast<std::uint16_t>(crossed.edges | 1u << e);
                ++crossed.count;
            }
        }
    }
    return table;
}

constexpr std::array<CrossedEdges, 256> kCrossedEdges = crossedEdgeTable();

// The material bits of every sample row (fixed y and z), one bit a sample,
// `words` words a row: what tells the cells the surface can pass through
// without reading each cell's eight corners.
struct MaterialBits
{
    int words = 0;
    int rowsY = 0;
    std::vector<std::uint64_t> bits;

    explicit MaterialBits(const SampleGrid& grid)
        : words((grid.cells.x + 1 + 63) / 64), rowsY(grid.cells.y + 1),
          bits(std::size_t(words) * std::size_t(rowsY) * std::size_t(grid.cells.z + 1), 0)
    {
        const int samplesX = grid.cells.x + 1;
        for (int z = 0; z <= grid.cells.z; ++z)
            for (int y = 0; y <= grid.cells.y; ++y) {
                const float* sample = grid.samples + z * grid.strideZ + y * grid.strideY;
                std::uint64_t* row = rowAt(y, z);
                for (int w = 0; w < words; ++w)
                    row[w] = wordOf(sample + 64 * w, std::min(64, samplesX - 64 * w));
            }
    }
    // Bit b set when sample b of the `count` (at most 64) is material.
    static std::uint64_t wordOf(const float* sample, int count)
    {
        std::uint64_t word = 0;
        int b = 0;
#ifdef __SSE2__
        // Four at a time: a less-than compare is false for NaN, as for air.
        const __m128 zero = _mm_setzero_ps();
        for (; b + 4 <= count; b += 4) {
            const int four = _mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(sample + b), zero));
            word |= std::uint64_t(four) << b;
        }
#endif
        for (; b < count; ++b)
            word |= std::uint64_t(isMaterial(sample[b])) << b;
        return word;
    }
    std::uint64_t* rowAt(int y, int z)
    {
        return bits.data() + (std::size_t(z) * std::size_t(rowsY) + std::size_t(y)) * words;
    }
};

} // namespace

void extractSurface(const SampleGrid& grid, std::vector<MCVertex>& vertices,
                    std::vector<std::int32_t>& indices)
{
    vertices.clear();
    indices.clear();
    if (!grid.samples || grid.cells.x < 1 || grid.cells.y < 1 || grid.cells.z < 1)
        return;
    const long cornerOffset[8] = {0,
                                  1,
                                  grid.strideY,
                                  grid.strideY + 1,
                                  grid.strideZ,
                                  grid.strideZ + 1,
                                  grid.strideZ + grid.strideY,
                                  grid.strideZ + grid.strideY + 1};
    const auto emitCell = [&](int x, int y, int z) {
        const float* base = grid.samples + z * grid.strideZ + y * grid.strideY + x;
        float s[8];
        int caseIndex = 0;
        for (int c = 0; c < 8; ++c) {
            s[c] = base[cornerOffset[c]];
            if (isMaterial(s[c]))
                caseIndex |= 1 << c;
        }
        // The crossed edges, in edge order, each its own vertex; the room
        // for the cell's vertices and indices is made once.
        const CrossedEdges crossed = kCrossedEdges[caseIndex];
        const std::size_t firstVertex = vertices.size();
        vertices.resize(firstVertex + crossed.count);
        MCVertex* made = vertices.data() + firstVertex;
        int slot[12];
        for (unsigned edges = crossed.edges; edges != 0; edges &= edges - 1) {
            const int e = __builtin_ctz(edges);
            const EdgeEnds ends = edgeEnds(e);
            const float lo = s[ends.low];
            const float hi = s[ends.high];
            glm::vec3 p(x + (ends.low & 1), y + ((ends.low >> 1) & 1), z + ((ends.low >> 2) & 1));
            p[ends.axis] += lo / (lo - hi);
            slot[e] = static_cast<int>(made - vertices.data());
            made->position = p;
            ++made;
        }
        const std::uint64_t row = triangleTable[caseIndex];
        const int n = triangleCount(row);
        const std::size_t first = indices.size();
        indices.resize(first + static_cast<std::size_t>(3 * n));
        std::int32_t* cellIndices = indices.data() + first;
        for (int m = 0; m < 3 * n; ++m)
            cellIndices[m] = slot[rowEdge(row, m)];
        for (int t = 0; t < n; ++t)
            addFaceNormal(vertices, cellIndices[3 * t], cellIndices[3 * t + 1],
                          cellIndices[3 * t + 2]);
    };

    // A cell is cut when its eight corners are neither all material nor all
    // air. Over the four sample rows around a row of cells, `any` and `all`
    // say that of each corner column, and a cell spans columns x and x + 1:
    // whole words of cells are told at once, and only cut cells are read,
    // in the same order as a walk over every cell.
    MaterialBits material(grid);
    const int words = material.words;
    const int lastBits = grid.cells.x - 64 * (words - 1); // cells in the last word (1..64)
    const std::uint64_t lastMask = lastBits >= 64 ? ~0ull : (1ull << lastBits) - 1;
    for (int z = 0; z < grid.cells.z; ++z) {
        for (int y = 0; y < grid.cells.y; ++y) {
            const std::uint64_t* rows[4] = {material.rowAt(y, z), material.rowAt(y + 1, z),
                                            material.rowAt(y, z + 1), material.rowAt(y + 1, z + 1)};
            const auto anyAt = [&](int w) {
                return w < words ? rows[0][w] | rows[1][w] | rows[2][w] | rows[3][w] : 0ull;
            };
            const auto allAt = [&](int w) {
                return w < words ? rows[0][w] & rows[1][w] & rows[2][w] & rows[3][w] : 0ull;
            };
            for (int w = 0; w < words; ++w) {
                const std::uint64_t any = anyAt(w), all = allAt(w);
                const std::uint64_t anyNext = (any >> 1) | (anyAt(w + 1) << 63);
                const std::uint64_t allNext = (all >> 1) | (allAt(w + 1) << 63);
                std::uint64_t cut = (any | anyNext) & ~(all & allNext);
                if (w == words - 1)
                    cut &= lastMask;
                while (cut) {
                    emitCell(64 * w + __builtin_ctzll(cut), y, z);
                    cut &= cut - 1;
                }
            }
        }
    }
    normaliseAll(vertices);
}

} // namespace mc
