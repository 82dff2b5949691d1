// Every mapped PCB layer into the machining coordinate of its side: Top
// (id 0) or Bottom (id 1), the Bottom side mirrored left-right once, as one
// undoable step, and taken back before layers move between the sides.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBBottomMirrorCommand.h"

#include "geometry/Aabb.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/services/PcbSceneContext.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/commands/CommandManager.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include <utility>
#include <vector>

namespace {

using pcbsource::tr;
using Side = PCBExecutionSide;

// Reduces an origin point to its place on the face, 0 to 4. The values 5 to 9 are the same places
// on the Bottom, so 7 gives 2. Anything outside 0 to 9 falls back to 0, which keeps the index into
// the corner table valid.
int cornerOf(int originPoint)
{
    return originPoint >= 0 && originPoint <= 9 ? originPoint % 5 : 0;
}

// The mirror command is given uuids in place of mesh pointers, so it does not depend on these
// objects staying at their address. The list must hold no null mesh; rootMeshesOfGraphics puts
// none in.
std::vector<std::string> uuidsOf(const QList<Mesh*>& meshes)
{
    std::vector<std::string> uuids;
    for (const Mesh* mesh : meshes)
        uuids.push_back(mesh->uuid);
    return uuids;
}

double areaXY(const glm::AABB& box)
{
    return (double(box.max.x) - double(box.min.x)) * (double(box.max.y) - double(box.min.y));
}

// The plane of the Bottom mirror: the centre of the largest shared outline
// copy, else of the layers that are not ignored. False when there is none.
bool mirrorPlane(const ProjectInfo& project, const QList<Graphics*>& bottomLayers, Scene* scene,
                 double& cx)
{
    // Only shared outlines that already have a Bottom copy can set the plane. The outline is
    // preferred because it spans the board, whereas copper or text may sit off its centre.
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    bool found = false;
    glm::AABB kept;
    for (const PCBSourceRecord& source : pcb.sources) {
        if (source.sourceSide != PCBSourceSide::SharedMechanical ||
            source.layerType != PCBLayerType::Outline ||
            !source.sharedBottomObjectReference.hasReference())
            continue;
        // A new box for each source, since layerRootsWorldBounds extends the box it is given and
        // would otherwise add up all outlines.
        glm::AABB box;
        if (!PCBSourceService::layerRootsWorldBounds(
                PCBSourceService::graphicsForReference(project, source.sharedBottomObjectReference),
                scene, box))
            continue;
        // The larger area in XY wins; with equal areas the first source is kept.
        if (!found || areaXY(box) > areaXY(kept)) {
            kept = box;
            found = true;
        }
    }
    if (found) {
        // An outline from x = 10 to x = 50 gives 30. Mirroring at that plane swaps the two edges,
        // so the board stays in its place.
        cx = 0.5 * (double(kept.min.x) + double(kept.max.x));
        return true;
    }
    QSet<Graphics*> ignored;
    for (const PCBSourceRecord& source : pcb.sources)
        if (source.layerType == PCBLayerType::Ignore)
            for (Graphics* layer :
                 PCBSourceService::graphicsForReference(project, source.objectReference))
                ignored.insert(layer);
    // Ignored layers are left out, so that a stray drawing does not shift the centre.
    QList<Graphics*> others;
    for (Graphics* layer : bottomLayers)
        if (layer && !ignored.contains(layer))
            others.append(layer);
    // The sizes agree when no ignored layer was left out, null entries aside: five entries with
    // one null and four in others. In that case the scene's current coordinate must exist, or
    // there is no plane.
    if (others.size() == bottomLayers.size() - bottomLayers.count(nullptr)) {
        // As the scene's mirror takes it for drawings: the centre of the
        // selection's world bounds.
        if (!scene->getCoordinateById(scene->currentCoordinateId))
            return false;
    }
    // With nothing but ignored layers the box stays empty and no plane is found.
    glm::AABB box;
    if (!PCBSourceService::layerRootsWorldBounds(others, scene, box))
        return false;
    cx = 0.5 * (double(box.min.x) + double(box.max.x));
    return true;
}

} // namespace

// Returns the system with id 0 for Top or 1 for Bottom, creating it if needed. An existing one is
// returned as it is, even without a scene context. Null means that it could not be created.
Coordinates* PCBSourceService::ensureMachiningCoordinate(ProjectInfo& project,
                                                         PCBExecutionSide side,
                                                         PcbSceneContext* interaction)
{
    const int id = side == Side::Bottom ? 1 : 0;
    if (Coordinates* existing = project.lstCoordinate.value(id, nullptr))
        return existing;
    if (!interaction)
        return nullptr;
    const double l = project.stStockInfo.length / 2.0;
    const double w = project.stStockInfo.width / 2.0;
    const double h = project.stStockInfo.height / 2.0;
    const int k = cornerOf(project.emOriginPoint);
    // Indexed by cornerOf: four corners with the centre in the middle, at index 2. For a stock of
    // 100 x 60 x 2 and index 1, the Top origin is (50, -30, 1) and the Bottom one (-50, -30, -1).
    const double corners[5][2] = {{-l, -w}, {l, -w}, {0.0, 0.0}, {-l, w}, {l, w}};
    const bool bottom = side == Side::Bottom;
    // The Bottom origin is the Top one turned half a turn about Y.
    const glm::vec3 origin(float(bottom ? -corners[k][0] : corners[k][0]), float(corners[k][1]),
                           float(bottom ? -h : h));
    const std::string uuid = interaction->addNamedCoordinateSystem(
        origin, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, bottom ? -1.0f : 1.0f),
        std::string());
    // The scene's node is made first, so a failure leaves no entry in the project's list without a
    // counterpart.
    if (uuid.empty())
        return nullptr;
    auto* system = new Coordinates();
    system->setId(id);
    system->setName(QLatin1String(bottom ? "BOTTOM" : "TOP"));
    // The reverse of cornerOf: place 2 is stored as 2 for Top and as 7 for Bottom.
    system->setOriginPoint(static_cast<OriginPoint>(bottom ? k + 5 : k));
    system->setActiveState(false);
    system->setGraphicsShow(true);
    system->setPathsShow(true);
    // This uuid is the link to the scene node; reconcileCoordinatePlacement finds the node through
    // it.
    system->setUuid(uuid);
    project.lstCoordinate.insert(id, system);
    return system;
}

// Collects the meshes of the layers, then keeps those without a collected ancestor. Derived
// layers, null entries and uuids unknown to the scene are passed over. The order of first
// appearance is kept.
QList<Mesh*> PCBSourceService::rootMeshesOfGraphics(const QList<Graphics*>& layers, Scene* scene)
{
    QList<Mesh*> collected;
    if (!scene)
        return collected;
    for (const Graphics* layer : layers) {
        if (!layer || derivedLayerKind(layer) != DerivedLayer::None)
            continue;
        for (const std::string& uuid : layer->getMeshesUuidList())
            if (Mesh* mesh = scene->getMeshById(uuid); mesh && !collected.contains(mesh))
                collected.append(mesh);
    }
    // The set must be complete before ancestors are checked, because a parent can be collected
    // after its child.
    const QSet<Mesh*> all(collected.begin(), collected.end());
    QList<Mesh*> roots;
    for (Mesh* mesh : collected) {
        bool contained = false;
        // Looks up to the top, not just at the direct parent. If A holds B, B holds C, and only A
        // and C were collected, A alone is a root. Mirroring both would turn C twice.
        for (Mesh* up = mesh->parent; up && !contained; up = up->parent)
            contained = all.contains(up);
        if (!contained)
            roots.append(mesh);
    }
    return roots;
}

// Extends box by the world bounds of the layers' root meshes. The box is not cleared first, so
// callers pass a new one. False means that it is still empty afterwards.
bool PCBSourceService::layerRootsWorldBounds(const QList<Graphics*>& layers, Scene* scene,
                                             glm::AABB& box)
{
    for (Mesh* mesh : rootMeshesOfGraphics(layers, scene)) {
        // The hierarchy and the mesh's own box are refreshed before the world bounds are read; in
        // another order the bounds could come from an earlier position.
        syncMeshHierarchy(mesh);
        mesh->updateBoundingBox();
        box.extend(mesh->getWorldBounds());
    }
    return !box.isEmpty();
}

// Mirrors the root meshes of the Bottom layers at the plane found by mirrorPlane. Calling it again
// takes the mirror back, as two mirrors at one plane cancel out. The mirrored flag is left to the
// caller here, and false means that nothing was mirrored.
bool PCBSourceService::mirrorBottomPlacement(const ProjectRecord& record,
                                             const QList<Graphics*>& bottomLayers,
                                             PcbSceneContext* interaction, Scene* scene,
                                             bool recordStep)
{
    if (!scene || !interaction)
        return false;
    double cx = 0.0;
    if (!mirrorPlane(record.info(), bottomLayers, scene, cx))
        return false;
    // Roots alone are mirrored, since the meshes below them follow their parent.
    const QList<Mesh*> roots = rootMeshesOfGraphics(bottomLayers, scene);
    if (roots.isEmpty())
        return false;
    // The direct way, used when layers are about to change sides. Mirror steps recorded earlier
    // are invalidated first, as they belong to a placement that is about to end.
    if (!recordStep) {
        PCBBottomMirrorCommand::invalidateRecorded();
        return PCBBottomMirrorCommand::mirrorRoots(scene, uuidsOf(roots), cx) > 0;
    }
    // One step of the history whichever way the plane was found, so that an
    // undo always clears the mirrored flag with the mirror.
    CommandManager::instance()->add(new PCBBottomMirrorCommand(record, scene, uuidsOf(roots), cx));
    return true;
}

namespace {

// An ignored source belongs to the side it came from.
bool settleIgnoredSources(SchemeInfoPCB& pcb)
{
    bool changed = false;
    for (PCBSourceRecord& source : pcb.sources) {
        if (source.layerType != PCBLayerType::Ignore)
            continue;
        // Anything other than Bottom, an unknown or shared side included, becomes Top, so an
        // ignored source always leaves with a valid execution side.
        const Side s = source.sourceSide == PCBSourceSide::Bottom ? Side::Bottom : Side::Top;
        const PCBSourceSide sourceSide =
            s == Side::Bottom ? PCBSourceSide::Bottom : PCBSourceSide::Top;
        // Writes and reports only a real difference, so a settled project is not marked as
        // changed.
        if (source.sourceSide != sourceSide || source.executionSide != s) {
            source.sourceSide = sourceSide;
            source.executionSide = s;
            changed = true;
        }
    }
    return changed;
}

// Each scene object of a mapped layer with the side it goes to, in source
// order, then layer order; the shared outline goes to Top and needs Bottom.
struct LayerSides
{
    // A vector keeps the order of the sources, which a hash would not. moveLayersToTheirSides
    // appends in this order, so it also becomes the order of the layers in each system.
    std::vector<std::pair<Graphics*, Side>> assigned;
    bool needTop = false;
    bool needBottom = false;
    QString failure; // set when the layers cannot be placed
};

// Assigns a side to each layer and notes which systems are needed, without changing the project.
// It stops at the first problem with failure set, and the partial result must then not be used.
LayerSides assignLayerSides(const ProjectInfo& project, const SchemeInfoPCB& pcb)
{
    LayerSides sides;
    QHash<Graphics*, Side> sideOf;
    for (const PCBSourceRecord& source : pcb.sources) {
        // A file without geometry has nothing to place, so its side is not checked and it asks for
        // no coordinate system.
        if (source.status == PCBParseStatus::Empty)
            continue;
        if (source.executionSide != Side::Top && source.executionSide != Side::Bottom) {
            sides.failure =
                tr("PCB layer %1 does not have a valid execution side.").arg(source.displayName);
            return sides;
        }
        const QList<Graphics*> layers =
            PCBSourceService::graphicsForReference(project, source.objectReference);
        // A Ready source with a reference must lead to layers. Sources with another status may
        // have none and pass.
        if (source.status == PCBParseStatus::Ready && source.objectReference.hasReference() &&
            layers.isEmpty()) {
            sides.failure = tr("The scene objects for PCB layer %1 could not be resolved.")
                                .arg(source.displayName);
            return sides;
        }
        const bool shared = pcbsource::isSharedOutline(pcb, source);
        const Side target = shared ? Side::Top : source.executionSide;
        for (Graphics* layer : layers) {
            if (!layer)
                continue;
            const auto known = sideOf.constFind(layer);
            // Two sources may refer to the same layer if they agree on the side; the layer is then
            // listed once. Different sides are a failure, because a layer can stand in one system
            // only.
            if (known != sideOf.constEnd()) {
                if (*known != target) {
                    sides.failure = tr("A PCB scene object is mapped to both Top and Bottom.");
                    return sides;
                }
                continue;
            }
            sideOf.insert(layer, target);
            sides.assigned.emplace_back(layer, target);
        }
        // The need is noted even when the source brought no layers. A shared outline sets both
        // flags: Top as its target, and Bottom for its second copy.
        sides.needTop = sides.needTop || target == Side::Top;
        sides.needBottom = sides.needBottom || target == Side::Bottom || shared;
    }
    return sides;
}

// The two machining coordinates and their scene nodes.
struct SideCoordinates
{
    // Top stays null when no layer needs it. Bottom may be set without being needed, because an
    // existing system is still taken in to undo its mirror.
    Coordinates* top = nullptr;
    Coordinates* bottom = nullptr;
    Mesh* topNode = nullptr;
    Mesh* bottomNode = nullptr;

    // Valid for a side that was flagged as needed, which holds for every layer in the assigned
    // list.
    Coordinates* of(Side side) const { return side == Side::Bottom ? bottom : top; }
    Mesh* nodeOf(Side side) const { return side == Side::Bottom ? bottomNode : topNode; }
};

// Whether any layer is held by another system than its side's, by more
// than one, or has a mesh under another node.
bool anyMisplaced(const std::vector<std::pair<Graphics*, Side>>& assigned,
                  const ProjectInfo& project, const SideCoordinates& sides, Scene* scene)
{
    bool misplaced = false;
    for (const auto& [layer, side] : assigned) {
        int total = 0;
        for (const Coordinates* system : project.lstCoordinate)
            if (system)
                total += system->getGraphics().count(layer);
        // A well-placed layer is listed once in total, and that once in its target. The total
        // alone would miss a layer that sits in the wrong system.
        const int inTarget = sides.of(side)->getGraphics().count(layer);
        misplaced = misplaced || total != 1 || inTarget != 1;
        // A layer can be listed correctly while its meshes hang under another node, so the scene
        // is checked as well. Meshes that the scene does not know are passed over.
        for (const std::string& uuid : layer->getMeshesUuidList())
            if (Mesh* mesh = scene->getMeshById(uuid))
                misplaced = misplaced || scene->getCoordinateBelongTo(mesh) != sides.nodeOf(side);
    }
    return misplaced;
}

// Moves every layer, and its meshes, into its side's system and node
// alone; true when anything moved.
bool moveLayersToTheirSides(const std::vector<std::pair<Graphics*, Side>>& assigned,
                            ProjectInfo& project, const SideCoordinates& sides, Scene* scene)
{
    // Takes each layer out of all systems and appends it to its target, so even a correctly placed
    // one is listed anew. This alone does not count as a change.
    bool changed = false;
    for (const auto& [layer, side] : assigned) {
        Coordinates* target = sides.of(side);
        Mesh* node = sides.nodeOf(side);
        bool heldBefore = false;
        for (Coordinates* system : project.lstCoordinate) {
            if (!system)
                continue;
            QList<Graphics*> list = system->getGraphics();
            const int removed = list.removeAll(layer);
            if (!removed)
                continue;
            system->setGraphics(list);
            if (system == target)
                heldBefore = true;
            // Leaving a foreign system is a change, and so is removing a repeated entry: a layer
            // listed twice in its own target is reported although it stays there.
            changed = changed || system != target || removed > 1;
        }
        target->setGraphics(target->getGraphics() << layer);
        // Covers a layer that was in no system, or only in others.
        changed = changed || !heldBefore;
        for (const std::string& uuid : layer->getMeshesUuidList()) {
            Mesh* mesh = scene->getMeshById(uuid);
            if (!mesh || scene->getCoordinateBelongTo(mesh) == node)
                continue;
            // The mesh leaves its old parent before it joins the node, so that it is never a child
            // of both.
            if (mesh->parent)
                mesh->parent->remove(mesh);
            node->add(mesh);
            changed = true;
        }
    }
    return changed;
}

} // namespace

// Brings the project in line with the sides of its sources: settle ignored sources, assign sides,
// create missing systems, undo the mirror if layers must move, move them, then mirror the Bottom
// again. A second call on a settled project changes nothing of this. On failure error, if given,
// holds the text.
bool PCBSourceService::reconcileCoordinatePlacement(const ProjectRecord& record,
                                                    PcbSceneContext* interaction, QString* error)
{
    if (error)
        error->clear();
    ProjectInfo& project = record.info();
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    bool changed = false;
    // Captures by reference, so it sees the value of changed at the moment of the failure.
    const auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        // What changed before the failure stays; a later save must see it.
        if (changed)
            record.markChanged();
        return false;
    };
    if (!interaction)
        return fail(
            tr("The PCB scene is not available, so the mapped layers could not be placed."));
    // A read-only project is left as it is, and this counts as success.
    if (pcb.bReadOnly)
        return true;

    // Must come before assignLayerSides, which rejects a source without a valid execution side.
    changed = settleIgnoredSources(pcb);
    // The old mode is kept for comparison, as the refresh is not asked here whether it changed
    // anything.
    const PCBBoardMode modeBefore = pcb.boardMode;
    refreshBoardMode(pcb);
    changed = changed || pcb.boardMode != modeBefore;
    LayerSides layers = assignLayerSides(project, pcb);
    if (!layers.failure.isEmpty())
        return fail(layers.failure);

    // Noted before the systems are ensured; afterwards a new one could not be told from an old
    // one.
    const bool hadTop = project.lstCoordinate.value(0, nullptr) != nullptr;
    const bool hadBottom = project.lstCoordinate.value(1, nullptr) != nullptr;
    SideCoordinates sides;
    sides.top =
        layers.needTop ? ensureMachiningCoordinate(project, Side::Top, interaction) : nullptr;
    // An existing Bottom system is taken even when no source needs it any more. Its layers may
    // still be mirrored, and the step below needs the system to take that back.
    sides.bottom = layers.needBottom ? ensureMachiningCoordinate(project, Side::Bottom, interaction)
                                     : project.lstCoordinate.value(1, nullptr);
    changed = changed || (!hadTop && sides.top) || (!hadBottom && sides.bottom);
    if ((layers.needTop && !sides.top) || (layers.needBottom && !sides.bottom))
        return fail(tr("The Top or Bottom machining coordinate could not be created."));

    Scene* scene = pcbSceneOf(interaction);
    if (scene && sides.top)
        sides.topNode = scene->getCoordinateById(sides.top->getUuid());
    if (scene && sides.bottom)
        sides.bottomNode = scene->getCoordinateById(sides.bottom->getUuid());
    if (!scene || (layers.needTop && !sides.topNode) || (layers.needBottom && !sides.bottomNode))
        return fail(tr("The Top or Bottom machining coordinate is missing from the scene."));

    // Tells whether at least one mesh of the layer is in the scene. Layers without any are dropped
    // from the list and keep their present system.
    const auto inScene = [scene](const Graphics* layer) {
        for (const std::string& uuid : layer->getMeshesUuidList())
            if (scene->getMeshById(uuid))
                return true;
        return false;
    };
    std::vector<std::pair<Graphics*, Side>>& assigned = layers.assigned;
    assigned.erase(std::remove_if(assigned.begin(), assigned.end(),
                                  [&](const auto& entry) { return !inScene(entry.first); }),
                   assigned.end());
    if (!assigned.empty()) {
        // The mirror is taken back before layers move between the sides.
        if (anyMisplaced(assigned, project, sides, scene) && pcb.bottomFace.manualMirrorApplied &&
            sides.bottom) {
            // A second mirror at the same plane undoes the first. Mirroring at the centre leaves
            // the centre where it was, so the same layers yield the same plane again. It is done
            // directly, without a step in the history.
            mirrorBottomPlacement(record, sides.bottom->getGraphics(), interaction, scene, false);
            // Clearing the flag also lets the branch below mirror the new set of Bottom layers.
            pcb.bottomFace.manualMirrorApplied = false;
            changed = true;
        }
        // The call stands before the "||" so that the layers are moved even if something has
        // changed already.
        changed = moveLayersToTheirSides(assigned, project, sides, scene) || changed;
    }

    // With nothing left on the Bottom, a flag that stayed set would keep later Bottom layers from
    // being mirrored.
    if (!layers.needBottom) {
        changed = changed || pcb.bottomFace.manualMirrorApplied;
        pcb.bottomFace.manualMirrorApplied = false;
    } else if (!pcb.bottomFace.manualMirrorApplied) {
        // The Bottom copy of the outline has to be up to date before the mirror, because
        // mirrorPlane takes its centre from that copy.
        if (!synchronizeSharedOutlineRepresentations(record, interaction, error))
            return fail(error ? *error : QString());
        // Finding nothing to mirror is no failure. The flag then stays false, and the next call
        // tries again.
        if (mirrorBottomPlacement(record, sides.bottom->getGraphics(), interaction, scene)) {
            pcb.bottomFace.manualMirrorApplied = true;
            changed = true;
        }
    }
    if (changed)
        record.markChanged();
    // Runs once more on the final placement, also when the mirror was already in place and the
    // branch above was skipped. Its result is the result of the whole call.
    return synchronizeSharedOutlineRepresentations(record, interaction, error);
}
