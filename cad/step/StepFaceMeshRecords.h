#pragma once
// Face records made from a face mesh's triangles and per-vertex face ids,
// for a STEP model whose source file is gone: the triangles grouped by face
// id, a surface fitted to each group, neighbours from shared triangle edges,
// and the passes that refine kinds with the neighbours. Free of OpenCASCADE
// and of the scene.

#include "cad/step/StepFaceCache.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace StepFaceSelection {

// What the triangles of one face id add up to.
struct StepFaceGroupAccumulator
{
    std::set<uint32_t> vertexIds;
    std::vector<std::array<uint32_t, 3>> triangles;
    double area = 0.0;
    glm::dvec3 centroidSum{0.0};
    // Sum of the triangles' edge cross products N (|N| is twice the area).
    glm::dvec3 normalSum{0.0};
    // Sum of |N| n n^T with n = N / |N|.
    glm::dmat3 normalScatter{0.0};
};

// The triangles of a face mesh: positions, one face id per vertex, and the
// index list (empty: vertex k is corner k).
struct StepFaceTriangles
{
    const std::vector<glm::vec3>& positions;
    const std::vector<float>& faceIds;
    const std::vector<uint32_t>& indices;
    // The largest face id the loader wrote; 0 when unknown.
    int32_t stepFaceCount = 0;
};

// Records for face ids 1..N and their neighbour lists; false (outputs
// untouched) when the triangles or ids are unusable: mismatched arrays, a
// corner count that is no positive multiple of 3, an index out of range, an
// id that is no whole number in [1, corner count] or differs between the
// corners of a triangle, a non-finite position, ids other than exactly
// 1..N, or N other than a non-zero `stepFaceCount`.
bool buildStepFaceRecordsFromTriangles(const StepFaceTriangles& triangles,
                                       std::vector<StepFaceRecord>& records,
                                       std::vector<std::vector<int32_t>>& neighbours);

// The signed distance of `point` from the surface a record was fitted to
// (sphere, torus, or a cone of semi-angle `semiAngle`, a cylinder at 0).
double signedDistanceToFittedSurface(const StepFaceRecord& record, const glm::dvec3& point);

// The passes after the per-group fits, over groups in ascending id:
// neighbour-hinted cones, torus propagation, the inside sense and the
// angular span.
void refineStepFaceRecordsWithNeighbours(const std::vector<glm::vec3>& positions,
                                         const std::vector<StepFaceGroupAccumulator>& groups,
                                         const std::vector<std::vector<int32_t>>& neighbours,
                                         std::vector<StepFaceRecord>& records);

// The distinct vertex positions of a group, ascending by vertex index.
std::vector<glm::dvec3> groupVertexPositions(const std::vector<glm::vec3>& positions,
                                             const StepFaceGroupAccumulator& group);

} // namespace StepFaceSelection
