#pragma once
// A mesh projected to 2D region meshes face unit by face unit: a STEP model
// whose picked faces hold a closed hole or more than one face is projected
// once per unit (each closed hole, each other face), showing only that
// unit's faces meanwhile; any other mesh once, whole.

#include <functional>
#include <vector>

class Mesh;

using FaceProjection = std::function<std::vector<Mesh*>(Mesh*)>;

// The regions `project` gives, unit after unit; the mesh's own face choice
// is the same afterwards however the projection ends. Nothing for null.
std::vector<Mesh*> projectFaceUnits(Mesh* mesh, const FaceProjection& project);
