#pragma once
// Taking a mesh out of the scene the one way that leaves nothing pointing at
// it: out of its layer or parent and out of the selection.

#include <string>

class Mesh;
class Scene;

// Takes the mesh with uuid out of the scene and its selection and hands it
// to the caller; nullptr when no such mesh is in the scene (the user may
// have deleted it already).
Mesh* takeMeshOutOfScene(Scene& scene, const std::string& uuid);

// Takes the mesh with uuid out of the scene and frees it; false when it was
// not there.
bool deleteMeshFromScene(Scene& scene, const std::string& uuid);
