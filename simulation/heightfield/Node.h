#pragma once
// A square patch of the level-of-detail terrain and, below it, its four
// halves down to the leaves. Positions and sizes are in cells.

#include <glm/vec3.hpp>

#include <stack>
#include <vector>

class Camera;
class HeightMap;

class Node
{
public:
    // Builds the node and its children; the map is not kept.
    Node(HeightMap* map, float size, int level, float x, float y, float z, glm::vec3 direction);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Pushes on `selected` the nodes to draw for a camera at `cameraPos`
    // (world units from the display origin); false when this node is out of
    // the range of its level and above the level `lod` asks for.
    bool LODSelect(std::vector<int>& ranges, int lod, const glm::vec3& cameraPos,
                   std::stack<Node*>& selected);
    bool inSphere(float range, glm::vec3 position) const;
    bool inFrustum(Camera* camera) const;
    // The point distances are measured from (the faces with a positive
    // normal measure from the axis, the others from their own plane).
    glm::vec3 centre() const;

    Node* children[4] = {nullptr, nullptr, nullptr, nullptr};
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float size = 0.0f;
    bool fullResolution = false;
    float currentRange = 0.0f;
    int level = 1;
    float cellSize = 0.1f;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};
