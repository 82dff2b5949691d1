#pragma once
// The cut of a spherical cutter into a sheet of unit nodes that keeps the
// pocket's rim on the cutter's circle. Shared by the terrain-mesh knife and
// the marching-cubes test object's D-plane, which lay their nodes out alike:
// node (x, y) of a sheet of W x H points owns vertices 8n .. 8n + 7, n =
// (W - 1)y + x, two copies per corner, one for each node edge meeting there:
//   0 P00 left, 1 P00 bottom, 2 P10 bottom, 3 P10 right,
//   4 P11 right, 5 P11 top, 6 P01 top, 7 P01 left.
// Grid point flags are 100 while uncut and 0 once the cutter passed.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace sheet {

// Half a unit node's diagonal.
constexpr float kHalfDiagonal = 0.70710677f;

// Node triangles relative to the node's first vertex.
extern const std::uint32_t kNodeTriangles[18];

// Where the segment from a toward b leaves the sphere: a when the line
// misses it, leaves it behind a or a and b coincide; b when b lies inside.
glm::vec3 sphereExitPoint(const glm::vec3& a, const glm::vec3& b, const glm::vec3& centre,
                          float radius);

// Pushes both points radially onto the sphere when both lie inside it; a
// point at the centre has no direction and stays.
void pushOntoSphere(glm::vec3& a, glm::vec3& b, const glm::vec3& centre, float radius);

// What the node cut needs of its owner.
class SheetNodes
{
public:
    virtual ~SheetNodes() = default;
    virtual int width() const = 0;  // grid points along x
    virtual int height() const = 0; // and along y
    virtual std::uint8_t& flag(int point) = 0;
    virtual glm::vec3& vertex(int index) = 0;
    // Sinks node n (all eight copies to their corners one unit down).
    virtual void lowerNode(int node, const glm::vec3& centre) = 0;
};

// Cuts node (x, y) with the sphere; nodes outside the sheet are ignored.
void cutNode(SheetNodes& sheet, int x, int y, const glm::vec3& centre, float radius);

} // namespace sheet
