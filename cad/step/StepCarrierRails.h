#pragma once
// Shape tests of fillet and chamfer carrier groups: same-surface and
// parallel tests of face records, shared vertices and closed loops of
// boundary edges, the rails-and-caps proof, the neighbour chain of a run,
// and the normals, tangents and tangency of a rail. Includes OpenCASCADE:
// only for sources inside cad/step.

#include "cad/step/StepCarrierWidth.h"
#include "cad/step/StepFaceCache.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Vertex.hxx>

#include <glm/vec3.hpp>

#include <utility>
#include <vector>

namespace StepFaceSelection {

// Both faces lie on one surface (plane, cylinder, cone or torus) within
// 0.01 and 1e-4 in angle; never for spheres and other surfaces.
bool isSameSurface(const StepFaceRecord& a, const StepFaceRecord& b);

// |cos| of the angle between a and b is at least `limit`; false for a
// vector shorter than 1e-6.
bool isNearlyParallel(const glm::vec3& a, const glm::vec3& b, double limit);

// Some vertex of one edge is the same vertex (shape and location) as one of
// the other.
bool edgesShareVertex(const TopoDS_Edge& a, const TopoDS_Edge& b);

// Some edge of one run shares a vertex with some edge of the other.
bool runsTouch(const CarrierBoundaryRun& a, const CarrierBoundaryRun& b);

// Every edge has two vertices and every vertex is used exactly twice.
bool edgesFormClosedLoops(const std::vector<CarrierBoundaryEdge>& edges);

// Exactly four runs: two rails that do not touch and two caps, each touching
// both rails.
bool hasRailsAndTwoCaps(const std::vector<CarrierBoundaryRun>& runs);

using VertexUse = std::vector<std::pair<TopoDS_Vertex, int>>;
// Counts one use of the vertex; false for a null vertex.
bool countVertexUse(VertexUse& uses, const TopoDS_Vertex& vertex);

// The first then last vertex of every edge, each once.
void collectDistinctVertices(const std::vector<CarrierBoundaryEdge>& edges,
                             std::vector<TopoDS_Vertex>& vertices);

// How many distinct vertices of `edges` occur among those of `run`.
int countSharedVertices(const std::vector<CarrierBoundaryEdge>& edges,
                        const CarrierBoundaryRun& run);

// An open chain of shared edges whose neighbours lie on one surface: its
// two end vertices and the first neighbour face.
bool runNeighbourChain(const std::vector<StepFaceRecord>& records, const CarrierBoundaryRun& run,
                       std::vector<TopoDS_Vertex>& ends, int& face);

// The outward normal of the neighbour face at the middle of the rail's
// longest edge that gives one; `face` (when asked for) gets that neighbour.
bool railNeighbourNormal(const std::vector<CarrierBoundaryEdge>& edges,
                         const TopTools_IndexedMapOfShape& faceMap, glm::dvec3& normal, int* face);

// The unit tangent at the middle of the rail's longest edge.
bool railTangent(const std::vector<CarrierBoundaryEdge>& edges, glm::dvec3& tangent);

// requireAll: every edge meets its neighbour tangentially (and one was
// tested); otherwise some edge does.
bool isRunTangentToNeighbours(const std::vector<CarrierBoundaryEdge>& edges,
                              const TopTools_IndexedMapOfShape& faceMap, bool requireAll);

} // namespace StepFaceSelection
