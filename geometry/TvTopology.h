#pragma once
// The half-edge records of a triangle topology: points shared by the
// triangles that meet there, three half-edges per triangle linked into the
// triangle's cycle, and the triangle itself with its normal and projected
// area. Pure data: the builders that weld triangles into these records and
// own them live with the feature detectors; the face grouping of the path
// generator only reads them.

#include <glm/vec3.hpp>

#include <array>
#include <vector>

struct TvTopoHalfEdge;
struct TvTopoFace;

struct TvTopoPoint
{
    glm::vec3 position{0.0f};
    // Outgoing half-edges in creation order.
    std::vector<TvTopoHalfEdge*> edges;
};

struct TvTopoHalfEdge
{
    TvTopoPoint* from = nullptr;
    TvTopoPoint* to = nullptr;
    // The neighbours in the same triangle's cycle.
    TvTopoHalfEdge* next = nullptr;
    TvTopoHalfEdge* prev = nullptr;
    // The same edge run the other way by the neighbouring triangle; null on
    // an open border or where the builder links no neighbours.
    TvTopoHalfEdge* twin = nullptr;
    TvTopoFace* face = nullptr;
};

struct TvTopoFace
{
    // p0->p1, p1->p2, p2->p0.
    std::array<TvTopoHalfEdge*, 3> edges{nullptr, nullptr, nullptr};
    // normalise((p1 - p0) x (p2 - p1)).
    glm::vec3 normal{0.0f};
    // Half the z of that cross product before normalising: the signed area
    // of the triangle seen from above.
    float weight = 0.0f;
};
