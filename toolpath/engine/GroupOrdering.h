#pragma once
// The order in which the 2.5D strategies visit their outlines and groups:
// by distance of a reference point (an outline mesh's first stored vertex
// in the active work coordinate system; a group's is its first mesh's) to
// the start position, to the previous element, or to the centre of the
// scene's selection. Distances are planar. The orderings are strict weak
// orderings under an unstable sort: equal distances keep no order.

#include "toolpath/engine/ContourParam.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

class Mesh;
class Scene;

namespace GroupOrdering {

// The first (last) stored vertex of the mesh in the active work coordinate
// system; the origin for a mesh without vertices.
glm::dvec3 meshFirstPointInWorkCoordinates(Scene& scene, Mesh* mesh);
glm::dvec3 meshLastPointInWorkCoordinates(Scene& scene, Mesh* mesh);

// The centre of the scene's selected box in the active work coordinate
// system.
glm::dvec2 selectionCentre(Scene& scene);

// Whether reference point a comes before b.
bool closerToPoint(const glm::dvec2& point, const glm::dvec3& a, const glm::dvec3& b);
bool closerToStart(const ContourParam& param, const glm::dvec3& a, const glm::dvec3& b);
bool closerToSelectionCentre(const glm::dvec2& centre, const glm::dvec3& a, const glm::dvec3& b);
bool fartherFromSelectionCentre(const glm::dvec2& centre, const glm::dvec3& a, const glm::dvec3& b);

// Reorders in place by ContourParam::pathOrder: 0 from the start position,
// each next the nearest to the one before; 2 from the selection centre
// outwards; 3 from the outside in; any other value keeps the order. A
// single mesh's chain goes on from its last vertex.
void sortGroups(Scene& scene, std::vector<std::vector<Mesh*>>& groups, const ContourParam& param);
void sortMeshes(Scene& scene, std::vector<Mesh*>& meshes, const ContourParam& param);
// The same with the chain measured from each outline's first vertex.
void sortMeshesFromFirstVertex(Scene& scene, std::vector<Mesh*>& meshes, const ContourParam& param);

// The groups of a rest round: by the three-dimensional distance of their
// first mesh's stored first vertex (no matrix applied) from the selection
// centre in work coordinates, nearer first for order 2, farther for 3;
// orders 0 and 1 as sortGroups.
bool restCloserToSelectionCentre(const glm::dvec3& centre, const glm::dvec3& a,
                                 const glm::dvec3& b);
bool restFartherFromSelectionCentre(const glm::dvec3& centre, const glm::dvec3& a,
                                    const glm::dvec3& b);
void sortRestGroups(Scene& scene, std::vector<std::vector<Mesh*>>& groups,
                    const ContourParam& param);

// The drill order: nearest the start first, then each next hole the one
// nearest to where the previous hole's outline ends, whatever the path
// order says.
void sortDrillMeshes(Scene& scene, std::vector<Mesh*>& meshes, const ContourParam& param);

} // namespace GroupOrdering
