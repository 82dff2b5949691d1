/*
 * Supplies the matrices between world and active frame, decides which triangles of a mesh count,
 * and turns rings of points into segment pairs. TriangleFilter copies the face selection when it
 * is built, while selectFaces overwrites the one on the mesh, so a filter sees only selections
 * made before its construction. FaceSelectionGuard has to be built before the first selectFaces
 * call whose effect it is to undo.
 */
#include "toolpath/heightmap/pocket/PocketFrame.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace PocketFrame {

glm::mat4 frameToWorld(Scene* scene)
{
    if (scene == nullptr)
        return glm::mat4(1.0f);
    Mesh* node = scene->getCoordinateById(scene->currentCoordinateId);
    return node != nullptr ? node->worldMatrix : glm::mat4(1.0f);
}

glm::mat4 worldToFrame(Scene* scene)
{
    return glm::inverse(frameToWorld(scene));
}

bool carriesTriangles(const Mesh* mesh)
{
    // The kind is tested as bits here, but hasFaceSelection and TriangleFilter compare it whole,
    // so only a kind of exactly StepModel can have its faces filtered.
    return mesh != nullptr && (mesh->kind & (MeshType::Model | MeshType::StepModel)) != 0 &&
           mesh->geometry != nullptr;
}

bool hasFaceSelection(const Mesh* mesh)
{
    return mesh != nullptr && mesh->kind == MeshType::StepModel &&
           (mesh->pickedFace != -1 || !mesh->selectedFaces.empty());
}

// Ids are stored as floats and cut to whole numbers. A missing or non-finite entry reads as 0,
// which callers can't tell from a real face 0.
int32_t faceIdOf(const Geometry& geometry, uint32_t vertex)
{
    const std::vector<float>& ids = geometry.face_id.data;
    if (vertex >= ids.size() || !std::isfinite(ids[vertex]))
        return 0;
    return static_cast<int32_t>(ids[vertex]);
}

// Each early return leaves active false, and keeps() then accepts every triangle without touching
// the null geometry pointer. The list is sorted because keepsVertex searches it by halving.
TriangleFilter::TriangleFilter(const Mesh* mesh)
{
    if (mesh == nullptr || mesh->kind != MeshType::StepModel || mesh->geometry == nullptr ||
        mesh->geometry->face_id.data.empty() || !hasFaceSelection(mesh))
        return;
    geometry = mesh->geometry;
    active = true;
    picked = mesh->pickedFace;
    listed = mesh->selectedFaces;
    std::sort(listed.begin(), listed.end());
}

// Must run only on an active filter. A non-empty list overrides the picked face: with 3 and 7
// listed and 5 picked, a vertex of face 7 stays and one of face 5 goes.
bool TriangleFilter::keepsVertex(uint32_t v) const
{
    const int32_t id = faceIdOf(*geometry, v);
    if (listed.empty())
        return id == picked;
    return std::binary_search(listed.begin(), listed.end(), id);
}

bool TriangleFilter::keeps(uint32_t a, uint32_t b, uint32_t c) const
{
    return !active || (keepsVertex(a) && keepsVertex(b) && keepsVertex(c));
}

// Keeps plain pointers, so the meshes must outlive the guard. A mesh given twice is saved once.
FaceSelectionGuard::FaceSelectionGuard(const std::vector<Mesh*>& meshes)
{
    for (Mesh* mesh : meshes) {
        if (mesh == nullptr || mesh->kind != MeshType::StepModel)
            continue;
        const bool known = std::any_of(saved.begin(), saved.end(),
                                       [mesh](const Saved& s) { return s.mesh == mesh; });
        if (!known)
            saved.push_back({mesh, mesh->selectedFaces, mesh->pickedFace});
    }
}

FaceSelectionGuard::~FaceSelectionGuard()
{
    for (Saved& s : saved) {
        s.mesh->selectedFaces = std::move(s.faces);
        s.mesh->pickedFace = s.picked;
    }
}

void selectFaces(Mesh* mesh, const std::vector<int32_t>& faces)
{
    mesh->selectedFaces = faces;
    mesh->pickedFace = faces.empty() ? -1 : faces.back();
}

// A ring a, b, c becomes a, b, b, c, c, a. An empty ring gives an empty polygon, as the modulo is
// never reached.
glm::polygon segmentPairPolygon(const std::vector<glm::dvec2>& ring)
{
    std::vector<glm::dvec2> points;
    const std::size_t k = ring.size();
    points.reserve(2 * k);
    for (std::size_t i = 0; i < k; ++i) {
        points.push_back(ring[i]);
        points.push_back(ring[(i + 1) % k]);
    }
    return glm::polygon(points);
}

// Works on plain rings and segment pairs alike, since a step between two equal points adds zero. A
// unit square sums to 2 or -2 by its winding, and either gives 1.
float enclosedArea(const glm::polygon& polygon)
{
    const std::vector<glm::dvec2>& p = polygon.points;
    float sum = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::dvec2& a = p[i];
        const glm::dvec2& b = p[(i + 1) % p.size()];
        sum += float(a.x) * float(b.y) - float(b.x) * float(a.y);
    }
    return std::fabs(sum) * 0.5f;
}

// The points are read as a closed ring, so n points give 2n vertices, the last pair leading back
// to the first point.
std::vector<glm::vec3> liftedSegments(const std::vector<glm::dvec2>& points, float z)
{
    std::vector<glm::vec3> out;
    const std::size_t n = points.size();
    out.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2& a = points[i];
        const glm::dvec2& b = points[(i + 1) % n];
        out.emplace_back(float(a.x), float(a.y), z);
        out.emplace_back(float(b.x), float(b.y), z);
    }
    return out;
}

} // namespace PocketFrame
