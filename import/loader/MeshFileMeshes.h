#pragma once
// Scene meshes from the plain triangles of a mesh file. Each returns a new
// mesh owned by the caller; nothing is left behind when one throws.

#include "import/loader/MeshFileContent.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>

class Mesh;

// One mesh holding every part (indices offset by the vertices before them),
// smooth normals made when the file gives none, centred on the origin when
// `centre` is set. Its colour is the root node's first part's diffuse, or the
// material's default when the root references no part.
Mesh* buildMergedMesh(const MeshFileContent& content, const std::string& name, bool centre);

// A group node named `name` with one flat-shaded child per part, centred when
// `centre` is set. A child takes its part's diffuse colour, or `fixedColour`
// at `opacity` (then drawn opaque) when one is given.
Mesh* buildPartGroup(const MeshFileContent& content, const std::string& name, bool centre,
                     const std::optional<glm::vec3>& fixedColour, float opacity);

// The unit normal of a triangle, or (0, 0, 1) when it has no area.
glm::vec3 triangleUnitNormal(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2);
