/*
 * Builds and frees a graph of welded triangles. A caller first turns each corner into a shared
 * point with pointAt, passing one weld map throughout, then hands three such points to addFace,
 * which links them by a cycle of half-edges and derives the normal and weight. Every object is
 * allocated with new and released by the destructor, so a move has to leave its source empty.
 */
#include "recommend/detect/TriangleTopology.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <utility>

bool WeldLess::operator()(const glm::vec3& a, const glm::vec3& b) const
{
    constexpr double kTolerance = 0.001;
    // Coordinates 1.0000 and 1.0004 in x differ by less than the tolerance, so y decides, and
    // after it the exact z.
    const double dx = static_cast<double>(a.x) - b.x;
    if (std::abs(dx) >= kTolerance)
        return dx < 0.0;
    const double dy = static_cast<double>(a.y) - b.y;
    if (std::abs(dy) >= kTolerance)
        return dy < 0.0;
    return a.z < b.z;
}

TopoTriangleMap::~TopoTriangleMap()
{
    for (TvTopoFace* face : faces) {
        // Half-edges are freed through their face alone; the lists in the points refer to the same
        // objects and own nothing.
        for (TvTopoHalfEdge* edge : face->halfEdges)
            delete edge;
        delete face;
    }
    for (TvTopoPoint* point : points)
        delete point;
}

TopoTriangleMap::TopoTriangleMap(TopoTriangleMap&& other) noexcept
    : faces(std::move(other.faces)), points(std::move(other.points))
{
    // The destructor of the source still runs, so its lists must hold no pointer that now belongs
    // here.
    other.faces.clear();
    other.points.clear();
}

TopoTriangleMap& TopoTriangleMap::operator=(TopoTriangleMap&& other) noexcept
{
    if (this != &other) {
        // The old contents move into a local that frees them at the end of this block.
        TopoTriangleMap old(std::move(*this));
        faces = std::move(other.faces);
        points = std::move(other.points);
        other.faces.clear();
        other.points.clear();
    }
    return *this;
}

TvTopoPoint* TopoTriangleMap::pointAt(std::map<glm::vec3, TvTopoPoint*, WeldLess>& weld,
                                      const glm::vec3& position)
{
    const auto found = weld.find(position);
    if (found != weld.end())
        return found->second;
    points.push_back(new TvTopoPoint{position, {}});
    weld.emplace(position, points.back());
    return points.back();
}

TvTopoFace* TopoTriangleMap::addFace(TvTopoPoint* p0, TvTopoPoint* p1, TvTopoPoint* p2)
{
    auto* face = new TvTopoFace;
    TvTopoPoint* corners[3] = {p0, p1, p2};
    for (int i = 0; i < 3; ++i) {
        auto* edge = new TvTopoHalfEdge;
        edge->from = corners[i];
        edge->to = corners[(i + 1) % 3];
        edge->face = face;
        face->halfEdges[i] = edge;
        corners[i]->halfEdges.push_back(edge);
    }
    // Linking needs a second loop because all three half-edges must exist first; for i = 0, next
    // is 1 and previous is 2.
    for (int i = 0; i < 3; ++i) {
        face->halfEdges[i]->next = face->halfEdges[(i + 1) % 3];
        face->halfEdges[i]->previous = face->halfEdges[(i + 2) % 3];
    }
    // Corners (0,0,0), (2,0,0), (0,2,0) give the cross product (0,0,4), hence normal (0,0,1) and
    // weight 2; the reverse order gives weight -2.
    const glm::vec3 cross = glm::cross(p1->position - p0->position, p2->position - p1->position);
    const float length = glm::length(cross);
    // A face without area gets no direction and no weight.
    if (length > 0.0f && std::isfinite(length)) {
        face->normal = cross / length;
        face->weight = 0.5f * cross.z;
    }
    faces.push_back(face);
    return face;
}
