// Colour-id picking: nodes drawn in colours that encode running pick ids,
// pixels read back (at once, or frames later for the hover), and the ids
// turned into nodes again by a walk with exactly the draw's rules.
#include "scene/MeshKindBits.h"
#include "scene/Scene.h"
#include "scene/SceneLayerNames.h"

#include "scene/AxisNodeMesh.h"
#include "scene/ChildRuns.h"
#include "scene/Mesh.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/PickMaterial.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <unordered_set>

namespace {

constexpr int kBackground = 0xFFFFFF;
// Rectangles up to this size on both sides pick the one nearest node.
constexpr int kSingleModeSize = 7;

bool toolpathKind(const Mesh* mesh)
{
    return mesh->kind == MeshType::Toolpath || mesh->kind == MeshType::ToolpathPart;
}

// Whether a child of an inactive coordinate system takes part in a pick:
// a model layer holding at least one model, or a model or STEP model.
bool pickableChild(const Mesh* child)
{
    // A board layer holds hundreds of thousands of children, read every
    // frame by the hover pick.
    if (hasKindBit(child->kind, MeshType::ModelLayer))
        return child_runs::anyChildHasKindBit(*child, MeshType::Model);
    return hasKindBit(child->kind, MeshType::Model) || hasKindBit(child->kind, MeshType::StepModel);
}

int pixelId(uint32_t rgba)
{
    return static_cast<int>(rgba & 0xFFFFFFu);
}

// The nodes a colour-id rectangle pick draws and decodes, in order; the
// visitor gets each root and whether it is an axis sprite, and stops the
// walk by returning true.
void forEachPickRoot(Scene& scene, const std::function<bool(Mesh*, bool)>& visit)
{
    if (scene.pickAllLayers) {
        for (auto& [name, meshes] : scene.layers) {
            if (name == scene_layer::kNoSave)
                continue;
            for (Mesh* mesh : meshes)
                if (mesh && visit(mesh, false))
                    return;
        }
        return;
    }
    for (Mesh* entry : scene.layers[scene.coordinateLayerName]) {
        auto* axis = dynamic_cast<AxisNodeMesh*>(entry);
        if (!axis)
            continue;
        if (axis->active > 0) {
            if (visit(axis, false))
                return;
            continue;
        }
        for (Mesh* child : axis->children)
            if (child && pickableChild(child) && visit(child, false))
                return;
    }
    for (Mesh* sprite : scene.layers[scene_layer::kAxisSprite])
        if (sprite && visit(sprite, true))
            return;
}

// What the one-pixel pick draws and decodes: every mesh but the toolpath
// previews, which are left out of the decode as well so that the numbers
// stay in step.
void forEachPixelPickMesh(Scene& scene, const std::function<bool(Mesh*)>& visit)
{
    for (auto& layer : scene.layers)
        for (Mesh* mesh : layer.second)
            if (mesh && !toolpathKind(mesh) && visit(mesh))
                return;
}

// A pick rectangle clamped into the viewport, and the rectangle drawn and
// read around it: two pixels wider on every side (inside the viewport) when
// the pick drops the nodes seen just outside.
struct PickRect
{
    int x, y, w, h;
    int left, bottom, right, top;
};

PickRect clampPickRect(int x, int y, int w, int h, int viewportWidth, int viewportHeight, bool ring)
{
    PickRect r;
    r.w = std::max(1, std::min(w, viewportWidth));
    r.h = std::max(1, std::min(h, viewportHeight));
    r.x = std::max(0, std::min(x, viewportWidth - r.w));
    r.y = std::max(0, std::min(y, viewportHeight - r.h));
    r.left = ring ? std::max(r.x - 2, 0) : r.x;
    r.bottom = ring ? std::max(r.y - 2, 0) : r.y;
    r.right = ring ? std::min(r.x + r.w + 2, viewportWidth) : r.x + r.w;
    r.top = ring ? std::min(r.y + r.h + 2, viewportHeight) : r.y + r.h;
    return r;
}

// The pick render of the rectangle pick, limited to the outer rectangle;
// the scissor state is put back afterwards.
void renderPickRoots(QOpenGLFunctions_4_1_Core* gl, Scene& scene, Camera* camera, const PickRect& r)
{
    const GLboolean scissorWasOn = gl->glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4];
    gl->glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(r.left, r.bottom, r.right - r.left, r.top - r.bottom);
    gl->glViewport(0, 0, static_cast<int>(camera->viewportWidth),
                   static_cast<int>(camera->viewportHeight));
    gl->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    scene.pickMaterial->apply(camera);
    // Without stepSelectAll the edges are dropped from the pick: the faces
    // under their lines are drawn instead.
    scene.pickMaterial->drawsStepEdges = scene.stepSelectAll;
    int counter = 1;
    forEachPickRoot(scene, [&](Mesh* mesh, bool) {
        mesh->drawPickMesh(camera, scene.pickMaterial, counter);
        return false;
    });
    scene.pickMaterial->drawsStepEdges = true;
    gl->glDisable(GL_DEPTH_TEST);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    gl->glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissorWasOn)
        gl->glDisable(GL_SCISSOR_TEST);
}

// The rectangle's pixels, read now; with `enclosedOnly` every node also seen
// in the ring around the rectangle is cleared from them.
std::vector<uint32_t> readRectPixels(QOpenGLFunctions_4_1_Core* gl, const PickRect& r,
                                     bool enclosedOnly)
{
    std::vector<uint32_t> pixels(static_cast<std::size_t>(r.w) * r.h);
    gl->glReadPixels(r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (!enclosedOnly)
        return pixels;
    const int ow = r.right - r.left, oh = r.top - r.bottom;
    std::vector<uint32_t> outer(static_cast<std::size_t>(ow) * oh);
    gl->glReadPixels(r.left, r.bottom, ow, oh, GL_RGBA, GL_UNSIGNED_BYTE, outer.data());
    std::unordered_set<int> ringIds;
    for (int row = 0; row < oh; ++row)
        for (int col = 0; col < ow; ++col) {
            const int px = r.left + col, py = r.bottom + row;
            if (px < r.x || px >= r.x + r.w || py < r.y || py >= r.y + r.h)
                ringIds.insert(pixelId(outer[std::size_t(row) * ow + col]));
        }
    for (uint32_t& p : pixels)
        if (ringIds.count(pixelId(p)))
            p = 0;
    return pixels;
}

// The ids in a w x h block of pixels: in rectangle mode every distinct one,
// ascending; otherwise the one nearest the centre.
std::vector<int> pickIds(const std::vector<uint32_t>& pixels, int w, int h, bool rectangleMode)
{
    std::vector<int> ids;
    if (rectangleMode) {
        std::unordered_set<int> seen;
        for (uint32_t p : pixels) {
            const int id = pixelId(p);
            if (id != 0 && id != kBackground && seen.insert(id).second)
                ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    const int cx = w / 2, cy = h / 2;
    long best = long(w) * w + long(h) * h + 1;
    int winner = -1;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const int id = pixelId(pixels[std::size_t(row) * w + col]);
            if (id == kBackground)
                continue;
            const long d = long(col - cx) * (col - cx) + long(row - cy) * (row - cy);
            if (d < best) {
                best = d;
                winner = id;
            }
        }
    if (winner > 0 && winner != kBackground)
        ids.push_back(winner);
    return ids;
}

// The nodes behind the ids, decoded with the draw's walk and a fresh counter
// per id, each once, through the scene's pick filter (axis sprites pass it
// unless every layer is picked).
std::vector<Mesh*> decodePickIds(Scene& scene, const std::vector<int>& ids, bool hover)
{
    std::vector<Mesh*> found;
    for (int id : ids) {
        int next = 1;
        Mesh* candidate = nullptr;
        bool fromSprite = false;
        forEachPickRoot(scene, [&](Mesh* mesh, bool sprite) {
            candidate = mesh->pickMesh(id, next, scene.stepSelectAll, hover);
            fromSprite = sprite;
            return candidate != nullptr;
        });
        if (!candidate)
            continue;
        if (fromSprite && !scene.pickAllLayers) {
            found.push_back(candidate);
            continue;
        }
        if (std::find(found.begin(), found.end(), candidate) != found.end())
            continue;
        const std::vector<Mesh*>& selected = scene.selectedMeshes;
        const bool accepted =
            scene.pickFilter == 0 ||
            (scene.pickFilter == 1 &&
             std::find(selected.begin(), selected.end(), candidate) != selected.end()) ||
            (scene.pickFilter == 2 && scene.pickReference && candidate != scene.pickReference);
        if (accepted)
            found.push_back(candidate);
    }
    return found;
}

// With `stepSelectAll` a STEP face or edge node stands for all its parent's
// children (once per parent); without it the edge nodes are dropped.
std::vector<Mesh*> expandStepPicks(const std::vector<Mesh*>& found, bool stepSelectAll)
{
    std::vector<Mesh*> result;
    if (!stepSelectAll) {
        for (Mesh* mesh : found)
            if (mesh->kind != MeshType::StepEdges)
                result.push_back(mesh);
        return result;
    }
    std::unordered_set<Mesh*> parentsTaken;
    for (Mesh* mesh : found) {
        if (!hasKindBit(mesh->kind, MeshType::StepModel) &&
            !hasKindBit(mesh->kind, MeshType::StepEdges)) {
            result.push_back(mesh);
        } else if (mesh->parent && parentsTaken.insert(mesh->parent).second) {
            for (Mesh* sibling : mesh->parent->children)
                if (sibling)
                    result.push_back(sibling);
        }
    }
    return result;
}

// The pick render of the one-pixel pick, over the whole viewport.
void renderPixelPick(QOpenGLFunctions_4_1_Core* gl, Scene& scene, Camera* camera)
{
    gl->glViewport(0, 0, static_cast<int>(camera->viewportWidth),
                   static_cast<int>(camera->viewportHeight));
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    scene.pickMaterial->apply(camera);
    int counter = 1;
    forEachPixelPickMesh(scene, [&](Mesh* mesh) {
        mesh->drawPickMesh(camera, scene.pickMaterial, counter);
        return false;
    });
    gl->glDisable(GL_DEPTH_TEST);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// The id at a pixel, else at the first of its eight neighbours (inside the
// view) that shows something; 0 for none.
int readPixelIdNear(QOpenGLFunctions_4_1_Core* gl, int x, int y, int viewportWidth,
                    int viewportHeight)
{
    const int offsets[10][2] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                {0, 0}, {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    uint32_t word = 0;
    for (const auto& offset : offsets) {
        const int px = x + offset[0], py = y + offset[1];
        if (px < 0 || py < 0 || px >= viewportWidth || py >= viewportHeight)
            continue;
        gl->glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, &word);
        if (word != 0)
            break;
    }
    return pixelId(word);
}

} // namespace

std::vector<Mesh*> Scene::pickRectMesh(Camera* camera, int x, int y, int w, int h,
                                       bool enclosedOnly, bool hover, HoverPickReadback* readback)
{
    if (readback) {
        readback->valid = false;
        readback->fresh = false;
    }
    auto* gl = RenderGl::functions();
    if (!gl || !camera || !pickMaterial)
        return {};
    const int W = static_cast<int>(camera->viewportWidth);
    const int H = static_cast<int>(camera->viewportHeight);
    const PickRect rect = clampPickRect(x, y, w, h, W, H, enclosedOnly && !readback);
    renderPickRoots(gl, *this, camera, rect);

    // The pixels: read now, or an earlier read of the same size.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint32_t> pixels;
    bool havePixels = true;
    if (readback)
        havePixels =
            hoverPick.exchange(rect.x, rect.y, rect.w, rect.h, W, H, *camera, *readback, pixels);
    else
        pixels = readRectPixels(gl, rect, enclosedOnly);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (!havePixels)
        return {};

    const bool rectangleMode = enclosedOnly || rect.w > kSingleModeSize || rect.h > kSingleModeSize;
    return expandStepPicks(
        decodePickIds(*this, pickIds(pixels, rect.w, rect.h, rectangleMode), hover), stepSelectAll);
}

bool Scene::readPickDepthNow(Camera* camera, int x, int y, HoverPickReadback& readback)
{
    readback = HoverPickReadback();
    auto* gl = RenderGl::functions();
    if (!gl || !camera || !pickMaterial)
        return false;
    const int W = static_cast<int>(camera->viewportWidth);
    const int H = static_cast<int>(camera->viewportHeight);
    const PickRect rect = clampPickRect(x - 1, y - 1, 3, 3, W, H, false);
    if (rect.w < 3 || rect.h < 3)
        return false;
    renderPickRoots(gl, *this, camera, rect);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(rect.x, rect.y, 3, 3, GL_DEPTH_COMPONENT, GL_FLOAT, readback.depth);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    readback.x = rect.x + 1;
    readback.y = rect.y + 1;
    readback.view = camera->viewMatrix();
    readback.projection = camera->projectionMatrix();
    readback.valid = true;
    readback.fresh = true;
    return true;
}

std::vector<Mesh*> Scene::pickFrustumMesh(Camera*, const glm::myfrustum& frustum, bool whole)
{
    std::vector<Mesh*> result;
    AxisNodeMesh* active = getCoordinateById(currentCoordinateId);
    for (Mesh* entry : layers["Coordinate"]) {
        if (!entry || entry != active)
            continue;
        for (Mesh* mesh : entry->frustumPickMesh(frustum, whole))
            if (std::find(result.begin(), result.end(), mesh) == result.end())
                result.push_back(mesh);
    }
    if (!stepSelectAll)
        result.erase(std::remove_if(result.begin(), result.end(),
                                    [](Mesh* m) { return m->kind == MeshType::StepEdges; }),
                     result.end());
    return result;
}

Mesh* Scene::pickMesh(Camera* camera, int x, int y, bool hover)
{
    auto* gl = RenderGl::functions();
    if (!gl || !camera || !pickMaterial)
        return nullptr;
    renderPixelPick(gl, *this, camera);
    const int id = readPixelIdNear(gl, x, y, static_cast<int>(camera->viewportWidth),
                                   static_cast<int>(camera->viewportHeight));
    Mesh* hit = nullptr;
    int next = 1;
    if (id != 0)
        forEachPixelPickMesh(*this, [&](Mesh* mesh) {
            hit = mesh->pickMesh(id, next, stepSelectAll, hover);
            return hit != nullptr;
        });
    if (hit)
        selectMesh(hit, false);
    else
        unselectMeshes();
    return hit;
}
