/*
 * Keeps a coordinate node's toolpath previews in `attached`, apart from its children, while both
 * lists take part in drawing, traversal and highlighting. `add` sorts a mesh by its kind into one
 * list or the other; `draw` and `traverse` go through the children first and the attached meshes
 * second. Activation runs through `traverse`, so it reaches both lists.
 */
#include "scene/AxisNodeMesh.h"

#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/Material.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>

namespace {

bool isAttachedKind(int kind)
{
    return kind == MeshType::Toolpath || kind == MeshType::ToolpathPart;
}

} // namespace

AxisNodeMesh::AxisNodeMesh(const std::string& nodeName, Mesh* nodeParent)
    : Mesh(nodeName, nodeParent, MeshType::Coordinate)
{
}

AxisNodeMesh::~AxisNodeMesh()
{
    for (Mesh* mesh : attached)
        delete mesh;
    attached.clear();
}

void AxisNodeMesh::add(Mesh* mesh)
{
    if (!mesh)
        return;
    if (!isAttachedKind(mesh->kind)) {
        Mesh::add(mesh);
        return;
    }
    // A mesh listed twice would be drawn twice and deleted twice by the destructor.
    if (std::find(attached.begin(), attached.end(), mesh) != attached.end())
        return;
    // This path bypasses Mesh::add, so the parent link is made here, ahead of the sync so that it
    // runs with the new parent in place.
    mesh->parent = this;
    mesh->syncTransform();
    mesh->markBoundsDirty();
    attached.push_back(mesh);
}

void AxisNodeMesh::remove(Mesh* mesh)
{
    if (!mesh)
        return;
    if (isAttachedKind(mesh->kind)) {
        // Matched by uuid, not by address. The entry is only unlinked; nothing is deleted here.
        const auto it = std::find_if(attached.begin(), attached.end(),
                                     [&](const Mesh* entry) { return entry->uuid == mesh->uuid; });
        if (it != attached.end())
            attached.erase(it);
    }
    Mesh::remove(mesh);
}

void AxisNodeMesh::traverse(const std::function<void(Mesh*)>& visit)
{
    visit(this);
    // Indexed, with the size read again each round, so a visitor that appends to the list does not
    // invalidate the loop as it would an iterator.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i])
            children[i]->traverse(visit);
    for (std::size_t i = 0; i < attached.size(); ++i)
        if (attached[i])
            attached[i]->traverse(visit);
}

void AxisNodeMesh::draw(Camera* camera, bool onlyPickable, MeshRenderPass pass)
{
    syncTransform();
    // Leaving here skips the whole subtree, attached meshes included.
    if (!visible || (onlyPickable && !pickable))
        return;
    auto* gl = RenderGl::functions();
    if (material && geometry && gl) {
        material->apply(camera);
        // GL keeps these modes between draws, so both outcomes are set explicitly.
        gl->glPolygonMode(GL_FRONT_AND_BACK, material->wireframe ? GL_LINE : GL_FILL);
        if (material->cullFace) {
            gl->glEnable(GL_CULL_FACE);
            gl->glCullFace(GL_BACK);
        } else {
            gl->glDisable(GL_CULL_FACE);
        }
        if (material->program)
            material->program->setUniformMat4("model", worldMatrix);
        if (!geometry->bindVertexArray())
            return;
        material->bindGeometry(geometry);
        gl->glDrawElements(geometry->drawMode, static_cast<GLsizei>(geometry->indices.data.size()),
                           GL_UNSIGNED_INT, nullptr);
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i])
            children[i]->draw(camera, onlyPickable, pass);
    // Children get the caller's `onlyPickable`, attached meshes get false: they are drawn even
    // when their own `pickable` is off.
    for (std::size_t i = 0; i < attached.size(); ++i)
        if (attached[i])
            attached[i]->draw(camera, false, pass);
    if (boundingMesh)
        boundingMesh->draw(camera, false, pass);
}

void AxisNodeMesh::activateThis(bool on)
{
    active = on ? 1 : 0;
    // Inactive systems keep their models bright and dim everything else.
    traverse([on](Mesh* node) {
        const bool model = node->kind == MeshType::Model || node->kind == MeshType::StepModel;
        // Reads as (on || model) ? 10 : -1. With `on` false a StepModel gets 10 and a toolpath -1.
        node->highlight(on || model ? 10 : -1, true);
    });
}
