#include "pcb/services/outline/PCBOutlinePreviewMesh.h"

#include "render/core/MeshBasicLineMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "scene/LineGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/vec3.hpp>

#include <string>

namespace {

// "#FF00D9", the colour of everything the program draws for a board.
const glm::vec3 kOutlinePreviewColour(1.0f, 0.0f, 217.0f / 255.0f);
constexpr float kOutlinePreviewWidth = 2.0f;

QString previewFixed4(double value)
{
    return QString::number(value, 'f', 4);
}

} // namespace

void contourSignature(QString& text, const QList<glm::dvec2>& points)
{
    text += QString::number(points.size()) + QLatin1Char(':');
    for (const glm::dvec2& p : points)
        text += previewFixed4(p.x) + QLatin1Char(',') + previewFixed4(p.y) + QLatin1Char(';');
}

QString contourPairSignature(const PCBOutlineContour& outer, const PCBOutlineContour& inner)
{
    QString text;
    contourSignature(text, outer.points);
    text += QLatin1Char('|');
    contourSignature(text, inner.points);
    return text;
}

LineGeometry* buildOutlineLineGeometry(const std::vector<glm::vec2>& points, float z)
{
    auto* geometry = new LineGeometry();
    if (points.empty())
        return geometry;
    std::vector<glm::vec3> vertices;
    vertices.reserve(points.size() * 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2& next = points[(i + 1) % points.size()];
        vertices.emplace_back(points[i], z);
        vertices.emplace_back(next, z);
    }
    geometry->setPos(vertices);
    return geometry;
}

Mesh* buildOutlinePreviewMesh(const std::vector<glm::vec2>& points, float z, bool doubleLine,
                              const QString& name, const QString& idPrefix)
{
    MeshBasicLineMaterial* material =
        doubleLine ? new MeshInstanceLineMaterial(kOutlinePreviewColour, std::string())
                   : new MeshBasicLineMaterial(kOutlinePreviewColour, std::string(), false);
    material->lineWidth = kOutlinePreviewWidth;
    auto* mesh = new Mesh(buildOutlineLineGeometry(points, z), material, MeshType::Vector2D);
    mesh->pickable = false;
    mesh->show(false);
    mesh->name = name.toStdString();
    mesh->uuid = idPrefix.toStdString() + mesh->uuid;
    return mesh;
}
