/*
 * Builds a quadtree of square patches for one face and picks from it the patches to draw. The
 * constructor creates the whole tree at once, each node owning its four children. LODSelect then
 * walks down with the camera position and writes currentRange and fullResolution into the nodes as
 * it goes.
 */
#include "simulation/heightfield/Node.h"

#include <glm/geometric.hpp>

Node::Node(HeightMap*, float size_, int level_, float x_, float y_, float z_, glm::vec3 direction_)
    : x(x_), y(y_), z(z_), size(size_), level(level_), direction(direction_)
{
    if (level <= 1 || direction.x != 0.0f)
        return;
    // Each step halves the size and drops one level: size 64 at level 3 gives children of 32 at
    // level 2, whose own children of 16 at level 1 are leaves.
    const float h = size / 2.0f;
    const int below = level - 1;
    if (direction.z != 0.0f && direction.y == 0.0f) {
        children[0] = new Node(nullptr, h, below, x, y, z, direction);
        children[1] = new Node(nullptr, h, below, x + h, y, z, direction);
        children[2] = new Node(nullptr, h, below, x, y + h, z, direction);
        children[3] = new Node(nullptr, h, below, x + h, y + h, z, direction);
    } else if (direction.y != 0.0f && direction.z == 0.0f) {
        children[0] = new Node(nullptr, h, below, x, y, z, direction);
        children[1] = new Node(nullptr, h, below, x + h, y, z, direction);
        children[2] = new Node(nullptr, h, below, x, y, z + h, direction);
        children[3] = new Node(nullptr, h, below, x + h, y, z + h, direction);
    }
}

Node::~Node()
{
    for (Node* child : children)
        delete child;
}

glm::vec3 Node::centre() const
{
    const float h = size / 2.0f;
    const glm::vec3 c(x + h, y + h, z + h);
    if (direction == glm::vec3(0.0f, 1.0f, 0.0f))
        return {c.x, 0.0f, c.z};
    if (direction == glm::vec3(0.0f, -1.0f, 0.0f))
        return {c.x, y, c.z};
    if (direction == glm::vec3(0.0f, 0.0f, 1.0f))
        return {c.x, c.y, 0.0f};
    if (direction == glm::vec3(0.0f, 0.0f, -1.0f))
        return {c.x, c.y, z};
    return c;
}

bool Node::inSphere(float range, glm::vec3 position) const
{
    // Dividing by cellSize turns world units into cells: with 0.1, a position of 5 becomes 50.
    return range * 40.0f > glm::distance(centre(), position / cellSize);
}

bool Node::inFrustum(Camera*) const
{
    return true;
}

bool Node::LODSelect(std::vector<int>& ranges, int lod, const glm::vec3& cameraPos,
                     std::stack<Node*>& selected)
{
    currentRange = static_cast<float>(ranges[static_cast<std::size_t>(lod)]);
    const float d = glm::distance(centre(), cameraPos / cellSize);
    if (!(currentRange * 40.0f > d)) {
        if (lod == level - 1) {
            selected.push(this);
            return true;
        }
        return false;
    }
    if (lod == 0 || !children[0]) {
        fullResolution = true;
        selected.push(this);
        return true;
    }
    // With ranges {1, 2}, lod 1 and a distance of 60, this node is in reach (80) but the finer
    // level is not (40), so it is drawn whole.
    if (!(static_cast<float>(ranges[static_cast<std::size_t>(lod - 1)]) * 40.0f > d)) {
        fullResolution = true;
        selected.push(this);
        return true;
    }
    for (Node* child : children) {
        // A child that returns false has pushed nothing; without this push its quarter would be
        // missing.
        if (!child->LODSelect(ranges, lod - 1, cameraPos, selected)) {
            child->fullResolution = false;
            child->currentRange = currentRange;
            selected.push(child);
        }
    }
    return true;
}
