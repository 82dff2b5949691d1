/*
 * Builds the positions, uvs, normals and triangle indices of simple solids. A builder lays out its
 * vertices first and then the indices that refer to them; the sphere sets its own normals, while
 * the box, pyramid and cylinder get theirs from calcNormalAutomatically once positions and indices
 * are complete. Normals are averaged per index, not per position, so corners are repeated wherever
 * an edge must stay sharp or the uvs differ. getArrow joins two getCylinder meshes into one.
 */
#include "geometry/GeometryTool.h"

#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Utility {

namespace {

const glm::vec3 kFallbackNormal(0.0f, 1.0f, 0.0f);

// One box corner: the signs of x, y and z, then u and v.
struct CubeCorner
{
    float sx, sy, sz, u, v;
};

// Six corners per face (two counter-clockwise triangles seen from outside),
// faces in the order z-, z+, x-, x+, y-, y+.
constexpr CubeCorner kCubeCorners[36] = {
    {-1, -1, -1, 0, 0}, {1, 1, -1, 1, 1},   {1, -1, -1, 1, 0},
    {1, 1, -1, 1, 1},   {-1, -1, -1, 0, 0}, {-1, 1, -1, 0, 1},

    {-1, -1, 1, 0, 0},  {1, -1, 1, 1, 0},   {1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1},    {-1, 1, 1, 0, 1},   {-1, -1, 1, 0, 0},

    {-1, 1, 1, 1, 0},   {-1, 1, -1, 1, 1},  {-1, -1, -1, 0, 1},
    {-1, -1, -1, 0, 1}, {-1, -1, 1, 0, 0},  {-1, 1, 1, 1, 0},

    {1, 1, 1, 1, 0},    {1, -1, -1, 0, 1},  {1, 1, -1, 1, 1},
    {1, -1, -1, 0, 1},  {1, 1, 1, 1, 0},    {1, -1, 1, 0, 0},

    {-1, -1, -1, 0, 1}, {1, -1, -1, 1, 1},  {1, -1, 1, 1, 0},
    {1, -1, 1, 1, 0},   {-1, -1, 1, 0, 0},  {-1, -1, -1, 0, 1},

    {-1, 1, -1, 0, 1},  {1, 1, 1, 1, 0},    {1, 1, -1, 1, 1},
    {1, 1, 1, 1, 0},    {-1, 1, -1, 0, 1},  {-1, 1, 1, 0, 0},
};

// Moves the positions alone, since a translation leaves normals unchanged.
void shiftZ(PositionIndices& mesh, float dz)
{
    for (glm::vec3& p : mesh.positions)
        p.z += dz;
}

} // namespace

std::vector<std::uint32_t> GeometryTool::getIndicesFromVertices(std::vector<glm::vec3> vertices)
{
    std::vector<std::uint32_t> indices(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint32_t>(i);
    return indices;
}

void GeometryTool::calcNormalAutomatically(PositionIndices& mesh)
{
    const std::vector<glm::vec3>& p = mesh.positions;
    mesh.normals.assign(p.size(), glm::vec3(0.0f));
    // The bound t + 2 leaves out an incomplete triple at the end of the indices.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1],
                            i2 = mesh.indices[t + 2];
        if (i0 >= p.size() || i1 >= p.size() || i2 >= p.size())
            continue;
        const glm::vec3 n = glm::cross(p[i1] - p[i0], p[i2] - p[i0]);
        const float length = glm::length(n);
        // A collapsed triangle (a cone's tip) has no direction to give.
        if (!(length > 0.0f) || !std::isfinite(length))
            continue;
        // Scaling to unit length first gives a large and a small triangle the same weight in the
        // average.
        const glm::vec3 unit = n / length;
        mesh.normals[i0] += unit;
        mesh.normals[i1] += unit;
        mesh.normals[i2] += unit;
    }
    for (glm::vec3& n : mesh.normals) {
        // The sum is zero for a vertex that no triangle uses, and also when opposite normals
        // cancel; dividing by that length would give NaN, so the fallback is taken.
        const float length = glm::length(n);
        n = (length > 0.0f && std::isfinite(length)) ? n / length : kFallbackNormal;
    }
}

PositionIndices GeometryTool::getCube(float width, float height, float depth)
{
    const glm::vec3 half(width / 2.0f, height / 2.0f, depth / 2.0f);
    PositionIndices mesh;
    for (const CubeCorner& c : kCubeCorners) {
        mesh.positions.emplace_back(c.sx * half.x, c.sy * half.y, c.sz * half.z);
        mesh.uvs.emplace_back(c.u, c.v);
    }
    // No two triangles share an index here, so each vertex gets the flat normal of its single
    // triangle.
    mesh.indices = getIndicesFromVertices(mesh.positions);
    calcNormalAutomatically(mesh);
    return mesh;
}

PositionIndices GeometryTool::getSphere(float radius, int segmentsX, int segmentsY)
{
    PositionIndices mesh;
    if (segmentsX < 1 || segmentsY < 1)
        return mesh;
    // Both loops include their end value. The first and last columns lie at the same place but
    // carry u = 0 and u = 1, so a texture does not run backwards across the seam.
    for (int i = 0; i <= segmentsX; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segmentsX);
        const float theta = 2.0f * Math::kPiF * u;
        for (int j = 0; j <= segmentsY; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(segmentsY);
            const float phi = Math::kPiF * v;
            const glm::vec3 p(radius * std::cos(theta) * std::sin(phi), radius * std::cos(phi),
                              radius * std::sin(theta) * std::sin(phi));
            mesh.positions.push_back(p);
            mesh.normals.push_back(p);
            mesh.uvs.emplace_back(u, v);
        }
    }
    const auto column = static_cast<std::uint32_t>(segmentsY + 1);
    for (int i = 0; i < segmentsX; ++i) {
        for (int j = 0; j < segmentsY; ++j) {
            // Vertices are stored column by column, so a step in j moves by 1 and a step in i by a
            // whole column. With segmentsY = 2, i = 1 and j = 0 the corners are a = 3, b = 4, c =
            // 6, d = 7.
            const std::uint32_t a =
                static_cast<std::uint32_t>(i) * column + static_cast<std::uint32_t>(j);
            const std::uint32_t b = a + 1, c = a + column, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, c, b, d});
        }
    }
    return mesh;
}

PositionIndices GeometryTool::getPyramid(float a, float b, float c)
{
    const glm::vec3 apex(0, 0, c);
    const glm::vec3 nw(-a, b, -c), ne(a, b, -c), se(a, -b, -c), sw(-a, -b, -c);
    PositionIndices mesh;
    // The apex is stored once per side and each base corner three times, so the four sides and the
    // base each keep a flat normal and their own uvs.
    mesh.positions = {apex, nw, ne, apex, ne, se, apex, se, sw, apex, sw, nw, nw, ne, se, sw};
    for (int side = 0; side < 4; ++side)
        mesh.uvs.insert(mesh.uvs.end(), {{0.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}});
    mesh.uvs.insert(mesh.uvs.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
    // The last six indices split the base, vertices 12 to 15, along the diagonal from 12 to 14.
    mesh.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 12, 14, 15};
    calcNormalAutomatically(mesh);
    return mesh;
}

PositionIndices GeometryTool::getCylinder(float bottomRadius, float topRadius, float height,
                                          int sectors, int stacks, bool /*flag*/)
{
    // A negative sector count is taken as 0, which leaves a few vertices but no triangles.
    const int S = std::max(sectors, 0);
    const int K = std::max(stacks, 1);
    const float step = S > 0 ? 2.0f * Math::kPiF / static_cast<float>(S) : 0.0f;
    std::vector<glm::vec2> circle;
    // The starting point is repeated at j = S because the wall's seam needs both u = 0 and u = 1.
    for (int j = 0; j <= S; ++j) {
        const float theta = static_cast<float>(j) * step;
        circle.emplace_back(std::cos(theta), std::sin(theta));
    }

    PositionIndices mesh;
    const float halfHeight = height / 2.0f;
    for (int k = 0; k <= K; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(K);
        const float z = -halfHeight + t * height;
        const float rho = bottomRadius + t * (topRadius - bottomRadius);
        for (int j = 0; j <= S; ++j) {
            mesh.positions.emplace_back(rho * circle[j].x, rho * circle[j].y, z);
            mesh.uvs.emplace_back(S > 0 ? static_cast<float>(j) / static_cast<float>(S) : 0.0f,
                                  1.0f - t);
        }
    }

    // The caps get rim vertices of their own: sharing the wall's would blend the two normals and
    // round off the edge.
    const auto bottom = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.emplace_back(0.0f, 0.0f, -halfHeight);
    mesh.uvs.emplace_back(0.5f, 0.5f);
    for (int j = 0; j < S; ++j) {
        mesh.positions.emplace_back(bottomRadius * circle[j].x, bottomRadius * circle[j].y,
                                    -halfHeight);
        mesh.uvs.emplace_back(0.5f - 0.5f * circle[j].x, 0.5f - 0.5f * circle[j].y);
    }
    const auto top = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.emplace_back(0.0f, 0.0f, halfHeight);
    mesh.uvs.emplace_back(0.5f, 0.5f);
    for (int j = 0; j < S; ++j) {
        mesh.positions.emplace_back(topRadius * circle[j].x, topRadius * circle[j].y, halfHeight);
        mesh.uvs.emplace_back(0.5f + 0.5f * circle[j].x, 0.5f - 0.5f * circle[j].y);
    }

    const auto ring = static_cast<std::uint32_t>(S + 1);
    const auto sectorCount = static_cast<std::uint32_t>(S);
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(K); ++k) {
        for (std::uint32_t j = 0; j < sectorCount; ++j) {
            // p lies on ring k and q directly above it on the next ring. With 4 sectors a ring has
            // 5 vertices, so k = 1 and j = 2 give p = 7 and q = 12.
            const std::uint32_t p = k * ring + j, q = p + ring;
            mesh.indices.insert(mesh.indices.end(), {p, p + 1, q, q, p + 1, q + 1});
        }
    }
    for (std::uint32_t j = 0; j < sectorCount; ++j) {
        // A cap's rim has no repeated point, so the last sector wraps to the first rim vertex.
        // With 4 sectors and 1 stack bottom is 10, and j = 3 joins vertex 14 to 11.
        const std::uint32_t next = j + 1 < sectorCount ? bottom + 2 + j : bottom + 1;
        mesh.indices.insert(mesh.indices.end(), {bottom, next, bottom + 1 + j});
    }
    for (std::uint32_t j = 0; j < sectorCount; ++j) {
        const std::uint32_t next = j + 1 < sectorCount ? top + 2 + j : top + 1;
        // The rim corners come in the opposite order to the bottom cap's, so this cap faces +z and
        // the other -z.
        mesh.indices.insert(mesh.indices.end(), {top, top + 1 + j, next});
    }
    calcNormalAutomatically(mesh);
    return mesh;
}

PositionIndices GeometryTool::getArrow(float width, float length, int segments)
{
    // The limit of 0.4 x length keeps most of a short, wide arrow for the shaft.
    const float head = std::min(0.4f * length, 2.0f * width);
    PositionIndices mesh = getCylinder(0.0f, width, head, segments, 1, false);
    // The two shifts make head and shaft meet. For width 1 and length 10 the head is 2 long and
    // moves to z = -5 ... -3, and the shaft of length 8 moves to -3 ... 5.
    shiftZ(mesh, head / 2.0f - length / 2.0f);

    PositionIndices shaft =
        getCylinder(width / 2.0f, width / 2.0f, length - head, segments, 1, false);
    shiftZ(shaft, head / 2.0f);

    // Taken before the shaft's vertices are appended: its indices count from 0 and must move past
    // the head's.
    const auto offset = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), shaft.positions.begin(), shaft.positions.end());
    mesh.normals.insert(mesh.normals.end(), shaft.normals.begin(), shaft.normals.end());
    mesh.uvs.insert(mesh.uvs.end(), shaft.uvs.begin(), shaft.uvs.end());
    for (std::uint32_t index : shaft.indices)
        mesh.indices.push_back(index + offset);
    return mesh;
}

} // namespace Utility
