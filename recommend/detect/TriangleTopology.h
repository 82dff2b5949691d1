#pragma once
// A small topology of welded triangles: shared points, the half-edges of
// each face (twins are never linked) and faces with their unit normal and
// weight (the signed area of their projection on the x-y plane). The map
// owns everything it holds and releases it when destroyed.

#include <glm/vec3.hpp>

#include <map>
#include <vector>

struct TvTopoHalfEdge;

struct TvTopoPoint
{
    glm::vec3 position{0.0f};
    std::vector<TvTopoHalfEdge*> halfEdges; // outgoing, in creation order
};

struct TvTopoFace;

struct TvTopoHalfEdge
{
    TvTopoPoint* from = nullptr;
    TvTopoPoint* to = nullptr;
    TvTopoHalfEdge* next = nullptr;
    TvTopoHalfEdge* previous = nullptr;
    TvTopoHalfEdge* twin = nullptr; // never linked
    TvTopoFace* face = nullptr;
};

struct TvTopoFace
{
    TvTopoHalfEdge* halfEdges[3] = {nullptr, nullptr, nullptr}; // p0→p1, p1→p2, p2→p0
    // Normalised (p1 - p0) × (p2 - p1); zero for a face without area, which
    // has weight 0 as well and so adds nothing where normals are weighted.
    glm::vec3 normal{0.0f};
    float weight = 0.0f; // half the z of that cross product
};

// Positions are the same point when x and y are each within 0.001 and z is
// equal; otherwise ordered by x, then y, then z (compared in double).
struct WeldLess
{
    bool operator()(const glm::vec3& a, const glm::vec3& b) const;
};

class TopoTriangleMap
{
public:
    TopoTriangleMap() = default;
    ~TopoTriangleMap();
    TopoTriangleMap(TopoTriangleMap&& other) noexcept;
    TopoTriangleMap& operator=(TopoTriangleMap&& other) noexcept;
    TopoTriangleMap(const TopoTriangleMap&) = delete;
    TopoTriangleMap& operator=(const TopoTriangleMap&) = delete;

    // The point welded at `position` (made on first sight, first position
    // kept), from `weld`, a map the caller keeps for one weld scope.
    TvTopoPoint* pointAt(std::map<glm::vec3, TvTopoPoint*, WeldLess>& weld,
                         const glm::vec3& position);
    // A face over three points with its half-edge cycle.
    TvTopoFace* addFace(TvTopoPoint* p0, TvTopoPoint* p1, TvTopoPoint* p2);

    std::vector<TvTopoFace*> faces;   // in triangle order
    std::vector<TvTopoPoint*> points; // in order of first appearance
};
