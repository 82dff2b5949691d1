// The scene's draw passes: the G-buffer pass, the colour pass with the
// active coordinate system in front of everything else, the stock clip
// passes and the back-to-front blended passes, and the selection outline.
#include "scene/MeshKindBits.h"
#include "scene/Scene.h"
#include "scene/SceneLayerNames.h"

#include "scene/AxisNodeMesh.h"
#include "scene/ChildRuns.h"
#include "scene/Mesh.h"
#include "scene/SceneStockClip.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/Material.h"
#include "render/core/OutlineMaterial.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>
#include <typeinfo>

namespace {

float squaredDistance(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// Farther first; equal distances keep no defined order.
void sortBackToFront(std::vector<Mesh*>& meshes, const glm::vec3& eye, glm::vec3 (*centre)(Mesh*))
{
    std::sort(meshes.begin(), meshes.end(), [&](Mesh* a, Mesh* b) {
        return squaredDistance(eye, centre(a)) > squaredDistance(eye, centre(b));
    });
}

void beginBlended(QOpenGLFunctions_4_1_Core* gl)
{
    gl->glEnable(GL_DEPTH_TEST);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->glDepthMask(GL_FALSE);
}

void endBlended(QOpenGLFunctions_4_1_Core* gl)
{
    gl->glDepthMask(GL_TRUE);
    gl->glDisable(GL_BLEND);
}

void collectTransparentImages(Mesh* node, std::vector<Mesh*>& images);

// Whether a node is no image and holds nothing that could be one: a plain
// node without children.
bool imagelessLeaf(const Mesh& node)
{
    return typeid(node) == typeid(Mesh) && node.children.empty() && !node.isTransparentImage();
}

void collectFromChildren(const std::vector<Mesh*>& children, std::vector<Mesh*>& images)
{
    if (children.size() < child_runs::kParallelFrom) {
        for (std::size_t i = 0; i < children.size(); ++i)
            if (Mesh* child = children[i])
                collectTransparentImages(child, images);
        return;
    }
    // Nearly all of a layer's children are bare outlines: several threads
    // tell them from the rest, which alone are walked, in order.
    constexpr std::size_t kAhead = 16;
    std::vector<std::uint8_t> walk(children.size());
    child_runs::everyRunHolds(children.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kAhead < end)
                if (const Mesh* ahead = children[i + kAhead]) {
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(&ahead->kind);
                    __builtin_prefetch(&ahead->children);
                }
            walk[i] = children[i] && !imagelessLeaf(*children[i]);
        }
        return true;
    });
    for (std::size_t i = 0; i < children.size(); ++i)
        if (walk[i])
            collectTransparentImages(children[i], images);
}

// The transparent images of the subtree in pre-order, as a traverse finds
// them: a direct walk, for a layer of half a million outlines is walked
// every frame.
void collectTransparentImages(Mesh* node, std::vector<Mesh*>& images)
{
    // A class of its own may walk its subtree otherwise.
    const bool plain = typeid(*node) == typeid(Mesh);
    auto* axis =
        plain || typeid(*node) != typeid(AxisNodeMesh) ? nullptr : static_cast<AxisNodeMesh*>(node);
    if (!plain && !axis) {
        node->traverse([&](Mesh* inner) {
            if (inner->isTransparentImage())
                images.push_back(inner);
        });
        return;
    }
    if (node->isTransparentImage())
        images.push_back(node);
    collectFromChildren(node->children, images);
    if (axis)
        for (std::size_t i = 0; i < axis->attached.size(); ++i)
            if (Mesh* attached = axis->attached[i])
                collectTransparentImages(attached, images);
}

// Pass 1 over the ordinary layers; the active coordinate system waits for
// the pass in front. Returns the transparent images met on the way, which
// are drawn last.
std::vector<Mesh*> drawOrdinaryLayers(Scene& scene, Camera* camera)
{
    std::vector<Mesh*> images;
    for (auto& [name, meshes] : scene.layers) {
        if (name == scene_layer::kNoSave || name == scene_layer::kAxisSprite)
            continue;
        const bool coordinateLayer = name == scene.coordinateLayerName;
        for (Mesh* mesh : meshes) {
            if (!mesh)
                continue;
            collectTransparentImages(mesh, images);
            auto* axis = coordinateLayer ? dynamic_cast<AxisNodeMesh*>(mesh) : nullptr;
            if (axis && axis->active > 0)
                continue;
            mesh->draw(camera, false, 1);
        }
    }
    return images;
}

// The coordinate systems in front: the active one whole, the others'
// models and attached previews once more.
void drawCoordinatesInFront(Scene& scene, Camera* camera)
{
    for (Mesh* entry : scene.layers[scene.coordinateLayerName]) {
        auto* axis = dynamic_cast<AxisNodeMesh*>(entry);
        if (!axis)
            continue;
        if (axis->active > 0) {
            axis->draw(camera, false, 1);
            continue;
        }
        for (Mesh* child : axis->children) {
            if (!child)
                continue;
            if (hasKindBit(child->kind, MeshType::ModelLayer)) {
                // A board layer's outlines are no models: told on several
                // threads.
                if (!child_runs::anyChildHasKindBit(*child, MeshType::Model))
                    continue;
                for (Mesh* grandchild : child->children)
                    if (grandchild && hasKindBit(grandchild->kind, MeshType::Model))
                        child->draw(camera, false, 1);
            } else if (hasKindBit(child->kind, MeshType::Model) ||
                       hasKindBit(child->kind, MeshType::StepModel)) {
                child->draw(camera, false, 1);
            }
        }
        for (Mesh* attached : axis->attached)
            if (attached)
                attached->draw(camera, false, 0);
    }
}

// The stock clip passes: the parts inside the stock and the inner side of
// those that straddle it, then everything not inside, blended back to front.
void drawStockClipPasses(QOpenGLFunctions_4_1_Core* gl, Scene& scene, Camera* camera)
{
    std::vector<Mesh*> translucent;
    for (Mesh* root : SceneStockClip::collectStockModelRoots(&scene)) {
        const int stockClass = SceneStockClip::classifyStockMesh(root, scene.stockBoundary);
        if (stockClass == SceneStockClip::Inside)
            root->draw(camera, false, 3);
        else if (stockClass == SceneStockClip::Straddling)
            root->draw(camera, false, 4);
        if (stockClass != SceneStockClip::Inside)
            translucent.push_back(root);
    }
    if (camera)
        sortBackToFront(translucent, camera->eye,
                        [](Mesh* m) { return m->getStockClassificationBounds().getCenter(); });
    if (!translucent.empty() && gl) {
        beginBlended(gl);
        for (Mesh* root : translucent)
            root->draw(camera, false, 5);
        endBlended(gl);
    }
}

// The transparent images, blended back to front.
void drawImages(QOpenGLFunctions_4_1_Core* gl, std::vector<Mesh*> images, Camera* camera)
{
    if (images.empty())
        return;
    if (camera)
        sortBackToFront(images, camera->eye, [](Mesh* m) {
            m->syncTransform();
            return glm::vec3(m->worldMatrix[3]);
        });
    if (gl)
        beginBlended(gl);
    for (Mesh* image : images)
        image->draw(camera, false, 2);
    if (gl)
        endBlended(gl);
}

// The stock clip passes of the G-buffer: the parts inside the stock and the
// inner side of those that straddle it.
void drawStockClipWith(Scene& scene, Camera* camera, Material* material)
{
    for (Mesh* root : SceneStockClip::collectStockModelRoots(&scene)) {
        const int stockClass = SceneStockClip::classifyStockMesh(root, scene.stockBoundary);
        if (stockClass == SceneStockClip::Inside)
            root->drawAO(camera, material, 3);
        else if (stockClass == SceneStockClip::Straddling)
            root->drawAO(camera, material, 4);
    }
}

// The enlarged copies of the selection, in the outline material through an
// enlarged local matrix given to the draw: the nodes' own matrices are not
// written, so nothing drifts over frames and a frame that shows a
// selection counts no edit (a settled layer stays settled). Their world
// matrices, which the draw sets, are put back after it.
void drawEnlargedSelection(Scene& scene, Camera* camera)
{
    for (Mesh* mesh : scene.selectedMeshes) {
        glm::mat4 enlarged = mesh->localMatrix;
        for (int column = 0; column < 3; ++column)
            enlarged[column] *= 1.1f;
        mesh->drawMatWithLocal(camera, scene.outlineMaterial, enlarged);
        mesh->traverse([](Mesh* node) { node->syncTransform(); });
    }
}

} // namespace

void Scene::draw(Camera* camera)
{
    auto* gl = RenderGl::functions();
    // Names given up since the last frame of this context go now.
    GlNameRelease::drainCurrent();
    Mesh::setActiveStockBoundaryState(&stockBoundary);
    const std::vector<Mesh*> images = drawOrdinaryLayers(*this, camera);
    if (gl)
        gl->glClear(GL_DEPTH_BUFFER_BIT);
    drawCoordinatesInFront(*this, camera);
    if (stockBoundary.active)
        drawStockClipPasses(gl, *this, camera);
    for (const char* helperLayer : {scene_layer::kAxisSprite, scene_layer::kNoSave})
        for (Mesh* mesh : layers[helperLayer])
            if (mesh)
                mesh->draw(camera, false, 0);
    drawImages(gl, images, camera);
}

void Scene::drawWith(Camera* camera, Material* material)
{
    if (!camera || !material)
        return;
    auto* gl = RenderGl::functions();
    if (gl) {
        gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glDepthFunc(GL_LEQUAL);
        gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    Mesh::setActiveStockBoundaryState(&stockBoundary);
    material->apply(camera);
    for (auto& [name, meshes] : layers) {
        if (name == scene_layer::kTop || name == scene_layer::kNoSave ||
            name == scene_layer::kAxisSprite)
            continue;
        for (Mesh* mesh : meshes)
            if (mesh && !mesh->isTransparentImage())
                mesh->drawAO(camera, material, 1);
    }
    if (stockBoundary.active)
        drawStockClipWith(*this, camera, material);
}

void Scene::drawOnlyPickable(Camera* camera)
{
    for (auto& layer : layers)
        for (Mesh* mesh : layer.second)
            if (mesh)
                mesh->draw(camera, true, 0);
}

void Scene::drawOutline(Camera* camera)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LESS);
    gl->glEnable(GL_STENCIL_TEST);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
    gl->glStencilMask(0xFF);
    for (Mesh* mesh : selectedMeshes)
        mesh->draw(camera, false, 0);

    gl->glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    gl->glStencilMask(0);
    gl->glDisable(GL_DEPTH_TEST);
    if (outlineMaterial)
        outlineMaterial->apply(camera);
    drawEnlargedSelection(*this, camera);
    gl->glStencilMask(0xFF);
    gl->glStencilFunc(GL_ALWAYS, 0, 0xFF);
    gl->glEnable(GL_DEPTH_TEST);
}
