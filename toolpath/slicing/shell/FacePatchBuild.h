#pragma once
// Face patches of a STEP model from plain mesh arrays, the neighbour lists
// between patches, and the flat arrays one mesh of a patch list is drawn
// from. Knows no scene: the slicer hands in the arrays of its meshes.

#include "cad/step/TriangleData.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace FacePatchBuild {

// One patch per face id, in ascending id, appended to `out`. A triangle
// belongs to the face of its first vertex's id truncated toward zero (0 for
// every triangle without ids); an incomplete trailing triangle and a
// triangle with an index past the positions are left out. Each distinct
// source vertex occurs once, mapped through `world` (no division); the
// patch gets its centroid and normals. A patch without vertices is dropped.
void appendFacePatches(const std::vector<glm::vec3>& positions,
                       const std::vector<uint32_t>& indices, const std::vector<float>& faceIds,
                       const glm::mat4& world, std::vector<TriangleData>& out);

// Fills every patch's `neighbors` with the positions of the other patches
// that share a vertex position with it (within 0.00001 on each axis), in
// the order the shared positions are met.
void linkNeighbours(std::vector<TriangleData>& patches);

// The patches that have vertices and indices, one after the other: their
// vertices, their normals ((0, 0, 1) where a patch has fewer normals than
// vertices) and their indices shifted past the patches before. Throws
// std::out_of_range when no patch has both, or for an index past its
// patch's vertices.
struct FlatPatches
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;
};
FlatPatches flattenPatches(const std::vector<TriangleData>& patches);

} // namespace FacePatchBuild
