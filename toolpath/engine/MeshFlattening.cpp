/*
 * Flattens the model meshes of a subtree to XY corner points and grows a 3D box by the same
 * corners, and reads a line mesh as a 2D outline. Both triangle entry points run the recursive
 * collect, which checks a mesh's indices before appendTriangles reads them unchecked. They work on
 * a copy of the caller's box and assign it back after the walk, so an exception halfway leaves the
 * box as it was. The outline has its own walk, which first finds the mesh and then maps its
 * points.
 */
#include "MeshFlattening.h"

#include "AxisNodeMesh.h"
#include "Mesh.h"
#include "Scene.h"

#include "Geometry.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <stdexcept>

namespace MeshContours {

namespace {

// The positions of one mesh, mapped once so shared vertices are not mapped
// again per triangle.
std::vector<glm::vec3> mappedPositions(const Mesh& mesh, const glm::mat4* toCoordinate)
{
    const std::vector<glm::vec3>& stored = mesh.geometry->position.data;
    // Without a target system the mesh's own world matrix is left out as well, so the points stay
    // in mesh coordinates.
    if (!toCoordinate)
        return stored;
    // Applied right to left: the world matrix first, then the step into the coordinate system. One
    // product serves the whole mesh.
    const glm::mat4 m = *toCoordinate * mesh.worldMatrix;
    std::vector<glm::vec3> mapped;
    mapped.reserve(stored.size());
    for (const glm::vec3& p : stored)
        mapped.emplace_back(m * glm::vec4(p, 1.0f));
    return mapped;
}

// Runs over the whole list before a triangle is taken, because appendTriangles indexes the
// positions without a bounds check. With 4 positions, index 3 passes and index 4 throws.
void checkTriangleIndices(const Geometry& geometry)
{
    const std::vector<uint32_t>& indices = geometry.indices.data;
    if (indices.size() % 3 != 0)
        throw std::out_of_range("A triangle index list ends inside a triangle.");
    const std::size_t count = geometry.position.data.size();
    for (uint32_t index : indices)
        if (index >= count)
            throw std::out_of_range("A triangle index lies beyond the vertex positions.");
}

void appendTriangles(const Mesh& mesh, const std::vector<glm::vec3>& positions, bool filter,
                     glm::AABB& box, std::vector<glm::dvec2>& out)
{
    const std::vector<uint32_t>& indices = mesh.geometry->indices.data;
    // Written as k + 2 < size because size - 2 would wrap around for an empty list.
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const uint32_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
        // A rejected triangle is skipped before the box is touched, so unselected faces do not
        // widen it.
        if (filter && !onSelectedFaces(mesh, i0, i1, i2))
            continue;
        for (uint32_t i : {i0, i1, i2}) {
            box.extend(positions[i]);
            out.emplace_back(positions[i].x, positions[i].y);
        }
    }
}

bool hasTriangles(const Mesh& mesh)
{
    return isModelKind(mesh.kind) && mesh.geometry && !mesh.geometry->position.data.empty();
}

void collect(Mesh* mesh, const glm::mat4* toCoordinate, bool faceFilter, bool visibleOnly,
             glm::AABB& box, std::vector<glm::dvec2>& out)
{
    // Stopping here also cuts off the children, which is how a hidden mesh hides its subtree.
    if (!mesh || (visibleOnly && !mesh->visibility()))
        return;
    if (hasTriangles(*mesh)) {
        checkTriangleIndices(*mesh->geometry);
        appendTriangles(*mesh, mappedPositions(*mesh, toCoordinate),
                        faceFilter && hasFaceSelection(*mesh), box, out);
    }
    // Children are visited even when this mesh has no triangles itself, so models below a plain
    // group node are still found.
    for (Mesh* child : mesh->children)
        collect(child, toCoordinate, faceFilter, visibleOnly, box, out);
}

int faceOf(const Mesh& mesh, unsigned vertex)
{
    const std::vector<float>& faces = mesh.geometry->face_id.data;
    // A vertex without a face number lies on no selected face.
    return vertex < faces.size() ? static_cast<int>(faces[vertex]) : -1;
}

} // namespace

std::optional<glm::mat4> activeCoordinateInverse(Scene* scene)
{
    if (!scene)
        return std::nullopt;
    AxisNodeMesh* node = scene->getCoordinateById(scene->currentCoordinateId);
    if (!node)
        return std::nullopt;
    return glm::inverse(node->worldMatrix);
}

bool isModelKind(int kind)
{
    // A bit test, so a kind that combines one of these flags with others counts too;
    // hasFaceSelection instead compares for the exact STEP kind.
    return (kind & (MeshType::Model | MeshType::StepModel)) != 0;
}

bool hasFaceSelection(const Mesh& mesh)
{
    return mesh.kind == MeshType::StepModel && mesh.geometry &&
           !mesh.geometry->face_id.data.empty() &&
           (mesh.pickedFace != -1 || !mesh.selectedFaces.empty());
}

bool onSelectedFaces(const Mesh& mesh, unsigned i0, unsigned i1, unsigned i2)
{
    const int faces[3] = {faceOf(mesh, i0), faceOf(mesh, i1), faceOf(mesh, i2)};
    for (int face : faces) {
        // The list takes precedence over the single picked face. Call this only when
        // hasFaceSelection holds: with an empty list and a picked face of -1, vertices without a
        // face number would compare equal and pass.
        const bool selected = mesh.selectedFaces.empty()
                                  ? face == mesh.pickedFace
                                  : std::find(mesh.selectedFaces.begin(), mesh.selectedFaces.end(),
                                              face) != mesh.selectedFaces.end();
        if (!selected)
            return false;
    }
    return true;
}

std::vector<glm::dvec2> flatTriangles(Mesh* root, glm::AABB& box, const glm::mat4* toCoordinate)
{
    glm::AABB grown = box;
    std::vector<glm::dvec2> out;
    collect(root, toCoordinate, true, false, grown, out);
    box = grown;
    return out;
}

std::vector<glm::dvec2> visibleFlatTriangles(Mesh* root, glm::AABB& box,
                                             const glm::mat4& toCoordinate)
{
    // collect looks at visibility from the root downwards, so the ancestors have to be checked
    // here. The early return leaves the box alone.
    for (Mesh* up = root; up; up = up->parent)
        if (!up->visibility())
            return {};
    glm::AABB grown = box;
    std::vector<glm::dvec2> out;
    collect(root, &toCoordinate, false, true, grown, out);
    box = grown;
    return out;
}

namespace {

// Each later match overwrites `found`, so the last one in walk order remains. The return value
// also counts matches made earlier in the walk, so it answers for the whole tree just at the
// outermost call.
bool findLastLineMesh(Mesh* mesh, Mesh*& found)
{
    if (!mesh)
        return false;
    if (mesh->kind == MeshType::Vector2D && mesh->geometry &&
        !mesh->geometry->position.data.empty()) {
        found = mesh;
        return true;
    }
    for (Mesh* child : mesh->children)
        findLastLineMesh(child, found);
    return found != nullptr;
}

} // namespace

std::vector<glm::dvec2> lineMeshOutline(Mesh* root, const glm::mat4* toCoordinate)
{
    Mesh* line = nullptr;
    if (!findLastLineMesh(root, line))
        return {};
    std::vector<glm::dvec2> outline;
    for (const glm::vec3& p : mappedPositions(*line, toCoordinate)) {
        const glm::dvec2 point(p.x, p.y);
        // Compares x and y alone, after mapping: the stored pairs p0 p1, p1 p2 become p0 p1 p2,
        // and points that differ just in height collapse into one.
        if (outline.empty() || outline.back() != point)
            outline.push_back(point);
    }
    return outline;
}

} // namespace MeshContours
