#pragma once
// Meshes of the mesh-contour tests, made in code: triangle soups with shared
// vertices, closed boxes wound outwards, flat plates of grid cells (holes and
// steps), and line meshes of outlines.

#include "scene/Mesh.h"

#include "render/core/Geometry.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace meshfixture {

using Corners = std::vector<glm::vec3>; // three per triangle

// A mesh of `kind` over the triangles, corners at equal positions sharing one
// vertex.
inline Mesh* triangleMesh(const Corners& corners, int kind = MeshType::Model)
{
    auto* geometry = new Geometry();
    std::map<std::tuple<float, float, float>, uint32_t> index;
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    for (const glm::vec3& c : corners) {
        const auto key = std::make_tuple(c.x, c.y, c.z);
        auto found = index.find(key);
        if (found == index.end()) {
            found = index.emplace(key, static_cast<uint32_t>(positions.size())).first;
            positions.push_back(c);
        }
        indices.push_back(found->second);
    }
    geometry->position.setData(positions);
    geometry->indices.setData(indices);
    geometry->updateBoundingBox();
    auto* mesh = new Mesh(geometry, nullptr, MeshType::Model);
    mesh->kind = kind;
    return mesh;
}

// Two triangles a b c, a c d of a quad given counter-clockwise as seen from
// the side its normal points to.
inline void quad(Corners& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d)
{
    out.insert(out.end(), {a, b, c, a, c, d});
}

inline Corners boxCorners(glm::vec3 lo, glm::vec3 hi)
{
    Corners c;
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    quad(c, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}); // top
    quad(c, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}); // bottom
    quad(c, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}); // -y
    quad(c, {x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}); // +y
    quad(c, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}); // -x
    quad(c, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}); // +x
    return c;
}

inline Mesh* boxMesh(glm::vec3 lo, glm::vec3 hi, int kind = MeshType::Model)
{
    return triangleMesh(boxCorners(lo, hi), kind);
}

// A plate of grid cells: cell (i, j) spans xs[i]..xs[i+1], ys[j]..ys[j+1],
// its top facing up at tops[j][i] (NaN: no cell, a hole), its bottom facing
// down at z 0. No side walls: they have no extent seen from above.
inline Mesh* cellPlate(const std::vector<float>& xs, const std::vector<float>& ys,
                       const std::vector<std::vector<float>>& tops)
{
    Corners c;
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const float t = tops[j][i];
            if (std::isnan(t))
                continue;
            const float x0 = xs[i], x1 = xs[i + 1], y0 = ys[j], y1 = ys[j + 1];
            quad(c, {x0, y0, t}, {x1, y0, t}, {x1, y1, t}, {x0, y1, t});
            quad(c, {x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f});
        }
    return triangleMesh(c);
}

// A 20 x 20 plate, 2 thick, with a through hole of `holeWidth` by 10 whose
// lower left corner is at (x, 5).
inline Mesh* holedPlate(float holeWidth, float x = 5.0f)
{
    const float nan = std::nanf("");
    return cellPlate({0.0f, x, x + holeWidth, 20.0f}, {0.0f, 5.0f, 15.0f, 20.0f},
                     {{2, 2, 2}, {2, nan, 2}, {2, 2, 2}});
}

// A line mesh (kind 2) of the ring's edges as segment pairs at height z.
inline Mesh* lineMesh(const std::vector<glm::dvec2>& ring, float z = 0.0f)
{
    std::vector<glm::vec3> points;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::dvec2& p = ring[k];
        const glm::dvec2& q = ring[(k + 1) % ring.size()];
        points.emplace_back(p.x, p.y, z);
        points.emplace_back(q.x, q.y, z);
    }
    std::vector<uint32_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    auto* geometry = new Geometry();
    geometry->position.setData(points);
    geometry->indices.setData(order);
    geometry->drawMode = Geometry::kLines;
    geometry->updateBoundingBox();
    auto* mesh = new Mesh(geometry, nullptr, MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

inline std::vector<glm::dvec2> square(double x, double y, double side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// Signed shoelace area (counter-clockwise positive).
template <typename Point> double signedArea(const std::vector<Point>& ring)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const auto& p = ring[k];
        const auto& q = ring[(k + 1) % ring.size()];
        sum += p.x * q.y - p.y * q.x;
    }
    return sum / 2.0;
}

} // namespace meshfixture
