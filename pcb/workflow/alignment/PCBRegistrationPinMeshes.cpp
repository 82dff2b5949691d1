/*
 * Builds, reuses, hides and deletes two sets of pin circles, which are kept as uuid lists in one
 * static store. Each use turns the uuids into meshes again before touching them. The preview path
 * works pin by pin: a circle is built around the origin, then placed through its local position,
 * so a moved pin keeps its mesh. The machining path is all or nothing: the coordinates sit in the
 * geometry, so one changed pin makes the whole set be rebuilt. The stored diameters and height
 * start as NaN, which matches no value and so forces the first build.
 */
#include "pcb/workflow/alignment/PCBRegistrationPinMeshes.h"

#include "pcb/model/PCBRegistrationPinState.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/alignment/PCBRegistrationPinLayout.h"
#include "pcb/workflow/alignment/PCBRegistrationPinLineMaterial.h"
#include "pcb/workflow/alignment/PCBRegistrationPinStockFrame.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"
#include "scene/CircleGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using Layer = PCBSourceService::DerivedLayer;

// The function-local static is built on the first call and then shared, so a change made through
// one caller's reference is seen by the others.
PCBRegistrationPinMeshLists& lists()
{
    static PCBRegistrationPinMeshLists store;
    return store;
}

// Must run before a mesh is deleted, or the scene's selection would keep a pointer to freed
// memory. The erase after unselectMesh takes out whatever entries for the mesh are still in the
// list, duplicates included.
void dropFromSelection(Scene* scene, Mesh* mesh)
{
    if (!scene)
        return;
    auto& selected = scene->selectedMeshes;
    if (std::find(selected.begin(), selected.end(), mesh) != selected.end()) {
        scene->unselectMesh(mesh);
        selected.erase(std::remove(selected.begin(), selected.end(), mesh), selected.end());
    }
}

// A NaN on either side makes the comparison false, so a value still at kNone never counts as equal
// to a real one.
bool within(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// A pin circle centred at (x, y) at height z, drawn with the pin material.
Mesh* newPinMesh(double x, double y, double diameter, double z)
{
    auto* circle = new CircleGeometry();
    try {
        circle->setPos(glm::vec2(float(x), float(y)), float(diameter / 2.0), 0.0f);
        circle->setPos(glm::vec2(float(x), float(y)), float(diameter / 2.0), float(z));
    } catch (const std::out_of_range&) {
        // Left empty: the caller only passes finite values.
    }
    return new Mesh(circle, new PCBRegistrationPinLineMaterial(registrationPinColor()),
                    MeshType::Vector2D);
}

// Stale uuids become nulls instead of being dropped, so index i here still matches index i of the
// uuid list. Callers rely on that when they pair meshes with positions.
QList<Mesh*> resolveAll(Scene* scene, const QStringList& uuids)
{
    QList<Mesh*> meshes;
    for (const QString& uuid : uuids)
        meshes.append(resolveRegistrationPinMesh(scene, uuid));
    return meshes;
}

} // namespace

PCBRegistrationPinMeshLists& registrationPinMeshLists()
{
    return lists();
}

void resetRegistrationPinMeshListsForTests()
{
    lists() = PCBRegistrationPinMeshLists();
}

Mesh* resolveRegistrationPinMesh(Scene* scene, const QString& uuid)
{
    if (!scene || uuid.isEmpty())
        return nullptr;
    // The uuid is compared again after the lookup, so a mesh returned under another uuid is
    // treated as not found.
    Mesh* mesh = scene->getMeshById(uuid.toStdString());
    return mesh && mesh->uuid == uuid.toStdString() ? mesh : nullptr;
}

QList<Mesh*> registrationPinPreviewMeshes(Scene* scene)
{
    return resolveAll(scene, lists().previewUuids);
}

QList<Mesh*> registrationPinMachiningMeshes(Scene* scene)
{
    return resolveAll(scene, lists().machiningUuids);
}

// Takes the midpoint of the first preview circle's world box: bounds from 4 to 8 in X give 6. On
// false, x and y keep what the caller had in them, so the result must be checked first.
bool registrationPinHandleCenter(Scene* scene, double& x, double& y)
{
    if (lists().previewUuids.isEmpty())
        return false;
    Mesh* handle = resolveRegistrationPinMesh(scene, lists().previewUuids.first());
    if (!handle || !handle->visibility())
        return false;
    const glm::AABB bounds = handle->getWorldBounds();
    const glm::vec3 centre = (bounds.min + bounds.max) * 0.5f;
    // A box with infinite or NaN sides has no usable centre and is refused here.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        return false;
    x = centre.x;
    y = centre.y;
    return true;
}

void hideRegistrationPinPreview(ProjectInfo& project, Scene* scene)
{
    // Editable pins share the layer with nothing to hide here: the project's own pins stay visible
    // and just the preview circles below go away.
    if (!PCBSourceService::hasEditableRegistrationPins(project))
        PCBSourceService::setDerivedLayerVisible(project, Layer::RegistrationPins, false);
    for (Mesh* mesh : registrationPinPreviewMeshes(scene)) {
        if (!mesh)
            continue;
        dropFromSelection(scene, mesh);
        mesh->pickable = false;
        mesh->deHighlight();
        mesh->show(false);
    }
}

// Without a scene the uuids resolve to null, so nothing is deleted, yet the lists are still
// emptied.
void clearRegistrationPinMachiningPreview(Scene* scene)
{
    for (Mesh* mesh : registrationPinMachiningMeshes(scene)) {
        if (!mesh || !scene)
            continue;
        // The order matters: out of the selection, out of the scene, then deleted, so neither
        // still refers to the mesh when its memory goes.
        dropFromSelection(scene, mesh);
        scene->remove(mesh);
        delete mesh;
    }
    PCBRegistrationPinMeshLists& store = lists();
    store.machiningUuids.clear();
    store.machiningPositions.clear();
    // Back to NaN, so the next update cannot take the old diameter and height for a match.
    store.machiningDiameter = PCBRegistrationPinMeshLists::kNone;
    store.machiningZ = PCBRegistrationPinMeshLists::kNone;
}

void deleteRegistrationPinPreviewMeshes(Scene* scene)
{
    for (Mesh* mesh : registrationPinPreviewMeshes(scene)) {
        if (!mesh || !scene)
            continue;
        dropFromSelection(scene, mesh);
        scene->remove(mesh);
        delete mesh;
    }
    lists().previewUuids.clear();
    lists().previewDiameter = PCBRegistrationPinMeshLists::kNone;
}

// Replaces the references alone; the coordinates of the positions stay as laid out.
void resetRegistrationPinReferences(PCBRegistrationPinState& pins)
{
    for (PCBPointInfo& point : pins.positions)
        point.geometryReference = PCBObjectReference();
}

void updateRegistrationPinMachiningPreview(Scene* scene, PCBRegistrationPinState& pins,
                                           const PCBRegistrationPinStockFrame& frame)
{
    // This check comes before the scene check, so pins that are switched off lose their references
    // even when there is no scene. The negated isfinite tests catch NaN, which would pass a plain
    // `<= 0.0`.
    if (!pins.enabled || pins.executionSide != PCBExecutionSide::Top ||
        !std::isfinite(pins.diameterMm) || pins.diameterMm <= 0.0 || !std::isfinite(frame.pinZ)) {
        clearRegistrationPinMachiningPreview(scene);
        resetRegistrationPinReferences(pins);
        return;
    }
    if (!scene)
        return;
    PCBRegistrationPinMeshLists& store = lists();
    // Starts from a fresh reference so that no field of an earlier one survives, then names the
    // one machining mesh as its target.
    auto pointTo = [](PCBPointInfo& point, const std::string& uuid) {
        point.geometryReference = PCBObjectReference();
        point.geometryReference.graphicsId = -1;
        point.geometryReference.meshUuids = QStringList{QString::fromStdString(uuid)};
        point.geometryReference.referenceState = PCBReferenceState::Valid;
    };

    // The sizes are compared first because the loop below indexes the meshes and stored positions
    // by pin number. A pin skipped for a non-finite coordinate leaves the lists shorter than the
    // positions: two pins with one skipped store one uuid, 1 differs from 2, and the next call
    // rebuilds.
    bool reuse = store.machiningUuids.size() == store.machiningPositions.size() &&
                 store.machiningUuids.size() == pins.positions.size() &&
                 within(store.machiningDiameter, pins.diameterMm, 1e-9) &&
                 within(store.machiningZ, frame.pinZ, 1e-9);
    const QList<Mesh*> meshes = registrationPinMachiningMeshes(scene);
    for (int i = 0; reuse && i < pins.positions.size(); ++i) {
        const PCBPointInfo& point = pins.positions.at(i);
        // One stale mesh or one pin moved by more than 1e-9 ends the reuse for the whole set.
        reuse = meshes.at(i) && std::isfinite(point.x) && std::isfinite(point.y) &&
                within(point.x, store.machiningPositions.at(i).x(), 1e-9) &&
                within(point.y, store.machiningPositions.at(i).y(), 1e-9);
    }
    if (reuse) {
        // The references are written again even on reuse, since the positions may have been laid
        // out anew and hold none.
        for (int i = 0; i < pins.positions.size(); ++i)
            pointTo(pins.positions[i], meshes.at(i)->uuid);
        return;
    }

    // Clearing has to come first, as the loop appends to the same lists. Resetting the references
    // keeps a pin skipped below from pointing at a mesh that has just been deleted.
    clearRegistrationPinMachiningPreview(scene);
    resetRegistrationPinReferences(pins);
    for (int i = 0; i < pins.positions.size(); ++i) {
        PCBPointInfo& point = pins.positions[i];
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            continue;
        Mesh* mesh = newPinMesh(point.x, point.y, pins.diameterMm, frame.pinZ);
        // Numbered from 1 by position, so a skipped pin leaves a gap in the names.
        mesh->name = "pcb_registration_pin_machining_" + std::to_string(i + 1);
        mesh->pickable = false;
        mesh->highlight(1, false);
        mesh->show(false);
        scene->addNoSave(mesh);
        store.machiningUuids.append(QString::fromStdString(mesh->uuid));
        store.machiningPositions.append(QPointF(point.x, point.y));
        pointTo(point, mesh->uuid);
    }
    // Recorded after the build, together with the positions, as the state the next call's reuse
    // test compares with.
    store.machiningDiameter = pins.diameterMm;
    store.machiningZ = frame.pinZ;
}

void showRegistrationPinPreview(const ProjectRecord& record, Scene* scene,
                                const PCBRegistrationPinState& pins, bool doubleSided,
                                const PCBRegistrationPinStockFrame& frame)
{
    // The hide branch comes before the scene check, so the project's pin layer can be switched off
    // even without a scene.
    if (!doubleSided || !pins.enabled || pins.executionSide != PCBExecutionSide::Top ||
        pins.positions.isEmpty() || !std::isfinite(pins.diameterMm) || pins.diameterMm <= 0.0 ||
        !std::isfinite(frame.pinZ)) {
        hideRegistrationPinPreview(record.info(), scene);
        return;
    }
    if (!scene)
        return;
    PCBRegistrationPinMeshLists& store = lists();
    // Compared once before the loop, while the store still holds the diameter of the last showing.
    // On the first showing it is true, but then the meshes are new and already have the right
    // size.
    const bool resize = !within(store.previewDiameter, pins.diameterMm, 1e-9);
    const QString prefix = PCBSourceService::derivedMeshPrefix(Layer::RegistrationPins);
    QStringList shownIds;
    for (int j = 0; j < pins.positions.size(); ++j) {
        const PCBPointInfo& point = pins.positions.at(j);
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            continue;
        // A missing list entry and a stale one both end up null, and the pin then gets a new mesh.
        Mesh* mesh = j < store.previewUuids.size()
                         ? resolveRegistrationPinMesh(scene, store.previewUuids.at(j))
                         : nullptr;
        if (mesh && resize) {
            // The circle stays centred on its own origin and takes just the new radius: a 3 mm pin
            // gets 1.5. Its place on the stock comes from setPosLocal below.
            if (auto* circle = dynamic_cast<CircleGeometry*>(mesh->geometry.get()))
                circle->setPos(glm::vec2(0.0f), float(pins.diameterMm / 2.0), 0.0f);
        }
        if (!mesh) {
            mesh = newPinMesh(0.0, 0.0, pins.diameterMm, 0.0);
            mesh->name = "pcb_registration_pin_preview_" + std::to_string(j + 1);
            // The uuid gets the layer's prefix before the mesh enters the scene, so the scene, the
            // stored list and the registered layer hold the same id.
            mesh->uuid =
                (prefix + QUuid::createUuid().toString(QUuid::WithoutBraces)).toStdString();
            scene->addNoSave(mesh);
            const QString uuid = QString::fromStdString(mesh->uuid);
            // A stale entry is replaced in its own slot, which keeps slot 0 as the drag handle.
            if (j < store.previewUuids.size())
                store.previewUuids[j] = uuid;
            else
                store.previewUuids.append(uuid);
        }
        mesh->setPosLocal(glm::vec3(float(point.x), float(point.y), float(frame.pinZ)));
        mesh->pickable = false;
        mesh->highlight(1, false);
        mesh->show(true);
        shownIds.append(QString::fromStdString(mesh->uuid));
    }
    const QList<Mesh*> all = registrationPinPreviewMeshes(scene);
    // Circles beyond the last position are hidden and stay listed for later use: with two listed
    // and one position, index 1 is hidden.
    for (int k = pins.positions.size(); k < all.size(); ++k)
        if (all.at(k))
            all.at(k)->show(false);
    store.previewDiameter = pins.diameterMm;
    // The layer is given the ids shown in this call, not the hidden surplus, before it is made
    // visible.
    PCBSourceService::registerDerivedLayer(record, Layer::RegistrationPins, shownIds);
    PCBSourceService::setDerivedLayerVisible(record.info(), Layer::RegistrationPins, true);
}
