#pragma once
// Drawings and STEP meshes made in code on a headless workspace, for the
// shape and feature searches: closed outlines as line lists (each segment
// its two endpoints), rectangles and circles of any size and turn, and
// triangle meshes of STEP kind. The scene owns what is added.
//
// Links: workspace, import.

#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace featurescene {

// The corners of a w x h rectangle turned by `degrees` about its centre.
inline std::vector<glm::vec3> rectangleRing(float w, float h, float degrees = 0.0f,
                                            glm::vec3 centre = glm::vec3(0.0f))
{
    const float a = glm::radians(degrees);
    const glm::vec3 u(std::cos(a), std::sin(a), 0.0f);
    const glm::vec3 v(-std::sin(a), std::cos(a), 0.0f);
    return {centre - u * (w / 2) - v * (h / 2), centre + u * (w / 2) - v * (h / 2),
            centre + u * (w / 2) + v * (h / 2), centre - u * (w / 2) + v * (h / 2)};
}

// `count` points on a circle of `radius` in the XY plane.
inline std::vector<glm::vec3> circleRing(float radius, int count,
                                         glm::vec3 centre = glm::vec3(0.0f))
{
    std::vector<glm::vec3> ring;
    for (int k = 0; k < count; ++k) {
        const float angle = glm::two_pi<float>() * float(k) / float(count);
        ring.push_back(centre + radius * glm::vec3(std::cos(angle), std::sin(angle), 0.0f));
    }
    return ring;
}

// The closed ring as a line list: (p0, p1), (p1, p2), ..., (pn-1, p0).
inline std::vector<glm::vec3> lineList(const std::vector<glm::vec3>& ring)
{
    std::vector<glm::vec3> lines;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        lines.push_back(ring[i]);
        lines.push_back(ring[(i + 1) % ring.size()]);
    }
    return lines;
}

struct FeatureScene
{
    FeatureScene() { resetFacadeState(); }
    ~FeatureScene() { resetFacadeState(); }

    Scene& scene() { return *workspace.scene(); }
    Mesh* active() { return scene().getCoordinateById(workspace.coordinateId); }

    // A mesh of `kind` with these vertices (and indices), under `parent`,
    // else under the active coordinate system.
    Mesh* mesh(int kind, std::vector<glm::vec3> vertices, Mesh* parent = nullptr,
               std::vector<uint32_t> indices = {})
    {
        auto* geometry = new Geometry();
        geometry->drawMode = indices.empty() ? Geometry::kLines : Geometry::kTriangles;
        geometry->position.data = std::move(vertices);
        if (!indices.empty()) {
            geometry->indices.data = std::move(indices);
            geometry->indices.enabled = true;
        }
        auto* node = new Mesh(geometry, nullptr, kind);
        (parent ? parent : active())->add(node);
        node->updateBoundingBox();
        return node;
    }

    // A drawing of the closed ring, as a line list.
    Mesh* outline(const std::vector<glm::vec3>& ring, Mesh* parent = nullptr)
    {
        return mesh(MeshType::Vector2D, lineList(ring), parent);
    }

    // A node without geometry (a layer group).
    Mesh* group(Mesh* parent = nullptr)
    {
        auto* node = new Mesh("group", nullptr, MeshType::ModelLayer);
        (parent ? parent : active())->add(node);
        return node;
    }

    // A second coordinate system at `origin`, turned by `degrees` about Z;
    // the first stays active.
    Mesh* otherSystem(glm::vec3 origin, float degrees)
    {
        const float a = glm::radians(degrees);
        const std::string id = scene().addCoordinate(
            origin, glm::vec3(-std::sin(a), std::cos(a), 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), "");
        scene().activateCoordinate(workspace.coordinateId);
        return scene().getCoordinateById(id);
    }

    HeadlessWorkspace workspace;
};

} // namespace featurescene
