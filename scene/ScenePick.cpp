// Colour-id picking: nodes drawn in colours that encode running pick ids,
// pixels read back (at once, or frames later for the hover), and the ids
// turned into nodes again by a walk with exactly the draw's rules.
#include "Scene.h"

#include "AxisNodeMesh.h"
#include "Mesh.h"

#include "Camera.h"
#include "GlFunctions.h"
#include "PickMaterial.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <unordered_set>

namespace {

const char* const kAxisSpriteLayer = "axis_sprite";
const char* const kNoSaveLayer = "nosave";
constexpr int kBackground = 0xFFFFFF;
// Rectangles up to this size on both sides pick the one nearest node.
constexpr int kSingleModeSize = 7;

bool hasBit(int kind, int bit)
{
    return (kind & bit) != 0;
}

bool toolpathKind(const Mesh* mesh)
{
    return mesh->kind == MeshType::Toolpath || mesh->kind == MeshType::ToolpathPart;
}

// Whether a child of an inactive coordinate system takes part in a pick:
// a model layer holding at least one model, or a model or STEP model.
bool pickableChild(const Mesh* child)
{
    if (hasBit(child->kind, MeshType::ModelLayer))
        return std::any_of(child->children.begin(), child->children.end(),
                           [](const Mesh* c) { return c && hasBit(c->kind, MeshType::Model); });
    return hasBit(child->kind, MeshType::Model) || hasBit(child->kind, MeshType::StepModel);
}

int pixelId(uint32_t rgba)
{
    return static_cast<int>(rgba & 0xFFFFFFu);
}

} // namespace

void Scene::forEachPickRoot(const std::function<bool(Mesh*, bool)>& visit)
{
    if (pickAllLayers) {
        for (auto& [name, meshes] : layers) {
            if (name == kNoSaveLayer)
                continue;
            for (Mesh* mesh : meshes)
                if (mesh && visit(mesh, false))
                    return;
        }
        return;
    }
    for (Mesh* entry : layers[coordinateLayerName]) {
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
    for (Mesh* sprite : layers[kAxisSpriteLayer])
        if (sprite && visit(sprite, true))
            return;
}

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

    // Clamp the rectangle into the viewport.
    const int W = static_cast<int>(camera->viewportWidth);
    const int H = static_cast<int>(camera->viewportHeight);
    w = std::max(1, std::min(w, W));
    h = std::max(1, std::min(h, H));
    x = std::max(0, std::min(x, W - w));
    y = std::max(0, std::min(y, H - h));
    const bool ring = enclosedOnly && !readback;
    const int left = ring ? std::max(x - 2, 0) : x;
    const int bottom = ring ? std::max(y - 2, 0) : y;
    const int right = ring ? std::min(x + w + 2, W) : x + w;
    const int top = ring ? std::min(y + h + 2, H) : y + h;

    // The pick render, limited to the outer rectangle.
    const GLboolean scissorWasOn = gl->glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4];
    gl->glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(left, bottom, right - left, top - bottom);
    gl->glViewport(0, 0, W, H);
    gl->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    pickMaterial->apply(camera);
    int counter = 1;
    forEachPickRoot([&](Mesh* mesh, bool) {
        mesh->drawPickMesh(camera, pickMaterial, counter);
        return false;
    });
    gl->glDisable(GL_DEPTH_TEST);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    gl->glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissorWasOn)
        gl->glDisable(GL_SCISSOR_TEST);

    // Read the pixels: now, or an earlier read of the same size.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint32_t> pixels;
    bool havePixels = true;
    if (readback) {
        havePixels = hoverPick.exchange(x, y, w, h, W, H, *camera, *readback, pixels);
    } else {
        pixels.resize(static_cast<std::size_t>(w) * h);
        gl->glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (enclosedOnly) {
            // Drop every node seen in the ring around the rectangle.
            const int ow = right - left, oh = top - bottom;
            std::vector<uint32_t> outer(static_cast<std::size_t>(ow) * oh);
            gl->glReadPixels(left, bottom, ow, oh, GL_RGBA, GL_UNSIGNED_BYTE, outer.data());
            std::unordered_set<int> ringIds;
            for (int row = 0; row < oh; ++row)
                for (int col = 0; col < ow; ++col) {
                    const int px = left + col, py = bottom + row;
                    if (px < x || px >= x + w || py < y || py >= y + h)
                        ringIds.insert(pixelId(outer[std::size_t(row) * ow + col]));
                }
            for (uint32_t& p : pixels)
                if (ringIds.count(pixelId(p)))
                    p = 0;
        }
    }
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (!havePixels)
        return {};

    // The ids: every distinct one in rectangle mode, else the nearest.
    std::vector<int> ids;
    if (enclosedOnly || w > kSingleModeSize || h > kSingleModeSize) {
        std::unordered_set<int> seen;
        for (uint32_t p : pixels) {
            const int id = pixelId(p);
            if (id != 0 && id != kBackground && seen.insert(id).second)
                ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
    } else {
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
    }

    // Decode with the draw's walk and a fresh counter per id.
    std::vector<Mesh*> found;
    for (int id : ids) {
        int next = 1;
        Mesh* candidate = nullptr;
        bool fromSprite = false;
        forEachPickRoot([&](Mesh* mesh, bool sprite) {
            candidate = mesh->pickMesh(id, next, stepSelectAll, hover);
            fromSprite = sprite;
            return candidate != nullptr;
        });
        if (!candidate)
            continue;
        if (fromSprite && !pickAllLayers) {
            found.push_back(candidate);
            continue;
        }
        if (std::find(found.begin(), found.end(), candidate) != found.end())
            continue;
        const bool accepted =
            pickFilter == 0 ||
            (pickFilter == 1 && std::find(selectedMeshes.begin(), selectedMeshes.end(),
                                          candidate) != selectedMeshes.end()) ||
            (pickFilter == 2 && pickReference && candidate != pickReference);
        if (accepted)
            found.push_back(candidate);
    }

    std::vector<Mesh*> result;
    if (stepSelectAll) {
        std::unordered_set<Mesh*> parentsTaken;
        for (Mesh* mesh : found) {
            if (!hasBit(mesh->kind, MeshType::StepModel) &&
                !hasBit(mesh->kind, MeshType::StepEdges)) {
                result.push_back(mesh);
            } else if (mesh->parent && parentsTaken.insert(mesh->parent).second) {
                for (Mesh* sibling : mesh->parent->children)
                    if (sibling)
                        result.push_back(sibling);
            }
        }
    } else {
        for (Mesh* mesh : found)
            if (mesh->kind != MeshType::StepEdges)
                result.push_back(mesh);
    }
    return result;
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
    const int W = static_cast<int>(camera->viewportWidth);
    const int H = static_cast<int>(camera->viewportHeight);
    gl->glViewport(0, 0, W, H);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    pickMaterial->apply(camera);

    // Toolpath previews are left out of the draw and, so that the numbers
    // stay in step, out of the decode as well.
    auto forEachMesh = [this](const std::function<bool(Mesh*)>& visit) {
        for (auto& layer : layers)
            for (Mesh* mesh : layer.second)
                if (mesh && !toolpathKind(mesh) && visit(mesh))
                    return;
    };
    int counter = 1;
    forEachMesh([&](Mesh* mesh) {
        mesh->drawPickMesh(camera, pickMaterial, counter);
        return false;
    });
    gl->glDisable(GL_DEPTH_TEST);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    // The pixel, else the first of its eight neighbours (inside the view)
    // that shows something.
    const int offsets[10][2] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                {0, 0}, {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    uint32_t word = 0;
    for (const auto& offset : offsets) {
        const int px = x + offset[0], py = y + offset[1];
        if (px < 0 || py < 0 || px >= W || py >= H)
            continue;
        gl->glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, &word);
        if (word != 0)
            break;
    }
    const int id = pixelId(word);

    Mesh* hit = nullptr;
    int next = 1;
    if (id != 0)
        forEachMesh([&](Mesh* mesh) {
            hit = mesh->pickMesh(id, next, stepSelectAll, hover);
            return hit != nullptr;
        });
    if (hit)
        selectMesh(hit, false);
    else
        unselectMeshes();
    return hit;
}
