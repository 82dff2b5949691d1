#pragma once
// Plain triangle and line geometry collected before it becomes a Geometry:
// one face patch of the shell building, or the faces and edges of a STEP
// model as the STEP import collects them. Header-only so engines can use it
// without the importer.

#include "cad/step/StepFaceCache.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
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

    // Replaces `normals` with one unit normal per vertex: the sum of the unit
    // normals of the triangles around it. A triangle without area (or with
    // an index past `vertices`) adds nothing, and a vertex whose sum is zero
    // gets (0, 0, 1), so no normal is ever NaN.
    void ComputeNormals()
    {
        normals.assign(vertices.size(), glm::vec3(0.0f));
        const std::size_t count = vertices.size();
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
            if (i0 >= count || i1 >= count || i2 >= count)
                continue;
            const glm::vec3 n =
                glm::cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
            const float length = glm::length(n);
            if (!(length > 0.0f))
                continue;
            const glm::vec3 unit = n / length;
            normals[i0] += unit;
            normals[i1] += unit;
            normals[i2] += unit;
        }
        for (glm::vec3& n : normals) {
            const float length = glm::length(n);
            n = length > 0.0f ? n / length : glm::vec3(0.0f, 0.0f, 1.0f);
        }
    }
};
