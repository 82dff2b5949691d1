#pragma once
// Builders of small indexed primitive meshes (box, UV sphere, pyramid,
// cylinder or truncated cone, arrow) around the origin. Pure CPU data: the
// caller turns the result into a drawable mesh.

#include "geometry/PositionIndices.h"

#include <cstdint>
#include <vector>

namespace Utility {

class GeometryTool
{
public:
    // 0, 1, ..., n - 1: equal vertices are not merged.
    static std::vector<std::uint32_t> getIndicesFromVertices(std::vector<glm::vec3> vertices);

    // Per-vertex normals: the average of the unit normals of the triangles
    // around each vertex (counter-clockwise corners face the normal).
    // Triangles without area or with an index out of range add nothing; a
    // vertex that no triangle gives a direction gets (0, 1, 0).
    static void calcNormalAutomatically(PositionIndices& mesh);

    // Box centred on the origin, spanning width in x, height in y, depth in z.
    static PositionIndices getCube(float width, float height, float depth);

    // UV sphere with its poles on the y axis; normals are the positions
    // (length = radius). No mesh for fewer than one segment either way.
    static PositionIndices getSphere(float radius, int segmentsX, int segmentsY);

    // Apex (0, 0, c) over the base rectangle (+-a, +-b) at z = -c.
    static PositionIndices getPyramid(float a, float b, float c);

    // Along z from -h/2 (radius r1) to +h/2 (radius r2), with both caps.
    // `flag` has no effect; a stack count below 1 is taken as 1.
    static PositionIndices getCylinder(float bottomRadius, float topRadius, float height,
                                       int sectors, int stacks, bool flag);

    // A cone head with its tip at z = -L/2 and a shaft up to z = +L/2.
    static PositionIndices getArrow(float width, float length, int segments);
};

} // namespace Utility
