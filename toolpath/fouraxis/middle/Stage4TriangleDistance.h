#pragma once
// Squared distances between triangles and segments in double precision, the
// exact tests behind the stage-4 triangle hierarchy's queries. A triangle
// whose corners are (nearly) collinear is measured through its edges.

#include <glm/vec3.hpp>

namespace Path4d {

struct Stage4Triangle
{
    glm::dvec3 a{0.0};
    glm::dvec3 b{0.0};
    glm::dvec3 c{0.0};
};

// Whether segment p-q crosses the triangle (determinant threshold 1e-12,
// barycentric limits 0 and 1 included).
bool SegmentCrossesTriangle(const glm::dvec3& p, const glm::dvec3& q, const Stage4Triangle& t);

double PointTriangleDistanceSquared(const glm::dvec3& p, const Stage4Triangle& t);
double SegmentSegmentDistanceSquared(const glm::dvec3& p1, const glm::dvec3& q1,
                                     const glm::dvec3& p2, const glm::dvec3& q2);

// 0 when the segment crosses the triangle, otherwise the smallest of the
// endpoint-to-triangle and segment-to-edge squared distances.
double SegmentTriangleDistanceSquared(const glm::dvec3& p, const glm::dvec3& q,
                                      const Stage4Triangle& t);

// 0 when an edge of one crosses the other, otherwise the smallest of the
// vertex-to-triangle and edge-to-edge squared distances.
double TriangleTriangleDistanceSquared(const Stage4Triangle& s, const Stage4Triangle& t);

} // namespace Path4d
