#pragma once
// What the 3D pocket members share about meshes: the active frame, which
// meshes carry triangles, the face-selection rule of STEP models, a guard
// that puts face selections back, and the segment-pair polygon form.

#include "geometry/Polygon.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class Geometry;
class Mesh;
class Scene;

namespace PocketFrame {

// inverse(world matrix of the active coordinate-system node); the identity
// without a scene or without such a node.
glm::mat4 worldToFrame(Scene* scene);
// The world matrix of that node, or the identity.
glm::mat4 frameToWorld(Scene* scene);

// A model or STEP model mesh with a geometry.
bool carriesTriangles(const Mesh* mesh);
// A STEP model mesh whose picked face or selected list is set.
bool hasFaceSelection(const Mesh* mesh);
// The whole-number face id of a vertex; 0 when the geometry has none there.
int32_t faceIdOf(const Geometry& geometry, uint32_t vertex);

// The triangle-collector rule: every triangle of a mesh that is not a STEP
// model with face ids, or of one with nothing selected; else a triangle
// whose three corners carry the picked face (empty list) or a listed face.
class TriangleFilter
{
public:
    explicit TriangleFilter(const Mesh* mesh);
    bool keeps(uint32_t a, uint32_t b, uint32_t c) const;
    // A STEP model with face ids and a face selection.
    bool filters() const { return active; }

private:
    bool keepsVertex(uint32_t v) const;
    const Geometry* geometry = nullptr;
    bool active = false;
    int32_t picked = -1;
    std::vector<int32_t> listed;
};

// Saves the face selections of the STEP model meshes given and puts them
// back when it goes, however the scope is left.
class FaceSelectionGuard
{
public:
    explicit FaceSelectionGuard(const std::vector<Mesh*>& meshes);
    ~FaceSelectionGuard();
    FaceSelectionGuard(const FaceSelectionGuard&) = delete;
    FaceSelectionGuard& operator=(const FaceSelectionGuard&) = delete;

private:
    struct Saved
    {
        Mesh* mesh;
        std::vector<int32_t> faces;
        int32_t picked;
    };
    std::vector<Saved> saved;
};

// Selects exactly `faces` on the mesh, the last one as the picked face (-1
// for none).
void selectFaces(Mesh* mesh, const std::vector<int32_t>& faces);

// The ring r0 .. r(k-1) as the pairs (r0, r1), (r1, r2), ..., (r(k-1), r0).
glm::polygon segmentPairPolygon(const std::vector<glm::dvec2>& ring);
// Half the absolute shoelace sum over the points, in single precision.
float enclosedArea(const glm::polygon& polygon);
// The points of one polygon, each pair (i, (i + 1) mod n) lifted to z.
std::vector<glm::vec3> liftedSegments(const std::vector<glm::dvec2>& points, float z);

} // namespace PocketFrame
