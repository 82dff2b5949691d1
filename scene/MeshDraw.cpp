/*
 * Draws a mesh subtree, either with each node's own material in numbered passes or with one
 * material given by the caller. draw synchronises the transform, draws the node through drawSelf
 * and hands over to drawChildren, which sends outlines that look alike to one line batch and draws
 * the rest singly. sortChildren makes that division and records it in childBatch. The drawMat
 * methods and drawAO reuse the record as long as it still fits the children, and otherwise visit
 * each child.
 */
#include "scene/BatchedChildren.h"
#include "scene/ChildBatch.h"
#include "scene/Mesh.h"
#include "scene/MeshPassRules.h"

#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/LineBatch.h"
#include "render/core/Material.h"
#include "render/core/MeshBasicLineMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>

// Shared by all meshes and held as a bare pointer, so the state given to
// setActiveStockBoundaryState must stay alive until it is replaced or cleared.
const StockBoundaryRenderState* Mesh::active_stock_boundary_state_ = nullptr;

namespace {

// Limits how many ids drawSelf sends to u_selected_face_ids: of 600 selected faces the first 512
// are sent, and the count uniform says 512.
constexpr std::size_t kMaxShownFaces = 512;
const glm::vec3 kFaceHighlight(0.471f, 0.722f, 0.996f);

bool stockActive(const Mesh& node, const StockBoundaryRenderState* state)
{
    return mesh_pass::stockActive(node.stockBoundaryEffect, state);
}

bool passDrawsSelf(int pass, bool image, bool stock)
{
    return mesh_pass::drawsSelf(pass, image, stock);
}

// Pass 0 takes every node, pass 1 those where the stock effect is not active, and passes 3 and 4
// those where it is. The blended passes 2 and 5 draw nothing here.
bool passDrawsAO(int pass, bool stock)
{
    switch (pass) {
    case 0:
        return true;
    case 1:
        return !stock;
    case 3:
    case 4:
        return stock;
    default:
        return false;
    }
}

// Sets both states every time, because OpenGL keeps them between draws and a wireframe node would
// otherwise change how the next one looks.
void setPolygonAndCulling(QOpenGLFunctions_4_1_Core* gl, const Material& material, GLenum cull)
{
    gl->glPolygonMode(GL_FRONT_AND_BACK, material.wireframe ? GL_LINE : GL_FILL);
    if (material.cullFace) {
        gl->glEnable(GL_CULL_FACE);
        gl->glCullFace(cull);
    } else {
        gl->glDisable(GL_CULL_FACE);
    }
}

void drawElements(QOpenGLFunctions_4_1_Core* gl, const Geometry& geometry)
{
    // The null pointer means offset zero in the index buffer recorded by the bound vertex array,
    // so bindVertexArray has to succeed first.
    gl->glDrawElements(geometry.drawMode, static_cast<GLsizei>(geometry.indices.data.size()),
                       GL_UNSIGNED_INT, nullptr);
}

// Below this many children a node draws each of them on its own.
constexpr std::size_t kLeastBatchedChildren = 64;

bool finitePoint(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The child's segments as the line material takes them: index pairs when
// it has indices, else point pairs; a pair out of range or with a
// coordinate that is not finite is left out.
void appendSegments(const Geometry& g, std::vector<glm::vec3>& ends)
{
    const auto& points = g.position.data;
    const auto& indices = g.indices.data;
    const bool indexed = indices.size() >= 2;
    // Halving drops an unpaired last entry: five points without indices give the segments 0-1 and
    // 2-3, and point 4 is left out. A single index is not enough to count as indexed, so the
    // points are then paired directly.
    const std::size_t count = (indexed ? indices.size() : points.size()) / 2;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t a = indexed ? std::size_t(indices[2 * k]) : 2 * k;
        const std::size_t b = indexed ? std::size_t(indices[2 * k + 1]) : 2 * k + 1;
        if (a >= points.size() || b >= points.size() || !finitePoint(points[a]) ||
            !finitePoint(points[b]))
            continue;
        ends.push_back(points[a]);
        ends.push_back(points[b]);
    }
}

// Draws `node`'s children with `with` as its line batch holds them: the
// batched outlines in one call of plain lines (as each one's own draw
// with that program puts them, a layer of hundreds of thousands drawn
// and uploaded one by one took seconds), the others each by `drawOne`.
// False, drawing nothing, when the batch does not hold the children as
// they are now.
template <typename DrawOne>
bool drawChildrenThroughBatch(Mesh& node, Material* with, const StockBoundaryRenderState* stock,
                              DrawOne drawOne)
{
    LineBatch* batch = node.lineBatch();
    if (!with || !with->program || !batch || node.children.size() < kLeastBatchedChildren)
        return false;
    const BatchedChildren& record = *node.batchedChildren();
    if (!batch->holds(record.key()) || !record.stillHoldsAsSorted(node, stock))
        return false;
    // The children in alone() are drawn only after the batch has succeeded, so on false the caller
    // can loop over all children without drawing any of them twice.
    if (!batch->drawAsLines(*with->program, node.worldMatrix))
        return false;
    for (std::size_t i : record.alone())
        if (Mesh* child = node.children[i])
            drawOne(*child);
    return true;
}

} // namespace

void Mesh::setActiveStockBoundaryState(const StockBoundaryRenderState* state)
{
    active_stock_boundary_state_ = state;
}

void Mesh::applyStockBoundaryUniforms(ShaderProgram* program, MeshRenderPass pass) const
{
    if (!program)
        return;
    // Pass 4 gives mode 1, pass 5 mode 2. The mode is sent in the other passes as well, since a
    // program keeps its uniforms and a value left from pass 4 would still apply in pass 0.
    const int mode = pass == 4 ? 1 : pass == 5 ? 2 : 0;
    program->setUniformInt("u_stock_clip_mode", mode);
    const StockBoundaryRenderState* state = active_stock_boundary_state_;
    if ((pass == 4 || pass == 5) && state && state->active) {
        program->setUniformInt("u_stock_shape", state->shape);
        program->setUniformMat4("u_stock_world_to_local", state->worldToLocal);
        program->setUniformVec3("u_stock_half_size", state->halfSize);
        program->setUniformF("u_stock_radius", state->radius);
        program->setUniformF("u_stock_outside_opacity", state->outsideOpacity);
    }
}

// Needs geometry and material, which draw checks. False means there are no OpenGL functions or the
// vertex array could not be bound, and draw then skips the children as well.
bool Mesh::drawSelf(Camera* camera, MeshRenderPass pass)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    if (geometry->drawMode == Geometry::kLines) {
        // This material draws its lines itself, so none of the uniforms set further down, such as
        // the stock and face ones, are sent for it.
        if (auto* lines = dynamic_cast<MeshInstanceLineMaterial*>(material.get())) {
            setPolygonAndCulling(gl, *material, GL_FRONT);
            lines->drawInstancedLines(geometry, camera, worldMatrix);
            return true;
        }
    }
    material->apply(camera);
    // A program that failed to build draws nothing (the failure is logged
    // where it was built); the children still draw.
    if (!material->program || !material->program->isBuilt())
        return true;
    if (pass == 2 || pass == 5) {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces write no depth, so one of them does not hide another that is drawn
        // after it.
        gl->glDepthMask(GL_FALSE);
    }
    setPolygonAndCulling(gl, *material, GL_FRONT);
    ShaderProgram* program = material->program;
    if (program) {
        program->setUniformMat4("model", worldMatrix);
        applyStockBoundaryUniforms(program, pass);
        if (kind == MeshType::StepModel) {
            program->setUniformInt("u_selected_face_id", pickedFace);
            program->setUniformInt("u_hover_face_id", hoverFace);
            std::vector<int32_t> faces = selectedFaces;
            // A single pick without a selection list is shown as a list of one: pickedFace 7 gives
            // count 1 and id 7. With pickedFace 0 or -1 the list stays empty and the count is 0.
            if (faces.empty() && pickedFace >= 1)
                faces.push_back(pickedFace);
            const std::size_t count = std::min(faces.size(), kMaxShownFaces);
            program->setUniformInt("u_selected_face_count", static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                program->setUniformInt("u_selected_face_ids[" + std::to_string(i) + "]", faces[i]);
            program->setUniformVec3("u_highlight_color", kFaceHighlight);
        }
    }
    if (!geometry->bindVertexArray())
        return false;
    material->bindGeometry(geometry);
    const auto* onTop = dynamic_cast<MeshBasicLineMaterial*>(material.get());
    const bool overlay = onTop && onTop->drawOnTop;
    GLboolean depthTest = GL_FALSE;
    GLboolean depthWrite = GL_TRUE;
    // Both depth settings are read first and put back after the draw, so that only this line
    // ignores the depth of the scene.
    if (overlay) {
        depthTest = gl->glIsEnabled(GL_DEPTH_TEST);
        gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
        gl->glDisable(GL_DEPTH_TEST);
        gl->glDepthMask(GL_FALSE);
    }
    drawElements(gl, *geometry);
    if (overlay) {
        if (depthTest)
            gl->glEnable(GL_DEPTH_TEST);
        gl->glDepthMask(depthWrite);
    }
    return true;
}

void Mesh::draw(Camera* camera, bool onlyPickable, MeshRenderPass pass)
{
    // Comes before the visibility test, so a hidden node still gets its transform synchronised.
    syncTransform();
    const bool drawsSelf =
        passDrawsSelf(pass, isTransparentImage(), stockActive(*this, active_stock_boundary_state_));
    if (!visible || (onlyPickable && !pickable))
        return;
    if (drawsSelf && material && geometry && !drawSelf(camera, pass))
        return;
    drawChildren(camera, onlyPickable, pass);
    // addBoundingMesh makes this node unpickable, so passing onlyPickable on would drop it from a
    // pickable-only draw.
    if (boundingMesh)
        boundingMesh->draw(camera, false, pass);
}

void Mesh::drawChildren(Camera* camera, bool onlyPickable, MeshRenderPass pass)
{
    if (children.size() < kLeastBatchedChildren) {
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i])
                children[i]->draw(camera, onlyPickable, pass);
        return;
    }
    const StockBoundaryRenderState* stock = active_stock_boundary_state_;
    // Either branch draws the children outside the batch once: here from the kept record, in
    // sortChildren while the record is rebuilt. What follows draws only the batched ones.
    if (childBatch && childBatch->sorted.stillHolds(*this, onlyPickable, pass, stock)) {
        for (std::size_t i : childBatch->sorted.alone())
            if (children[i])
                children[i]->draw(camera, onlyPickable, pass);
    } else {
        sortChildren(camera, onlyPickable, pass);
    }
    const BatchedChildren& record = childBatch->sorted;
    MeshInstanceLineMaterial* look = record.look();
    auto* gl = RenderGl::functions();
    if (!look || !gl)
        return;
    std::unique_ptr<LineBatch>& lines = childBatch->lines;
    if (!lines)
        lines = std::make_unique<LineBatch>();
    // The buffer is refilled only when the key differs, so a new sorting that ends in the same key
    // reuses the lines already uploaded.
    if (!lines->holds(record.key())) {
        // The batch reads the outlines' points from the children as it
        // writes them into its buffer: a layer's millions of segments are
        // not gathered beside it.
        std::vector<std::uint32_t> batched;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i] && record.batched(i))
                batched.push_back(std::uint32_t(i));
        const LineBatch::Outlines outlines{
            batched.size(), [&](std::size_t k, std::vector<glm::vec3>& ends) {
                appendSegments(*children[batched[k]]->geometry, ends);
            }};
        lines->fill(record.key(), outlines);
    }
    setPolygonAndCulling(gl, *look, GL_FRONT);
    // appendSegments hands over the points untransformed, so this node's matrix is what places all
    // batched outlines.
    lines->draw(*look, camera, worldMatrix);
}

// Rebuilds the record and draws at once the children that cannot join the batch. The first
// batchable child sets the look, and later ones must match it: with looks A, B, A, children 0 and
// 2 are batched and child 1 is drawn alone.
void Mesh::sortChildren(Camera* camera, bool onlyPickable, MeshRenderPass pass)
{
    if (!childBatch)
        childBatch = std::make_unique<ChildBatch>();
    BatchedChildren& record = childBatch->sorted;
    const StockBoundaryRenderState* stock = active_stock_boundary_state_;
    record.begin(*this, onlyPickable, pass, stock);
    MeshInstanceLineMaterial* look = nullptr;
    std::uint64_t key = BatchedChildren::kEmptyKey;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Mesh* child = children[i];
        if (!child) {
            // Null children are recorded too, so that positions in the record match positions in
            // `children`.
            record.add(nullptr, false);
            continue;
        }
        // A batched child does not go through its own draw, which would have synchronised it.
        child->syncTransform();
        MeshInstanceLineMaterial* own =
            BatchedChildren::batchableLook(*child, *this, onlyPickable, pass, stock);
        if (!own || (look && !BatchedChildren::sameLook(*own, *look))) {
            record.add(child, false);
            child->draw(camera, onlyPickable, pass);
            continue;
        }
        look = look ? look : own;
        record.add(child, true);
        // Keeps the hidden bounds node's transform in step, as the child's
        // own draw does.
        if (child->boundingMesh)
            child->boundingMesh->draw(camera, false, pass);
        BatchedChildren::foldChild(key, *child);
    }
    record.end(key, look);
}

// Both `with` and the geometry must be non-null, which the callers check. Material::apply is not
// called here or in the drawMat methods, so whatever it sets up is left to their caller.
bool Mesh::drawWithMaterial(Material* with)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    if (with->program)
        with->program->setUniformMat4("model", worldMatrix);
    if (!geometry->bindVertexArray())
        return false;
    with->bindGeometry(geometry);
    drawElements(gl, *geometry);
    return true;
}

void Mesh::drawMat(Camera* camera, Material* with)
{
    drawMatWithLocal(camera, with, localMatrix);
}

// Only this node uses `local`; its children go on with their own localMatrix. worldMatrix is
// written before they draw because a child with geometry multiplies its parent's worldMatrix by
// its own matrix.
void Mesh::drawMatWithLocal(Camera* camera, Material* with, const glm::mat4& local)
{
    if (with && geometry) {
        worldMatrix = parent ? parent->worldMatrix * local : local;
        if (!drawWithMaterial(with))
            return;
    }
    if (drawChildrenThroughBatch(*this, with, active_stock_boundary_state_,
                                 [&](Mesh& child) { child.drawMat(camera, with); }))
        return;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i])
            children[i]->drawMat(camera, with);
}

void Mesh::drawMatVisible(Camera* camera, Material* with)
{
    // Ends the walk for the whole subtree, whereas drawMat does not look at `visible`.
    if (!visible)
        return;
    if (with && geometry) {
        worldMatrix = parent ? parent->worldMatrix * localMatrix : localMatrix;
        if (!drawWithMaterial(with))
            return;
    }
    if (drawChildrenThroughBatch(*this, with, active_stock_boundary_state_,
                                 [&](Mesh& child) { child.drawMatVisible(camera, with); }))
        return;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i])
            children[i]->drawMatVisible(camera, with);
}

void Mesh::drawAO(Camera* camera, Material* with, MeshRenderPass pass)
{
    if (!visible)
        return;
    syncTransform();
    // In OpenGL, modes 4, 5 and 6 are triangles, triangle strip and triangle fan. Nodes with other
    // modes draw nothing themselves, but their children are still visited.
    const bool triangles =
        geometry && (geometry->drawMode == 4 || geometry->drawMode == 5 || geometry->drawMode == 6);
    if (passDrawsAO(pass, stockActive(*this, active_stock_boundary_state_)) && with &&
        kind != MeshType::Image && triangles && geometry->position.enabled &&
        geometry->normal.enabled) {
        if (with->program) {
            with->program->setUniformMat4("model", worldMatrix);
            applyStockBoundaryUniforms(with->program, pass);
        }
        auto* gl = RenderGl::functions();
        if (!gl || !geometry->bindVertexArray())
            return;
        with->bindGeometry(geometry);
        drawElements(gl, *geometry);
    }
    // The outlines of a line batch draw nothing here while they are line
    // leaves; the colour pass keeps their frames in step.
    if (childBatch && childBatch->sorted.stillLineLeaves(*this)) {
        for (std::size_t i : childBatch->sorted.alone())
            if (children[i])
                children[i]->drawAO(camera, with, pass);
        return;
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i])
            children[i]->drawAO(camera, with, pass);
}
