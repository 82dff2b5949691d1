#pragma once
// Plain triangle and line geometry collected before it becomes a Geometry:
// one face patch of the shell building, or the faces and edges of a STEP
// model as the STEP import collects them. Header-only so engines can use it
// without the importer.

#include "cad/step/StepFaceCache.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

struct TriangleData
{
    std::vector<glm::vec3> vertices;
    // One unit normal per vertex once computed.
    std::vector<glm::vec3> normals;
    // Three per triangle (two per segment for edge data).
    std::vector<uint32_t> indices;
    glm::vec3 centroid{0.0f};
    // Positions of the patches sharing a vertex position with this one.
    std::vector<int32_t> neighbors;

    // One per vertex.
    std::vector<glm::vec2> uvs;
    // One per vertex: the id of the STEP face the vertex belongs to.
    std::vector<float> faceIds;
    bool isEdgeData = false;
    // One record per face of the model, record n - 1 for face id n.
    std::vector<StepFaceRecord> faceRecords;
    // Per face, the ids of the faces sharing an edge with it.
    std::vector<std::vector<int32_t>> faceNeighbours;
};
