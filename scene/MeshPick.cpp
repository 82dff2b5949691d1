/*
 * Finds nodes under the cursor by colour ids and inside a region by their bounds. drawPickMesh
 * walks the tree and draws nodes in colours that encode running numbers; pickMesh repeats the walk
 * with the number read back and counts until it reaches the owner. The two walks must start from
 * the same number and agree on the conditions, the child order and the ids used per node, so a
 * change in one needs the same change in the other. frustumPickMesh uses no ids.
 */
#include "scene/Mesh.h"

#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/Material.h"
#include "render/core/PickMaterial.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

namespace {

// Toolpath previews and their side meshes never take pick ids.
constexpr long long kLastPickId = 0xFFFFFE;

bool neverPicked(int kind)
{
    return kind == MeshType::Toolpath || kind == MeshType::ToolpathPart;
}

} // namespace

void Mesh::drawPickMesh(Camera* camera, Material* pickMaterial, int& nextId)
{
    // Runs even for a node that is not drawn, because its children multiply by this worldMatrix
    // and must find it current.
    syncTransform();
    if (pickMaterial && visible && pickable && geometry && !neverPicked(kind)) {
        const int id = nextId;
        ShaderProgram* program = pickMaterial->program;
        int consumed = 1;
        if (program) {
            program->setUniformMat4("model", worldMatrix);
            // The faces of a step model share one draw call but get an id each. The base is id - 1
            // because faces count from 1: with id 10, face 3 has 9 + 3 = 12, which pickMesh turns
            // back into 12 - 10 + 1 = 3.
            if (kind == MeshType::StepModel && stepFaceCount > 0) {
                program->setUniformInt("u_use_face_id", 1);
                program->setUniformInt("u_base_idx", id - 1);
            } else {
                program->setUniformInt("u_use_face_id", 0);
                program->setUniformVec3("diffuse", PickMaterial::encodeId(id));
            }
        }
        if (kind == MeshType::StepModel && stepFaceCount > 0)
            consumed = stepFaceCount;
        nextId += consumed;
        // A colour holds 24 bits and white is the rectangle pick's
        // background: ids beyond 0xFFFFFE are counted but never drawn, so a
        // pixel can never name the wrong node.
        const bool idsFit = static_cast<long long>(id) + consumed - 1 <= kLastPickId;
        auto* pick = dynamic_cast<PickMaterial*>(pickMaterial);
        const bool leftOut = kind == MeshType::StepEdges && pick && !pick->drawsStepEdges;
        // A node that cannot be drawn still numbers its children: the
        // decoding walk counts them, so skipping them would shift every
        // later id onto the wrong mesh.
        auto* gl = RenderGl::functions();
        if (idsFit && !leftOut && gl && geometry->bindVertexArray()) {
            pickMaterial->bindGeometry(geometry);
            gl->glDrawElements(geometry->drawMode,
                               static_cast<GLsizei>(geometry->indices.data.size()), GL_UNSIGNED_INT,
                               nullptr);
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        Mesh* child = children[i];
        // A hidden or unpickable child takes its whole subtree out of the numbering, and pickMesh
        // applies the same test.
        if (child && child->pickable && child->visible)
            child->drawPickMesh(camera, pickMaterial, nextId);
    }
}

// Returns the node that owns id, or null after the whole subtree has been counted. nextId is
// shared by the recursion and, on a miss, ends at the first number after this subtree.
Mesh* Mesh::pickMesh(int id, int& nextId, bool wholeStep, bool hover)
{
    if (geometry && visible && pickable && !neverPicked(kind)) {
        if (kind == MeshType::StepModel && stepFaceCount > 0) {
            // With nextId 10 and 4 faces the node owns 10 to 13; for id 14 the count moves on to
            // 14 and the search continues.
            if (id < nextId || id > nextId + stepFaceCount - 1) {
                nextId += stepFaceCount;
            } else {
                const int face = id - nextId + 1;
                // Picking the whole step drops current and saved face picks, while hovering
                // touches hoverFace only. The branches that change pickedFace also mark the bounds
                // dirty.
                if (wholeStep) {
                    hoverFace = -1;
                    if (!hover) {
                        pickedFace = -1;
                        selectedFaces.clear();
                        savedPickedFace = -1;
                        savedSelectedFaces.reset();
                        markBoundsDirty();
                    }
                } else if (hover) {
                    hoverFace = face;
                } else {
                    pickedFace = face;
                    hoverFace = -1;
                    markBoundsDirty();
                }
                return this;
            }
        } else {
            if (id == nextId)
                return this;
            nextId += 1;
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        Mesh* child = children[i];
        if (child && child->pickable && child->visible)
            if (Mesh* hit = child->pickMesh(id, nextId, wholeStep, hover))
                return hit;
    }
    return nullptr;
}

std::vector<Mesh*> Mesh::frustumPickMesh(const glm::myfrustum& frustum, bool whole)
{
    std::vector<Mesh*> picked;
    if (geometry && visible && pickable && !neverPicked(kind)) {
        int inside = 0;
        for (const glm::vec3& corner : getWorldBounds().getCorners(glm::vec3(0.0f)))
            if (frustum.contains(corner))
                ++inside;
        // With whole set, all eight corners of the world box must be inside; otherwise one is
        // enough. A node that qualifies stands for its subtree, so its children are not listed as
        // well.
        if ((whole && inside == 8) || (!whole && inside > 0)) {
            picked.push_back(this);
            return picked;
        }
    }
    if (!pickable)
        return picked;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Mesh* child = children[i];
        // Visibility is not tested here as in the id walks: a hidden child is not picked itself,
        // but its children are still examined.
        if (!child || !child->pickable)
            continue;
        const std::vector<Mesh*> found = child->frustumPickMesh(frustum, whole);
        picked.insert(picked.end(), found.begin(), found.end());
    }
    return picked;
}
