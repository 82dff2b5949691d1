#pragma once
// The factory of nodes that other parts of the program make: here the wire
// box every node carries as its bounding-box node.

#include <glm/vec3.hpp>

class Mesh;

class MeshHelper {
public:
    // A new kind-16 node (owned by the caller, no parent) drawing the twelve
    // edges of the box between a and b in `colour`.
    static Mesh* createBoundingBoxCube(glm::vec3 a, glm::vec3 b, glm::vec3 colour);
    // Refits a bounding-box node to the corners a and b; any other node is
    // left unchanged.
    static void updateMeshCubePt(Mesh* mesh, glm::vec3 a, glm::vec3 b);
};
