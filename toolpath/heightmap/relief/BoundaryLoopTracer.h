#pragma once
// The boundary loops of a set of triangles: the edges that no neighbour
// wound the same way cancels (split first where a neighbour's corner lies
// on them), traced into closed loops that follow the edge directions.
// Points and edges are keyed exactly in ordered maps, so the same
// triangles give the same loops on every run.

#include "toolpath/engine/BoundaryEdges.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace relief {

class BoundaryLoopTracer
{
public:
    // Adds the directed edges a->b, b->c, c->a of one triangle; an edge
    // whose reverse is already there cancels it instead.
    void addTriangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c);
    // The loops of the edges left, each an open list of more than two
    // points (x, y, 0): the edge back to the first point is implied.
    std::vector<std::vector<glm::dvec3>> loops() const;

private:
    struct PointOrder
    {
        bool operator()(const glm::dvec3& a, const glm::dvec3& b) const
        {
            if (a.x != b.x)
                return a.x < b.x;
            if (a.y != b.y)
                return a.y < b.y;
            return a.z < b.z;
        }
    };
    uint64_t vertexOf(const glm::dvec3& p);

    std::map<glm::dvec3, uint64_t, PointOrder> vertexNumbers;
    std::vector<glm::dvec3> vertices;
    MeshContours::EdgeCounts edges;
};

} // namespace relief
