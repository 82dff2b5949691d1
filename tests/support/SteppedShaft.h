#pragma once
// The stepped shaft of SteppedShaftShape.h as a model mesh for scene tests.

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "tests/support/SteppedShaftShape.h"

namespace brenwick::test {

// The shaft as a model mesh (kind Model), outward-facing triangles.
inline Mesh* steppedShaftMesh(const ShaftShape& shape)
{
    auto* geometry = new Geometry();
    steppedShaftSoup(shape, geometry->position.data.mutableElements(),
                     geometry->indices.data.mutableElements());
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Model;
    mesh->name = "stepped_shaft";
    return mesh;
}

} // namespace brenwick::test
