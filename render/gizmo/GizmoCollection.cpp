/*
 * Loads the axis model, clones the corner markers from it and moves the gizmo whenever the stock's
 * half size changes. The constructor starts this through updatePositionWithHalfSize, and later
 * calls load whatever is still lacking and join the gizmo to a scene once there is one. Choosing a
 * corner makes the gizmo active, which is what the view scaling in update and the offset in
 * getPointOnBoardPosition depend on. Code that writes local matrices syncs the subtree afterwards,
 * and the flags kept for meshes and labels tell the destructor who owns what.
 */
#include "render/gizmo/GizmoCollection.h"

#include "render/gizmo/AxisGizmoFrames.h"

#include "geometry/GizmoMath.h"
#include "import/LoadingManager.h"
#include "render/core/Camera.h"
#include "render/core/Material.h"
#include "scene/AxisHelper.h"
#include "scene/Mesh.h"
#include "scene/RulerGeomertry.h"
#include "scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

namespace {

// Brings a subtree's world matrices in step, parents first.
void syncSubtree(Mesh* mesh)
{
    mesh->traverse([](Mesh* node) { node->syncTransform(); });
}

// A missing child is skipped, so a model with fewer than three parts is tolerated. World matrices
// are left as they were; the caller has to run syncSubtree afterwards.
void setChildLocal(Mesh* gizmo, std::size_t index, const glm::mat4& local)
{
    if (index < gizmo->children.size() && gizmo->children[index])
        gizmo->children[index]->localMatrix = local;
}

glm::mat4 basis(const glm::mat3& columns)
{
    return glm::mat4(columns);
}

} // namespace

GizmoCollection::GizmoCollection(Application* owner, GizmoHost gizmoHost)
    : application(owner), host(std::move(gizmoHost))
{
    // This must stay in the body, after host is stored, because the call reaches the scene and the
    // loader through it.
    updatePositionWithHalfSize(glm::vec3(200.0f, 200.0f, 5.0f));
}

GizmoCollection::~GizmoCollection()
{
    Scene* current = scene();
    for (Mesh* marker : axisMarkers)
        delete marker;
    for (auto& [key, mesh] : meshes) {
        if (!mesh)
            continue;
        if (inScene[key]) {
            // Without a scene any more, the one that held it deleted it.
            if (!current)
                continue;
            // The part is taken out first so that the scene does not keep a pointer to a mesh
            // deleted just below.
            current->remove(mesh);
        }
        delete mesh;
    }
    for (std::size_t i = 0; i < partLabels.size(); ++i) {
        if (labelInScene[i]) {
            if (!current)
                continue;
            current->remove(partLabels[i]);
        }
        delete partLabels[i];
    }
    // activeGizmo needs no delete of its own, since selectAxis points it at this same mesh.
    if (!gizmoJoinedScene)
        delete axisGizmo;
}

Scene* GizmoCollection::scene() const
{
    return host.scene ? host.scene() : nullptr;
}

LoadingManager* GizmoCollection::loader() const
{
    return host.loader ? host.loader() : nullptr;
}

std::wstring GizmoCollection::resolvePath(const std::wstring& relative) const
{
    // The two pieces are joined as they are, so `relative` has to bring its own leading slash.
    // Without a programFolder callback it comes back unchanged.
    return (host.programFolder ? host.programFolder() : std::wstring()) + relative;
}

Mesh* GizmoCollection::loadAxisModel() const
{
    LoadingManager* files = loader();
    if (!files)
        return nullptr;
    std::vector<Mesh*> loaded =
        files->loadBasicMesh(resolvePath(L"/data/predefines/axis.obj"), false, false);
    if (loaded.empty())
        return nullptr;
    // The caller owns all the loaded meshes, so the ones not handed on are deleted here.
    for (std::size_t i = 1; i < loaded.size(); ++i)
        delete loaded[i];
    Mesh* model = loaded.front();
    // The arrows keep the colours of the model file.
    for (Mesh* child : model->children)
        if (child && child->material)
            child->material->useColor = true;
    return model;
}

void GizmoCollection::makeMarkers()
{
    // Loading comes before the old markers are deleted, so a failed load leaves the existing set
    // in place.
    Mesh* model = loadAxisModel();
    if (!model)
        return;
    for (Mesh* marker : axisMarkers)
        delete marker;
    axisMarkers.clear();
    model->scaleTo(glm::vec3(5.0f), false);
    // A quaternion holds the cosine and sine of half the angle: for 180 degrees, w is cos 90 = 0
    // and x is sin 90 = 1.
    const glm::quat halfTurnAboutX(std::cos(glm::radians(90.0f)), 1.0f, 0.0f, 0.0f);
    for (const AxisGizmoFrames::MarkerPlace& place : AxisGizmoFrames::markerPlaces()) {
        Mesh* marker = model->clone();
        marker->name = place.name;
        if (place.halfTurnAboutX)
            marker->rotate(halfTurnAboutX, false);
        // Signs of (1, -1, 1) on a half size of (200, 200, 5) put the marker at (200, -200, 5).
        marker->setPosWorld(place.signs * halfSize);
        syncSubtree(marker);
        axisMarkers.push_back(marker);
    }
    delete model;
}

void GizmoCollection::updatePositionWithHalfSize(const glm::vec3& half)
{
    // Stored before anything else because makeMarkers further down reads it.
    halfSize = half;
    Scene* current = scene();
    if (current) {
        if (auto* helper = dynamic_cast<AxisHelper*>(current->getMeshByName("axishelper")))
            helper->select(AxisGizmoFrames::sameCorner(helper->selectedPosition, half, 0.01f));
    }
    // hasWorkspace tests that the scene callback is set, not that it returns a scene, so the gizmo
    // can be loaded before a scene exists and join it on a later call.
    if (hasWorkspace() && !axisGizmo) {
        axisGizmo = loadAxisModel();
        if (axisGizmo)
            axisGizmo->name = "axis_axis";
    }
    if (machinePartsEnabled) {
        // Paths come first because ensureMeshLoaded gives up on a key without one. Each pass
        // through this block also resets the mode and the selection to their defaults, replacing
        // earlier choices.
        init_path();
        mode = FourAxis;
        workpieceSize = stockSize;
        updateAllPlacements();
        selection = ComponentSelection::enabledDefault();
        updateFromSelection();
    }
    if (hasWorkspace() && loader() && axisMarkers.size() != 10)
        makeMarkers();
    for (Mesh* marker : axisMarkers) {
        marker->pickable = false;
        marker->show(marker == activeGizmo);
    }
    if (!axisGizmo)
        return;
    axisGizmo->pickable = true;
    axisGizmo->show(true);
    axisGizmo->setPosWorld(AxisGizmoFrames::sameCorner(axisGizmo->getPosWorld(), half, 0.001f));
    // The flag makes the mirroring and the joining happen once; mirroring a second time would turn
    // the arrows back, as -1 times -1 is 1.
    if (!gizmoJoinedScene && current) {
        // The model's arrows point the other way along their own Z.
        const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
        for (Mesh* child : axisGizmo->children)
            if (child)
                child->localMatrix = child->localMatrix * mirrorZ;
        current->addNoSave(axisGizmo);
        gizmoJoinedScene = true;
    }
    syncSubtree(axisGizmo);
}

void GizmoCollection::update(Camera* camera)
{
    if (!activeGizmo || !camera)
        return;
    activeGizmo->show(true);
    float translation[3], rotation[3], scale[3];
    ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(activeGizmo->localMatrix.matrix()),
                                          translation, rotation, scale);
    const float width = camera->orthoRight - camera->orthoLeft;
    // The scale is replaced, not multiplied, so repeated frames do not compound. A view from -50
    // to 50 gives a scale of 100 on each axis. Mirrored arrows are unaffected because their flips
    // sit in the children's local matrices.
    scale[0] = scale[1] = scale[2] = width;
    glm::mat4 scaled(1.0f);
    ImGuizmo::RecomposeMatrixFromComponents(translation, rotation, scale, glm::value_ptr(scaled));
    activeGizmo->localMatrix = scaled;
    syncSubtree(activeGizmo);
}

void GizmoCollection::selectAxis(const glm::vec3& corner)
{
    if (Scene* current = scene())
        if (auto* helper = dynamic_cast<AxisHelper*>(current->getMeshByName("axishelper")))
            helper->select(corner);
    if (axisGizmo) {
        // A corner at z 5 or 0 gives s = 1: child 0 stays as it is and children 1 and 2 are
        // mirrored in Z. At z -5, s is -1: child 0 is mirrored in X and the other two are not.
        // These matrices replace whatever the children held before.
        const float s = corner.z > -0.5f ? 1.0f : -1.0f;
        setChildLocal(axisGizmo, 0, glm::scale(glm::mat4(1.0f), glm::vec3(s, 1.0f, 1.0f)));
        setChildLocal(axisGizmo, 1, glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -s)));
        setChildLocal(axisGizmo, 2, glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -s)));
        axisGizmo->setPosWorld(corner);
        syncSubtree(axisGizmo);
        activeGizmo = axisGizmo;
    }
    // Recorded even when no gizmo model could be loaded.
    selectAxisId = AxisGizmoFrames::cornerId(corner);
}

void GizmoCollection::selectAxis(int id)
{
    for (Mesh* marker : axisMarkers)
        marker->show(false);
    selectAxisId = id;
}

void GizmoCollection::showAxis(const glm::vec3& origin, const glm::vec3& x, const glm::vec3& y,
                               const glm::vec3& z)
{
    if (!axisGizmo)
        return;
    // The children's matrices are overwritten, so repeated calls do not add up. Neither
    // activeGizmo nor selectAxisId changes here.
    setChildLocal(axisGizmo, 0, basis(glm::mat3(x, y, z)));
    setChildLocal(axisGizmo, 1, basis(glm::mat3(x, y, -z)));
    setChildLocal(axisGizmo, 2, basis(glm::mat3(x, y, -z)));
    axisGizmo->setPosWorld(origin);
    syncSubtree(axisGizmo);
}

void GizmoCollection::showAxis(const glm::vec3& origin, const glm::vec3& axis, float angleDegrees)
{
    if (!axisGizmo)
        return;
    const glm::mat4 frame = basis(AxisGizmoFrames::turnedFrame(axis, angleDegrees));
    axisGizmo->setPosWorld(origin);
    for (std::size_t i = 0; i < 3; ++i)
        setChildLocal(axisGizmo, i, frame);
    syncSubtree(axisGizmo);
}

void GizmoCollection::updateRulerMesh(const glm::vec4& box, float value)
{
    Scene* current = scene();
    Mesh* ruler = current ? current->getMeshByName("ruler") : nullptr;
    // Without a scene, a mesh of that name or geometry of the right type, the call does nothing.
    if (auto* lines = ruler ? dynamic_cast<RulerGeomertry*>(ruler->geometry.get()) : nullptr)
        lines->changeTo(box, value);
}

Mesh* GizmoCollection::getMesh(int index) const
{
    if (index < 0 || index >= static_cast<int>(axisMarkers.size()))
        return nullptr;
    return axisMarkers[static_cast<std::size_t>(index)];
}

glm::vec3 GizmoCollection::getPointOnBoardPosition(const glm::ray& ray) const
{
    if (selectAxisId < 0)
        return glm::vec3(0.0f);
    // A board hit at (120, 80, 0) with the gizmo at (100, 50, 0) gives (20, 30, 0). If an id was
    // set but no gizmo is active, the board point is returned unshifted.
    const glm::vec3 gizmo = activeGizmo ? activeGizmo->getPosWorld() : glm::vec3(0.0f);
    return AxisGizmoFrames::boardPoint(ray) - gizmo;
}
