/*
 * Keeps a box and its dotted outline the same size and draws them as one node. The constructor
 * attaches the outline as a child, changeTo passes the same corners to both, and draw sets up the
 * node's own material and matrix before its children draw themselves.
 */
#include "scene/GridMesh.h"

#include "scene/CubeGeometry.h"
#include "scene/CubeLineGeometry.h"
#include "scene/PlainGeometryDraw.h"

#include "render/core/GlFunctions.h"
#include "render/core/Material.h"
#include "render/core/MeshLineMaterial.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

namespace {

const glm::vec3 kOutlineGrey(0.529f, 0.529f, 0.529f);

void blendOverCulledFaces()
{
    auto* gl = RenderGl::functions();
    gl->glEnable(GL_CULL_FACE);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

GridMesh::GridMesh(Mesh* parentNode) : Mesh("grid", parentNode, MeshType::Model)
{
    auto* outline = new Mesh(std::string(), nullptr, MeshType::Model);
    outline->setGeometry(new CubeLineGeometry({-200, -200, -5}, {200, 200, 5}));
    auto* dotted = new MeshLineMaterial(kOutlineGrey, 2.0f);
    dotted->dotted = true;
    outline->material = dotted;
    add(outline);
}

void GridMesh::changeTo(const glm::vec3& a, const glm::vec3& b)
{
    if (auto* box = dynamic_cast<CubeGeometry*>(geometry.get()))
        box->changeTo(a, b);
    // Children are picked by geometry type, so a child of another kind keeps its size.
    for (Mesh* child : children)
        if (child)
            if (auto* lines = dynamic_cast<CubeLineGeometry*>(child->geometry.get()))
                lines->changeTo(a, b);
    updateBoundingBox();
}

void GridMesh::draw(Camera* camera, bool, MeshRenderPass pass)
{
    if (!visible)
        return;
    auto* gl = RenderGl::functions();
    // Without GL functions, a material or a geometry the node's own box is skipped, but its
    // children still draw.
    if (gl && material && geometry) {
        gl->glEnable(GL_DEPTH_TEST);
        material->apply(camera);
        if (material->cullFace) {
            gl->glEnable(GL_CULL_FACE);
            gl->glCullFace(GL_BACK);
        } else {
            gl->glDisable(GL_CULL_FACE);
        }
        // Reads the parent's world matrix as it stands, so that one must be current before this
        // node draws.
        worldMatrix = parent ? parent->worldMatrix * localMatrix : localMatrix;
        if (material->program)
            material->program->setUniformMat4("model", worldMatrix);
        if (!PlainGeometryDraw::draw(geometry, material, blendOverCulledFaces))
            return;
    }
    for (Mesh* child : children)
        if (child)
            child->draw(camera, false, pass);
}
