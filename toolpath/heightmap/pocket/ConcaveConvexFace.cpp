// Whether a mesh, or a STEP model's selected faces, holds a triangle lying
// wholly above a height: a face touching a pocket's footprint bounds the
// pocket only when it does at the floor height.
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/PocketFrame.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <unordered_set>

// Stops at the first triangle whose three corners are all strictly above z. With z = 5, corner
// heights 5, 7 and 9 do not count, but 5.1, 7 and 9 do.
bool Pocket3DGenerator::isMeshRelativeConcaveOrConvex(Mesh* mesh, float z) const
{
    if (!PocketFrame::carriesTriangles(mesh))
        return false;
    const glm::mat4 m = PocketFrame::worldToFrame(scene) * mesh->worldMatrix;
    // Only the matrix's third row is worked out, since the test needs no x or y; glm indexes the
    // column first.
    const auto height = [&m](const glm::vec3& v) {
        return m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2];
    };
    const Geometry& g = *mesh->geometry;
    const std::vector<glm::vec3>& positions = g.position.data;
    const std::vector<uint32_t>& idx = g.indices.data;
    if (mesh->kind == MeshType::StepModel && !g.face_id.data.empty() && !positions.empty() &&
        !idx.empty()) {
        std::unordered_set<int32_t> selection(mesh->selectedFaces.begin(),
                                              mesh->selectedFaces.end());
        // The picked face stands in only when the selection list is empty. If neither names a
        // face, the whole mesh is tested further down.
        if (selection.empty() && mesh->pickedFace >= 1)
            selection.insert(mesh->pickedFace);
        if (!selection.empty()) {
            if (idx.size() < 3)
                return false;
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                bool considered = true;
                bool above = true;
                for (std::size_t k = i; k < i + 3; ++k) {
                    const uint32_t v = idx[k];
                    // Face ids are looked up per vertex, so a triangle counts only when all three
                    // corners belong to selected faces. An index out of range drops the triangle
                    // before its position is read.
                    if (v >= positions.size() ||
                        selection.count(PocketFrame::faceIdOf(g, v)) == 0) {
                        considered = false;
                        break;
                    }
                    above = above && height(positions[v]) > z;
                }
                if (considered && above)
                    return true;
            }
            // A selection with nothing above z is the final answer; other faces of the model must
            // not turn it into true.
            return false;
        }
    }
    const std::vector<glm::vec3> triangles = g.getTriangleList();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        if (height(triangles[i]) > z && height(triangles[i + 1]) > z &&
            height(triangles[i + 2]) > z)
            return true;
    return false;
}
