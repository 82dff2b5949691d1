/*
 * Reads line meshes as polygons and model meshes as flat triangle corners, and turns rings back
 * into segment pairs. Both readers get their points from workingVertices, which maps a mesh's
 * whole vertex list once, so outlines and triangles agree on coordinates. The recursive walks pass
 * the bounds down by reference and grow them as they go; an exception from a bad index list
 * therefore leaves the bounds with what was added before it.
 */
#include "toolpath/engine/MeshOutlines.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <stdexcept>

namespace OffsetEngine {

namespace {

std::vector<glm::vec3> workingVertices(const Mesh& mesh, const glm::mat4& toActive, bool transform)
{
    const std::vector<glm::vec3>& raw = mesh.geometry->position.data;
    // `toActive` and the mesh's world matrix are both ignored in this case.
    if (!transform)
        return raw;
    const glm::mat4 t = toActive * mesh.worldMatrix;
    std::vector<glm::vec3> out;
    out.reserve(raw.size());
    for (const glm::vec3& v : raw)
        out.emplace_back(t * glm::vec4(v, 1.0f));
    return out;
}

bool isModelMesh(const Mesh& mesh)
{
    return (mesh.kind & (MeshType::Model | MeshType::StepModel)) != 0 && mesh.geometry != nullptr &&
           !mesh.geometry->position.data.empty();
}

// Takes the three corners' face numbers and keeps the triangle if all of them are selected; a
// triangle with one corner on another face is dropped. The picked face counts only while the list
// is empty.
bool keepsFace(const Mesh& mesh, int a, int b, int c)
{
    if (mesh.selectedFaces.empty())
        return a == mesh.pickedFace && b == mesh.pickedFace && c == mesh.pickedFace;
    const auto& list = mesh.selectedFaces;
    auto in = [&](int face) { return std::find(list.begin(), list.end(), face) != list.end(); };
    return in(a) && in(b) && in(c);
}

void appendTriangles(const Mesh& mesh, const glm::mat4& toActive, bool transform,
                     TriangleFilter filter, glm::AABB& bounds, std::vector<glm::dvec2>& out)
{
    const std::vector<glm::vec3> vertices = workingVertices(mesh, toActive, transform);
    const std::vector<uint32_t>& indices = mesh.geometry->indices.data;
    // The ungrouped mode leaves the bounds alone and accepts a list that ends inside a triangle: 4
    // indices give 4 points. An index past the vertices still throws, through at().
    if (filter == TriangleFilter::Indices) {
        for (uint32_t index : indices) {
            const glm::vec3& v = vertices.at(index);
            out.emplace_back(v.x, v.y);
        }
        return;
    }
    const std::vector<float>& faces = mesh.geometry->face_id.data;
    // If one of these conditions fails, the mesh is read whole rather than skipped, so a model
    // without a selection contributes all its triangles.
    const bool filtered = filter == TriangleFilter::SelectedFaces &&
                          mesh.kind == MeshType::StepModel && !faces.empty() &&
                          (mesh.pickedFace != -1 || !mesh.selectedFaces.empty());
    for (size_t k = 0; k < indices.size(); k += 3) {
        // Checked per triangle, not up front: with 7 indices the rounds at 0 and 3 pass and the
        // one at 6 throws, when two triangles may already have extended the bounds.
        if (k + 2 >= indices.size())
            throw std::out_of_range("A triangle index list ends inside a triangle.");
        const uint32_t i0 = indices[k];
        const uint32_t i1 = indices[k + 1];
        const uint32_t i2 = indices[k + 2];
        // The face list is read with at(), so a filtered mesh with fewer face numbers than its
        // indices need throws instead of dropping the triangle.
        if (filtered && !keepsFace(mesh, static_cast<int>(faces.at(i0)),
                                   static_cast<int>(faces.at(i1)), static_cast<int>(faces.at(i2))))
            continue;
        for (uint32_t i : {i0, i1, i2}) {
            const glm::vec3& v = vertices.at(i);
            bounds.extend(v);
            out.emplace_back(v.x, v.y);
        }
    }
}

void walkTriangles(Mesh* mesh, const glm::mat4& toActive, bool transform, TriangleFilter filter,
                   glm::AABB& bounds, std::vector<glm::dvec2>& out)
{
    if (mesh == nullptr)
        return;
    if (filter == TriangleFilter::Visible && !mesh->visibility())
        return; // the whole subtree is hidden
    if (isModelMesh(*mesh))
        appendTriangles(*mesh, toActive, transform, filter, bounds, out);
    // Also reached for meshes that are no models, so that groups pass the walk on to their
    // children.
    for (Mesh* child : mesh->children)
        walkTriangles(child, toActive, transform, filter, bounds, out);
}

} // namespace

bool isOutlineMesh(const Mesh* mesh)
{
    return mesh != nullptr && mesh->kind == MeshType::Vector2D && mesh->geometry != nullptr &&
           !mesh->geometry->position.data.empty();
}

glm::polygon lineMeshOutline(const Mesh& mesh, const glm::mat4& toActive, bool transform,
                             glm::AABB& bounds)
{
    std::vector<glm::dvec2> points;
    for (const glm::vec3& v : workingVertices(mesh, toActive, transform)) {
        // Comes before the repeat test, so a point dropped for having the same x and y still adds
        // its height to the bounds.
        bounds.extend(v);
        const glm::dvec2 p(v.x, v.y);
        if (points.empty() || points.back() != p)
            points.push_back(p);
    }
    return glm::polygon(points);
}

namespace {

// Each outline met replaces `result`, so the last one wins, while `bounds` keeps growing by all
// outlines met on the way.
void walkToLastOutline(Mesh* mesh, const glm::mat4& toActive, bool transform, glm::AABB& bounds,
                       glm::polygon& result)
{
    if (mesh == nullptr)
        return;
    if (isOutlineMesh(mesh)) {
        result = lineMeshOutline(*mesh, toActive, transform, bounds);
        return; // its children are not read
    }
    for (Mesh* child : mesh->children)
        walkToLastOutline(child, toActive, transform, bounds, result);
}

} // namespace

glm::polygon lastLineOutline(Mesh* mesh, const glm::mat4& toActive, bool transform,
                             glm::AABB& bounds)
{
    glm::polygon result;
    walkToLastOutline(mesh, toActive, transform, bounds, result);
    return result;
}

void collectOutlines(Mesh* mesh, const glm::mat4& toActive, std::vector<glm::polygon>& polygons,
                     glm::AABB& bounds)
{
    if (mesh == nullptr)
        return;
    if (isOutlineMesh(mesh))
        polygons.push_back(lineMeshOutline(*mesh, toActive, true, bounds));
    // Unlike walkToLastOutline, this goes on below a line mesh, so nested line meshes give
    // polygons of their own.
    for (Mesh* child : mesh->children)
        collectOutlines(child, toActive, polygons, bounds);
}

std::vector<glm::dvec2> meshTriangles(Mesh* mesh, const glm::mat4& toActive, bool transform,
                                      TriangleFilter filter, glm::AABB& bounds)
{
    std::vector<glm::dvec2> out;
    if (mesh == nullptr)
        return out;
    if (filter == TriangleFilter::Visible) {
        // walkTriangles tests visibility from this mesh downwards; a hidden ancestor has to be
        // caught here.
        for (const Mesh* m = mesh; m != nullptr; m = m->parent)
            if (!m->visibility())
                return out;
    }
    walkTriangles(mesh, toActive, transform, filter, bounds, out);
    return out;
}

std::vector<glm::vec3> ringSegmentPairs(const std::vector<glm::dvec2>& ring)
{
    std::vector<glm::vec3> pairs;
    auto point = [](const glm::dvec2& p) {
        return glm::vec3(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
    };
    // The loop below makes no pair from one point, so a single point is paired with itself and
    // stays present as a segment of zero length.
    if (ring.size() == 1) {
        pairs.push_back(point(ring[0]));
        pairs.push_back(point(ring[0]));
        return pairs;
    }
    // Inner points are written twice: p0 p1 p2 becomes p0 p1, p1 p2, four entries. Using i + 1 on
    // the left keeps an empty ring from wrapping around.
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        pairs.push_back(point(ring[i]));
        pairs.push_back(point(ring[i + 1]));
    }
    return pairs;
}

} // namespace OffsetEngine
