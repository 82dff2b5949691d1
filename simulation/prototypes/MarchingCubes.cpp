#include "simulation/prototypes/MarchingCubes.h"

#include "simulation/prototypes/MarchingCubesTable.h"

#include <glm/geometric.hpp>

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
    for (int z = 0; z < grid.cells.z; ++z) {
        for (int y = 0; y < grid.cells.y; ++y) {
            for (int x = 0; x < grid.cells.x; ++x) {
                const float* base = grid.samples + z * grid.strideZ + y * grid.strideY + x;
                float s[8];
                int caseIndex = 0;
                for (int c = 0; c < 8; ++c) {
                    s[c] = base[cornerOffset[c]];
                    if (isMaterial(s[c]))
                        caseIndex |= 1 << c;
                }
                if (caseIndex == 0 || caseIndex == 255)
                    continue;
                int slot[12];
                for (int e = 0; e < 12; ++e) {
                    const EdgeEnds ends = edgeEnds(e);
                    const float lo = s[ends.low];
                    const float hi = s[ends.high];
                    if (isMaterial(lo) == isMaterial(hi))
                        continue;
                    glm::vec3 p(x + (ends.low & 1), y + ((ends.low >> 1) & 1),
                                z + ((ends.low >> 2) & 1));
                    p[ends.axis] += lo / (lo - hi);
                    slot[e] = static_cast<int>(vertices.size());
                    vertices.push_back({p, glm::vec3(0.0f)});
                }
                const std::uint64_t row = triangleTable[caseIndex];
                const int n = triangleCount(row);
                const std::size_t first = indices.size();
                for (int m = 0; m < 3 * n; ++m)
                    indices.push_back(slot[rowEdge(row, m)]);
                for (int t = 0; t < n; ++t)
                    addFaceNormal(vertices, indices[first + 3 * t], indices[first + 3 * t + 1],
                                  indices[first + 3 * t + 2]);
            }
        }
    }
    normaliseAll(vertices);
}

} // namespace mc
