// Outline polygons of meshes, boxes and the grid, densified so that no
// step along an edge is shorter than 0.1 or as long as 0.2.

#include "toolpath/slicing/MeshSlicer.h"

#include "toolpath/slicing/SlicerOutline.h"
#include "toolpath/slicing/SlicerScene.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace {

using Points = std::vector<glm::dvec2>;

glm::dvec2 asFloat(const glm::dvec2& p)
{
    return glm::dvec2(glm::vec2(p));
}

// n + 1 equal steps along each edge of at least 0.1 (n = length / 0.1),
// then the edge's end; `endCopies` adds each edge's start before and its
// end after. Every point passes through single precision.
Points densify(const Points& shape, bool endCopies)
{
    Points out;
    const double unit = static_cast<double>(0.1f);
    for (std::size_t i = 0; i + 1 < shape.size(); ++i) {
        const glm::dvec2 a = asFloat(shape[i]);
        const glm::dvec2 b = asFloat(shape[i + 1]);
        const int n = static_cast<int>(glm::length(shape[i + 1] - shape[i]) / unit);
        if (endCopies)
            out.push_back(a);
        if (n >= 1) {
            const glm::dvec2 d(glm::vec2(b) - glm::vec2(a));
            const double len = glm::length(d);
            for (int k = 0; k <= n; ++k)
                out.push_back(
                    len < 1e-22 ? a : asFloat(a + static_cast<double>(k) * (d / len) * (len / n)));
            out.push_back(b);
        }
        if (endCopies)
            out.push_back(b);
    }
    return out;
}

glm::polygon outline(const Points& shape, bool endCopies)
{
    const glm::polygon intermediate = SlicerOutline::polygonFromPoints(shape);
    if (intermediate.points.size() < 2)
        return intermediate; // one point: nothing to densify
    return SlicerOutline::polygonFromPoints(densify(intermediate.points, endCopies));
}

// The five-point rectangle (x0, y0) .. (x1, y1), closed.
Points rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

glm::polygon boxOutline(const std::vector<glm::vec3>& points)
{
    if (points.empty())
        return {}; // no point, no rectangle
    const glm::AABB box = SlicerScene::boundsOf(points);
    return outline(rectangle(box.min.x, box.min.y, box.max.x, box.max.y), false);
}

Points xy(const std::vector<glm::vec3>& points)
{
    Points out;
    out.reserve(points.size());
    for (const glm::vec3& p : points)
        out.emplace_back(p.x, p.y);
    return out;
}

std::vector<glm::vec3> workTriangles(const Mesh* mesh)
{
    return SlicerScene::meshTriangles(mesh, glm::inverse(SlicerScene::activeFrame()));
}

std::vector<glm::vec3> ownTriangles(const Mesh* mesh)
{
    if (!mesh || !mesh->geometry)
        return {};
    return mesh->geometry->getTriangleList();
}

} // namespace

glm::polygon MeshSlicer::AABB2Polygon(glm::polygon a, glm::polygon b)
{
    std::vector<glm::vec3> points;
    for (const glm::polygon* p : {&a, &b})
        for (const glm::dvec2& q : p->points)
            points.emplace_back(static_cast<float>(q.x), static_cast<float>(q.y), 0.0f);
    return boxOutline(points);
}

glm::polygon MeshSlicer::getGridMeshePolygon(Scene* scene)
{
    Mesh* grid = scene ? scene->getMeshByName("grid") : nullptr;
    if (!grid)
        return {};
    const glm::AABB box = grid->getWorldBounds();
    const glm::vec4 c0 = grid->worldMatrix * glm::vec4(box.min, 1.0f);
    const glm::vec4 c1 = grid->worldMatrix * glm::vec4(box.max, 1.0f);
    return outline(rectangle(c0.x, c0.y, c1.x, c1.y), false);
}

glm::polygon MeshSlicer::getMeshPolygon(Mesh* mesh)
{
    return outline(xy(workTriangles(mesh)), false);
}

glm::polygon MeshSlicer::getMeshPolygon2(Mesh* mesh)
{
    return boxOutline(workTriangles(mesh));
}

glm::polygon MeshSlicer::getMeshPolygon3(Mesh* mesh)
{
    return boxOutline(ownTriangles(mesh));
}

glm::polygon MeshSlicer::getMeshPolygon4(Mesh* mesh)
{
    if (!mesh || !mesh->geometry)
        return {};
    return outline(xy(mesh->geometry->position.data), true);
}

std::vector<glm::polygon> MeshSlicer::getMeshsPolygons(std::vector<Mesh*> list)
{
    std::vector<glm::polygon> out;
    out.reserve(list.size());
    for (Mesh* m : list)
        out.push_back(getMeshPolygon4(m));
    return out;
}

void MeshSlicer::processSelectMeshs(std::vector<std::vector<Mesh*>>& rows, Mesh* newMesh,
                                    Mesh* head, bool& flag, int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return;
    std::vector<Mesh*>& target = rows[row];
    if (!target.empty()) {
        flag = false;
        target.push_back(newMesh);
    } else if (!flag) {
        target.push_back(head);
        target.push_back(newMesh);
    } else {
        target.push_back(newMesh);
    }
}
