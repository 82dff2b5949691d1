// The registration pins as meshes the user moves with the gizmo: made from
// (or adopting, by uuid) the stored positions, read back into the project,
// shown and hidden, and parked again when the parameter layout returns.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/SchemeInfoPCB.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"
#include "render/core/Geometry.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "scene/CircleGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <QJsonDocument>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace {

using Layer = PCBSourceService::DerivedLayer;
using pcbsource::tr;

// The two values of strLayoutMode used here. While the first is set, the meshes in the scene are
// the source of the pin positions; with the second, the layout parameters are.
const char* const kEditable = "EditableGeometry";
const char* const kParameters = "HorizontalStockMirror";
constexpr int kGroupKind = 256;
const glm::vec3 kPinColour(1.0f, 0.0f, 0.851f);

const PCBRegistrationPinState& pins(const ProjectInfo& project)
{
    return project.SchemeInfoPCB.registrationPins;
}

// Starts with the derived prefix of the pins, so a layer that lists the group is recognised by
// derivedLayerKind. The "editable:" part singles out the group itself.
QString groupPrefix()
{
    return PCBSourceService::derivedMeshPrefix(Layer::RegistrationPins) +
           QStringLiteral("editable:");
}

Mesh* topNode(const ProjectInfo& project, Scene* scene)
{
    Coordinates* top = project.lstCoordinate.value(0, nullptr);
    if (!scene || !top)
        return nullptr;
    return scene->getMeshById(top->getUuid());
}

void syncChain(Mesh* mesh)
{
    PCBSourceService::syncMeshHierarchy(mesh);
}

// Draws the stored point as a circle of half the pin diameter, just above half the stock height: a
// diameter of 3 gives a radius of 1.5, and a height of 1.6 gives 0.82.
Mesh* newPinMesh(const ProjectInfo& project, const PCBPointInfo& point)
{
    auto* circle = new CircleGeometry();
    try {
        circle->setPos(glm::vec2(float(point.x), float(point.y)),
                       float(pins(project).diameterMm / 2.0),
                       float(project.stStockInfo.height / 2.0 + 0.02));
    } catch (const std::out_of_range&) {
        // A non-finite stored point: an empty circle the user can still see
        // listed and move.
    }
    return new Mesh(circle, new MeshInstanceLineMaterial(kPinColour, std::string()),
                    MeshType::Vector2D);
}

void collectBelow(Mesh* root, QSet<Mesh*>& below)
{
    root->traverse([&below](Mesh* node) { below.insert(node); });
}

} // namespace

// Only the stored mode is asked. The group may still be absent from the scene, so callers check
// for it separately.
bool PCBSourceService::hasEditableRegistrationPins(const ProjectInfo& project)
{
    return pins(project).strLayoutMode == QLatin1String(kEditable);
}

// Looks only at direct children of the Top coordinate's node and returns the first with the group
// prefix. Null covers a missing scene, coordinate, node or group.
Mesh* PCBSourceService::editableRegistrationPinGroup(const ProjectInfo& project, Scene* scene)
{
    Mesh* node = topNode(project, scene);
    if (!node)
        return nullptr;
    const std::string prefix = groupPrefix().toStdString();
    for (Mesh* child : node->children)
        if (child && child->uuid.compare(0, prefix.size(), prefix) == 0)
            return child;
    return nullptr;
}

// Switches from parameter layout to editable meshes. It returns true without work when that is
// already done, and false, with nothing touched, for a read-only project, disabled pins, another
// side than Top, no positions or no Top node.
bool PCBSourceService::materializeRegistrationPins(const ProjectRecord& record, Scene* scene)
{
    ProjectInfo& project = record.info();
    if (hasEditableRegistrationPins(project))
        return true;
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    PCBRegistrationPinState& state = project.SchemeInfoPCB.registrationPins;
    if (pcb.bReadOnly || !state.enabled || state.executionSide != PCBExecutionSide::Top ||
        state.positions.isEmpty())
        return false;
    Mesh* node = topNode(project, scene);
    if (!node)
        return false;

    // The group has no geometry of its own, which is why reading the positions back skips it.
    auto* group = new Mesh(tr("PCB registration pins").toStdString(), nullptr, kGroupKind);
    group->uuid =
        (groupPrefix() + QUuid::createUuid().toString(QUuid::WithoutBraces)).toStdString();
    syncChain(node);
    node->add(group);
    group->setTransform(glm::mat4(1.0f), true);

    for (PCBPointInfo& point : state.positions) {
        // value(0) is an empty string when no uuid is stored, which leads to a new mesh. A stored
        // uuid whose mesh still exists, as after a reset to parameters, brings that mesh back.
        const QString saved = point.geometryReference.meshUuids.value(0);
        Mesh* pin = saved.isEmpty() ? nullptr : scene->getMeshById(saved.toStdString());
        glm::mat4 world(1.0f);
        if (pin) {
            // The world matrix is brought up to date and read before the pin leaves its old
            // parent, then set again once it is in the group, so changing parents does not move
            // it.
            syncChain(pin);
            world = pin->worldMatrix;
            scene->remove(pin);
        } else {
            pin = newPinMesh(project, point);
            // A mesh made in place of a lost one takes over its uuid, so operations that select
            // the pin by uuid still find it.
            if (!saved.isEmpty())
                pin->uuid = saved.toStdString();
        }
        delete pin->material;
        pin->material = new MeshInstanceLineMaterial(kPinColour, std::string());
        pin->name = "pcb_registration_pin_" + point.pointId.toStdString();
        group->add(pin);
        pin->setTransform(world, true);
        pin->pickable = true;
        pin->show(true);
        // Starts from an empty reference so that nothing of the old one survives beside the single
        // uuid.
        point.geometryReference = PCBObjectReference();
        point.geometryReference.meshUuids = QStringList{QString::fromStdString(pin->uuid)};
        point.geometryReference.referenceState = PCBReferenceState::Valid;
    }
    syncChain(group);

    // The layer lists the group, not the pins, because only the group's id carries the prefix by
    // which the layer is found again.
    registerDerivedLayer(record, Layer::RegistrationPins, {QString::fromStdString(group->uuid)});
    // A layer left hidden from earlier would keep the new pins out of sight, so it is shown.
    if (Graphics* layer = derivedLayer(project, Layer::RegistrationPins);
        layer && !layer->getShowState())
        setDerivedLayerVisible(project, Layer::RegistrationPins, true);
    // Set last, once group and pins stand, since from here on synchronizeEditableRegistrationPins
    // replaces the stored positions with what it finds in the scene.
    state.strLayoutMode = QLatin1String(kEditable);
    record.markChanged();
    return true;
}

// Rebuilds the stored positions from the pin meshes, which the user may have moved, copied or
// deleted. True means the stored state differs from before; in parameter mode nothing is read.
bool PCBSourceService::synchronizeEditableRegistrationPins(const ProjectRecord& record,
                                                           Scene* scene)
{
    ProjectInfo& project = record.info();
    if (!hasEditableRegistrationPins(project))
        return false;
    PCBRegistrationPinState& state = project.SchemeInfoPCB.registrationPins;
    // Comparing the state as JSON catches any stored difference without a test for each field.
    const QJsonObject before = state.toJson();
    const QList<PCBPointInfo> old = state.positions;

    QList<PCBPointInfo> fresh;
    if (Mesh* group = editableRegistrationPinGroup(project, scene)) {
        // Done on every run, so a layer that went missing while its group remained comes back.
        registerDerivedLayer(record, Layer::RegistrationPins,
                             {QString::fromStdString(group->uuid)});
        syncChain(group);
        group->traverse([&](Mesh* mesh) {
            if (mesh->kind != MeshType::Vector2D || !mesh->geometry ||
                mesh->geometry->position.data.empty())
                return;
            // The pin's position is the mean of its points in world coordinates, summed in double:
            // points (1, 0) and (3, 4) give (2, 2). The test for empty data above keeps the
            // division from dividing by zero.
            glm::dvec3 sum(0.0);
            for (const glm::vec3& p : mesh->geometry->position.data)
                sum += glm::dvec3(mesh->worldMatrix * glm::vec4(p, 1.0f));
            const glm::dvec3 mean = sum / double(mesh->geometry->position.data.size());
            const QString id = QString::fromStdString(mesh->uuid);
            PCBPointInfo point;
            // A pin keeps its point id as long as its mesh uuid is known.
            for (const PCBPointInfo& was : old)
                if (was.geometryReference.meshUuids.contains(id))
                    point.pointId = was.pointId;
            // A pin with an unknown uuid, such as a copy, gets an id built from that uuid. It
            // stays the same on later runs, because the uuid is then found among the old
            // positions.
            if (point.pointId.isEmpty())
                point.pointId = QStringLiteral("registration-pin-") + id;
            point.x = mean.x;
            point.y = mean.y;
            point.geometryReference.meshUuids = QStringList{id};
            point.geometryReference.referenceState = PCBReferenceState::Valid;
            fresh.append(point);
        });
    }
    // Without a group `fresh` is empty, so deleting the group also deletes the stored positions.
    state.positions = fresh;
    state.strLayoutMessage.clear();
    if (state.toJson() == before)
        return false;
    record.markChanged();
    return true;
}

// Applies the wanted visibility to the whole group, limited by the layer's own show state. A
// hidden layer wins over `visible`, and hidden pins are never pickable; a missing layer counts as
// shown.
void PCBSourceService::showEditableRegistrationPins(const ProjectInfo& project, Scene* scene,
                                                    bool visible, bool pickable)
{
    Mesh* group = editableRegistrationPinGroup(project, scene);
    if (!group || !scene)
        return;
    const Graphics* layer = derivedLayer(project, Layer::RegistrationPins);
    const bool shown = visible && (!layer || layer->getShowState());
    group->traverse([shown, pickable](Mesh* mesh) {
        mesh->show(shown);
        mesh->pickable = pickable && shown;
    });
    if (shown && pickable)
        return;
    // Pins that cannot be picked must not stay selected, or the user could still move them. Other
    // selected meshes are kept, and the selection is set again only if something dropped out.
    QSet<Mesh*> below;
    collectBelow(group, below);
    std::vector<Mesh*> kept;
    for (Mesh* mesh : scene->selectedMeshes)
        if (!below.contains(mesh))
            kept.push_back(mesh);
    if (kept.size() != scene->selectedMeshes.size())
        scene->selectMeshes(kept, true);
}

// Goes back to parameter layout but keeps the pin meshes hidden in the scene, so a later
// materializeRegistrationPins can adopt them by uuid. The stored positions are not touched here.
void PCBSourceService::resetRegistrationPinsToParameters(ProjectInfo& project, Scene* scene)
{
    if (!hasEditableRegistrationPins(project))
        return;
    if (Mesh* group = editableRegistrationPinGroup(project, scene); group && scene) {
        // Collected as uuids because operations name their meshes that way.
        QSet<QString> parked;
        group->traverse(
            [&parked](Mesh* mesh) { parked.insert(QString::fromStdString(mesh->uuid)); });
        // The selection is cleared before the group is taken out, so it holds no pin while they
        // are moved.
        scene->unselectMeshes();
        scene->remove(group);
        group->parent = nullptr;
        group->traverse([](Mesh* mesh) {
            mesh->show(false);
            mesh->pickable = false;
        });
        scene->addNoSave(group);

        // An operation that machines a parked pin would cut where the pin
        // no longer stands: its toolpath is dropped from view until it is
        // generated again.
        for (Coordinates* system : project.lstCoordinate) {
            if (!system)
                continue;
            for (Paths* path : system->getPath()) {
                if (!path)
                    continue;
                const std::vector<std::string> used = path->getSelectedMeshesUuid();
                // none_of is true for an empty list, so an operation without selected meshes is
                // left alone.
                if (std::none_of(used.begin(), used.end(), [&parked](const std::string& uuid) {
                        return parked.contains(QString::fromStdString(uuid));
                    }))
                    continue;
                path->setPathState(PathState::None);
                // Toolpath meshes are only hidden, and a uuid without a mesh is passed over.
                for (const auto& entry : path->getMapGcodeMeshesUuid())
                    for (const std::string& uuid : entry.second)
                        if (Mesh* toolpath = scene->getMeshById(uuid))
                            toolpath->show(false);
            }
        }
    }
    // Runs even without a scene or group, so the project leaves editable mode in any case.
    // Removing the layer frees its entry, not the parked meshes.
    project.SchemeInfoPCB.registrationPins.strLayoutMode = QLatin1String(kParameters);
    removeDerivedLayer(project, Layer::RegistrationPins);
}
