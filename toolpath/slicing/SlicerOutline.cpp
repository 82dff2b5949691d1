#include "toolpath/slicing/SlicerOutline.h"

#include "render/core/Geometry.h"
#include "render/core/MatcapMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <cmath>
#include <memory>

namespace SlicerOutline {

glm::polygon polygonFromPoints(const std::vector<glm::dvec2>& points)
{
    std::vector<glm::dvec2> kept;
    kept.reserve(points.size());
    for (const glm::dvec2& p : points)
        if (kept.empty() || kept.back() != p)
            kept.push_back(p);
    // The kept list starts and ends with the given end points' values, so
    // the closed flag is the given list's.
    return glm::polygon(kept);
}

glm::polygon contourPolygon(const struct Contour& contour)
{
    std::vector<glm::dvec2> points;
    points.reserve(contour.points.size() + 1);
    for (const glm::vec3& p : contour.points)
        points.emplace_back(p.x, p.y);
    points.push_back(points.front());
    return polygonFromPoints(points);
}

Mesh* outlineMesh(const std::vector<glm::vec3>& vertices)
{
    auto geometry = std::make_unique<Geometry>();
    geometry->position.setData(vertices); // an empty list throws here
    auto* mesh = new Mesh("", nullptr, MeshType::Model);
    mesh->setGeometry(geometry.release());
    mesh->kind = MeshType::Vector2D;
    mesh->typeText = "cubeMesh";
    mesh->material = new MatcapMaterial();
    mesh->name = "cubeMesh";
    mesh->setPosLocal(glm::vec3(0.0f));
    return mesh;
}

double absoluteArea(const std::vector<glm::dvec2>& p)
{
    const std::size_t n = p.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k)
        sum += p[k].x * p[(k + 1) % n].y - p[(k + 1) % n].x * p[k].y;
    return std::abs(sum) / 2.0;
}

} // namespace SlicerOutline
