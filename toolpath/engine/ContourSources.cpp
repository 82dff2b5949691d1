/*
 * Gives contour code what it needs from the scene: the transform into the active coordinate
 * system, a filter on mesh kinds and a filter on triangles. The triangle filter has an order of
 * calls: onSelectedFaces reads the mesh's geometry directly, so hasFaceSelection must have
 * returned true for that mesh first. No state is kept between calls.
 */
#include "toolpath/engine/ContourSources.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include "render/core/Geometry.h"

#include <algorithm>

namespace MeshContours {

namespace {

int faceOf(const Mesh& mesh, unsigned vertex)
{
    const std::vector<float>& faces = mesh.geometry->face_id.data;
    // A vertex without a face number lies on no selected face.
    return vertex < faces.size() ? static_cast<int>(faces[vertex]) : -1;
}

} // namespace

std::optional<glm::mat4> activeCoordinateInverse(Scene* scene)
{
    if (!scene)
        return std::nullopt;
    AxisNodeMesh* node = scene->getCoordinateById(scene->currentCoordinateId);
    if (!node)
        return std::nullopt;
    return glm::inverse(node->worldMatrix);
}

bool isModelKind(int kind)
{
    // A mask test, so either bit is enough; hasFaceSelection compares the kind for equality
    // instead.
    return (kind & (MeshType::Model | MeshType::StepModel)) != 0;
}

bool hasFaceSelection(const Mesh& mesh)
{
    return mesh.kind == MeshType::StepModel && mesh.geometry &&
           !mesh.geometry->face_id.data.empty() &&
           (mesh.pickedFace != -1 || !mesh.selectedFaces.empty());
}

bool onSelectedFaces(const Mesh& mesh, unsigned i0, unsigned i1, unsigned i2)
{
    const int faces[3] = {faceOf(mesh, i0), faceOf(mesh, i1), faceOf(mesh, i2)};
    for (int face : faces) {
        // A non-empty list overrides pickedFace: with selectedFaces {4, 7} and pickedFace 2, a
        // triangle on face 2 fails.
        const bool selected = mesh.selectedFaces.empty()
                                  ? face == mesh.pickedFace
                                  : std::find(mesh.selectedFaces.begin(), mesh.selectedFaces.end(),
                                              face) != mesh.selectedFaces.end();
        if (!selected)
            return false;
    }
    return true;
}

} // namespace MeshContours
