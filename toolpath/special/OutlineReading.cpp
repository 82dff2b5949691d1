/*
 * Flattens the vertices of a mesh subtree into one polygon. Both readers give walk a function that
 * either fills the result from a node, which ends the descent there, or declines it, which sends
 * the walk on to the children. Each node that is read gets its own OutlineCollector, so points of
 * different nodes do not mix and a later node replaces the outline of an earlier one.
 */
#include "toolpath/special/OutlineReading.h"

#include "toolpath/special/SpecialPreview.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/vec4.hpp>

#include <set>
#include <vector>

namespace SpecialPaths {

namespace {

class OutlineCollector
{
public:
    // Without toActive the mesh's world matrix is left out as well, not just the frame.
    OutlineCollector(Scene& scene, bool toActive)
        : frame(toActive ? toActiveFrame(scene) : glm::mat4(1.0f)), transform(toActive)
    {
    }

    void take(const Mesh& mesh, const glm::vec3& v)
    {
        glm::vec3 p = v;
        if (transform) {
            // The product of the two matrices once a node, not once a
            // vertex: it is the same product either way.
            if (&mesh != productOf) {
                product = frame * mesh.worldMatrix;
                productOf = &mesh;
            }
            p = glm::vec3(product * glm::vec4(v, 1.0f));
        }
        // Height is dropped before the comparison, so neighbours that differ only in z count as
        // one point. Only the point just before is compared: A, A, B, A becomes A, B, A, and a
        // closing point stays.
        const glm::dvec2 point(p.x, p.y);
        if (!points.empty() && points.back() == point)
            return;
        points.push_back(point);
    }

    std::vector<glm::dvec2> points;

private:
    glm::mat4 frame;
    bool transform;
    glm::mat4 product{1.0f};
    const Mesh* productOf = nullptr;
};

// Visits the node and, unless it qualifies, its children; the last
// qualifying node's outline is kept in `result`.
template <typename Read> void walk(Mesh* node, const Read& read, glm::polygon& result)
{
    if (node == nullptr)
        return;
    if (read(*node, result))
        return;
    for (Mesh* child : node->children)
        walk(child, read, result);
}

} // namespace

glm::polygon lineMeshOutline(Scene& scene, Mesh* mesh, bool toActiveFrame)
{
    glm::polygon result;
    walk(
        mesh,
        [&](Mesh& node, glm::polygon& out) {
            if (node.kind != MeshType::Vector2D || node.geometry == nullptr ||
                node.geometry->position.data.empty())
                return false;
            OutlineCollector collector(scene, toActiveFrame);
            collector.points.reserve(node.geometry->position.data.size());
            for (const glm::vec3& v : node.geometry->position.data)
                collector.take(node, v);
            out = glm::polygon(collector.points);
            return true;
        },
        result);
    return result;
}

glm::polygon stepFaceOutline(Scene& scene, Mesh* mesh, bool toActiveFrame)
{
    glm::polygon result;
    walk(
        mesh,
        [&](Mesh& node, glm::polygon& out) {
            if (node.kind != MeshType::StepModel || node.geometry == nullptr)
                return false;
            const Geometry& geometry = *node.geometry;
            const std::vector<glm::vec3>& positions = geometry.position.data;
            const std::vector<uint32_t>& indices = geometry.indices.data;
            const std::vector<float>& faceIds = geometry.face_id.data;
            // Ids of 0 or less are left out. If none remain, the filter below is off and every
            // valid index is read.
            std::set<int> faces;
            for (int32_t id : node.selectedFaces)
                if (id > 0)
                    faces.insert(id);
            if (node.pickedFace > 0)
                faces.insert(node.pickedFace);

            OutlineCollector collector(scene, toActiveFrame);
            if (!indices.empty()) {
                const bool filter = !faceIds.empty() && !faces.empty();
                for (uint32_t index : indices) {
                    // An index past the vertices or the face list names no
                    // vertex of a selected face.
                    if (index >= positions.size())
                        continue;
                    // The face list is looked up by vertex index and holds floats: with face 3
                    // selected, index 7 passes when faceIds[7] is 3.0.
                    if (filter && (index >= faceIds.size() ||
                                   faces.count(static_cast<int>(faceIds[index])) == 0))
                        continue;
                    // Corners shared by triangles come again, and only adjacent repeats drop out:
                    // indices 0 1 2 2 1 3 give the points 0, 1, 2, 1, 3.
                    collector.take(node, positions[index]);
                }
            } else {
                for (const glm::vec3& v : positions)
                    collector.take(node, v);
            }
            // A selection that matches no vertex declines the node, so its children are still
            // searched and an outline found earlier is kept.
            if (collector.points.empty())
                return false;
            out = glm::polygon(collector.points);
            return true;
        },
        result);
    return result;
}

} // namespace SpecialPaths
