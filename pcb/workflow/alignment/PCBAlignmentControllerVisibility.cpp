// The alignment controller's view of the layers: which PCB layers each
// page shows, dims and lets the user pick, the selection of one side's
// objects for the move modes, and the Bottom layer roots that follow a
// rigid move of all their selected objects.
#include "pcb/workflow/alignment/PCBAlignmentController.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/alignment/PCBAlignmentControllerPrivate.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/alignment/PCBLayerSelectionPlacement.h"
#include "pcb/workflow/alignment/PCBTopmostGraphicsMeshes.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"

#include <QSet>
#include <QStackedWidget>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <map>
#include <unordered_set>

namespace {

constexpr int kPcbLayerType = 2;

// Every PCB layer of the project, coordinate systems in key order.
QList<Graphics*> pcbLayerGraphics(const ProjectInfo& project)
{
    // Null systems and null layers are dropped here, which is why the callers use the entries
    // without a check. Nothing removes duplicates, so a layer listed by two systems would appear
    // twice.
    QList<Graphics*> layers;
    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Graphics* layer : system->getGraphics())
            if (layer && int(layer->getType()) == kPcbLayerType)
                layers.append(layer);
    }
    return layers;
}

bool counts(const PCBSourceRecord& record)
{
    // Only the Empty status rules a record out. Any other status still counts for visibility,
    // picking and selection.
    return record.status != PCBParseStatus::Empty;
}

bool isInvertiblePlacement(const glm::mat4& m)
{
    // Non-finite entries are rejected first, then a determinant too close to zero. The limit is
    // absolute: a uniform scale of 0.01 gives about 1e-6 and passes, while 0.002 gives about 8e-9
    // and is refused.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return std::abs(glm::determinant(m)) > 1e-8f;
}

bool placementsMatch(const glm::mat4& a, const glm::mat4& b)
{
    // The tolerance is absolute and the same for rotation and translation entries. Offsets of 10
    // and 10.00005 match, 10 and 10.001 do not.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f)
                return false;
    return true;
}

bool isAncestor(const Mesh* root, const Mesh* node)
{
    // The walk starts at the parent, so a node is not its own ancestor, and a null node gives
    // false.
    for (const Mesh* up = node ? node->parent : nullptr; up; up = up->parent)
        if (up == root)
            return true;
    return false;
}

// Marks the subtrees of a layer's meshes dimmed or plain, each node once.
void highlightLayer(Graphics* layer, Scene* scene, bool dim)
{
    // A layer can list both a mesh and one of its descendants. The descendant is then reached
    // twice, and the set of uuids lets only the first visit act.
    std::unordered_set<std::string> handled;
    for (const std::string& uuid : layer->getMeshesUuidList()) {
        Mesh* mesh = scene ? scene->getMeshById(uuid) : nullptr;
        if (!mesh)
            continue;
        mesh->traverse([&](Mesh* node) {
            if (handled.insert(node->uuid).second)
                node->highlight(dim ? -1 : 10, false);
        });
    }
}

} // namespace

// The meshes of the layers none of whose ancestors belongs to them, in
// first-seen order.
QList<Mesh*> collectTopmostGraphicsMeshes(const QList<Graphics*>& layers, Scene* scene)
{
    QList<Mesh*> ordered;
    if (!scene)
        return ordered;
    QSet<Mesh*> seen;
    for (Graphics* layer : layers) {
        if (!layer)
            continue;
        for (const std::string& uuid : layer->getMeshesUuidList()) {
            Mesh* mesh = scene->getMeshById(uuid);
            if (mesh && !seen.contains(mesh)) {
                seen.insert(mesh);
                ordered.append(mesh);
            }
        }
    }
    // The ancestor test needs the complete set, hence a second pass. If a child is listed before
    // its parent, the first pass keeps both and this one drops the child. The walk goes up to the
    // scene root, so a mesh is also covered by a listed ancestor further up than its direct
    // parent.
    QList<Mesh*> topmost;
    for (Mesh* mesh : ordered) {
        bool covered = false;
        for (Mesh* up = mesh->parent; up && !covered; up = up->parent)
            covered = seen.contains(up);
        if (!covered)
            topmost.append(mesh);
    }
    return topmost;
}

// Collects the layers this side shows and dims from the source records, then writes the result to
// all PCB layers of the project. A layer that no record claims is therefore hidden, not left as
// the previous page had it.
void PCBAlignmentController::applyVisibility(PCBExecutionSide side)
{
    if (!interaction)
        return;
    bool showTop = true;
    if (PCBAlignmentWidget* current = currentAlignmentWidget())
        showTop = current->isTopReferenceVisible();
    const ProjectInfo& project = this->project();
    const SchemeInfoPCB& part = project.SchemeInfoPCB;
    QSet<Graphics*> shown;
    QSet<Graphics*> dimmed;
    // The pins are looked up by kind, not through a source record, so the loop below would not add
    // them. They appear on the Top page of a double-sided board only.
    if (side == PCBExecutionSide::Top && part.boardMode == PCBBoardMode::DoubleSided) {
        if (Graphics* pins = PCBSourceService::derivedLayer(
                project, PCBSourceService::DerivedLayer::RegistrationPins))
            shown.insert(pins);
    }
    const bool bottom = side == PCBExecutionSide::Bottom;
    for (const PCBSourceRecord& record : part.sources) {
        if (record.layerType == PCBLayerType::Ignore || !counts(record))
            continue;
        const PCBExecutionSide e = record.executionSide;
        // A shared outline is the board itself on both sides; a Shared drill
        // file lies on the side it is drilled from, like any other layer.
        const bool shared = record.sourceSide == PCBSourceSide::SharedMechanical &&
                            record.layerType == PCBLayerType::Outline;
        if (shared) {
            if (side != PCBExecutionSide::Top && !bottom)
                continue;
        } else if (!(e == side || (bottom && e == PCBExecutionSide::Top))) {
            continue;
        }
        bool dim = false;
        // On the Bottom page, Top layers are only a reference: gray, and left out when the user
        // switches them off. The shared outline is exempt from both. With the switch off, a Top
        // copper record is skipped while the shared outline stays visible and plain.
        if (bottom && e == PCBExecutionSide::Top) {
            dim = !shared;
            if (!shared && !showTop)
                continue;
        }
        QList<Graphics*> list = PCBSourceService::graphicsForSourceSide(project, record, side);
        QList<Graphics*> extra;
        // During a center alignment session the Top copy of the shared outline joins the Bottom
        // one. Its dim flag is false, so membership in this extra list is what grays it.
        if (bottom && hasCenterAlignmentSession() && shared) {
            extra = PCBSourceService::graphicsForSourceSide(project, record, PCBExecutionSide::Top);
            list.append(extra);
        }
        for (Graphics* layer : list) {
            if (!layer)
                continue;
            shown.insert(layer);
            if (dim || extra.contains(layer))
                dimmed.insert(layer);
        }
    }
    Scene* scene = boardScene();
    for (Graphics* layer : pcbLayerGraphics(project)) {
        highlightLayer(layer, scene, dimmed.contains(layer));
        // The layer's own show state still has the last word: a layer switched off there stays
        // hidden even when the page would show it.
        const bool visible = layer->getShowState() && shown.contains(layer);
        for (const std::string& uuid : layer->getMeshesUuidList())
            interaction->showOrhideToolPath(uuid, visible, visible ? 2 : 1);
    }
}

// Undoes the page's filter and dimming. This works without saved values because applyVisibility
// reads each layer's show state but does not change it.
void PCBAlignmentController::restoreGraphicsVisibility()
{
    if (!interaction)
        return;
    Scene* scene = boardScene();
    for (Graphics* layer : pcbLayerGraphics(project())) {
        highlightLayer(layer, scene, false);
        const bool shown = layer->getShowState();
        for (const std::string& uuid : layer->getMeshesUuidList())
            interaction->showOrhideToolPath(uuid, shown, shown ? 2 : 1);
    }
}

void PCBAlignmentController::applyPickability(PCBExecutionSide side)
{
    // Restoring first empties the saved map, so the values recorded below are those from before
    // any locking. It also means that a call for another side simply unlocks everything.
    restorePickability();
    Scene* scene = boardScene();
    if (side != PCBExecutionSide::Bottom || !scene)
        return;
    const ProjectInfo& project = this->project();
    for (const PCBSourceRecord& record : project.SchemeInfoPCB.sources) {
        // What the Bottom alignment moves stays pickable; a shared
        // outline's copy follows the Top one and is not picked here.
        const bool movedHere = record.layerType == PCBLayerType::Outline
                                   ? record.sourceSide == PCBSourceSide::Bottom
                                   : PCBSourceService::machinedOnSide(record, side);
        if (movedHere || record.layerType == PCBLayerType::Ignore || !counts(record))
            continue;
        for (Graphics* layer : PCBSourceService::graphicsForSourceSide(project, record, side)) {
            if (!layer)
                continue;
            for (const std::string& uuid : layer->getMeshesUuidList()) {
                Mesh* mesh = scene->getMeshById(uuid);
                const QString key = QString::fromStdString(uuid);
                // A mesh reached through two layers must be saved once. A second save would record
                // the false written by the first, and restorePickability would then leave the mesh
                // locked.
                if (!mesh || savedPickability.contains(key))
                    continue;
                savedPickability.insert(key, mesh->pickable);
                mesh->pickable = false;
            }
        }
    }
}

void PCBAlignmentController::restorePickability()
{
    // Meshes are found again by uuid because they may have left the scene since they were saved;
    // those are skipped. The map is cleared even without a scene.
    if (Scene* scene = boardScene()) {
        for (auto it = savedPickability.cbegin(); it != savedPickability.cend(); ++it)
            if (Mesh* mesh = scene->getMeshById(it.key().toStdString()))
                mesh->pickable = it.value();
    }
    savedPickability.clear();
}

void PCBAlignmentController::selectGraphics(PCBExecutionSide side)
{
    if (!interaction)
        return;
    // This must come before the selection is cleared, because it compares the captured placements
    // with the meshes selected at that moment. Afterwards a finished move could no longer be
    // carried over to the layer roots.
    synchronizeBottomSelectionPlacement();
    interaction->unSelectedMeshes();
    const ProjectInfo& project = this->project();
    const bool bottom = side == PCBExecutionSide::Bottom;
    QList<Graphics*> graphics;
    for (const PCBSourceRecord& record : project.SchemeInfoPCB.sources) {
        if (!counts(record))
            continue;
        if (!PCBSourceService::machinedOnSide(record, side))
            continue;
        for (Graphics* layer : PCBSourceService::graphicsForSourceSide(project, record, side))
            if (layer && !graphics.contains(layer))
                graphics.append(layer);
    }
    auto selectLayers = [&] {
        for (Graphics* layer : graphics)
            interaction->selectMeshes(layer);
    };
    Scene* scene = boardScene();
    const QList<Mesh*> roots = collectTopmostGraphicsMeshes(graphics, scene);
    if (!bottom || roots.isEmpty()) {
        selectLayers();
        return;
    }
    std::vector<PCBLayerSelectionPlacement> captured;
    for (Mesh* root : roots) {
        // The world matrices read below have to be current, so the whole subtree is synchronized
        // first.
        root->traverse([](Mesh* node) { node->syncTransform(); });
        const glm::mat4 world = root->worldMatrix;
        bool ok = isInvertiblePlacement(world);
        PCBLayerSelectionPlacement placement;
        placement.rootMeshUuid = root->uuid;
        placement.relativeTransforms.max_load_factor(1.0f);
        if (ok) {
            const glm::mat4 inverseRoot = glm::inverse(world);
            root->traverse([&](Mesh* node) {
                if (!node->geometry || node->kind == MeshType::TabMarker)
                    return;
                const glm::mat4 relative = inverseRoot * node->worldMatrix;
                // Stores the inverse of the node's offset from its root, so that node world times
                // stored matrix gives the root's world. With the root at x = 10 and a node at 13,
                // the stored shift is -3; once the node is moved to 18, the root belongs at 15.
                // Any other geometry, including geometry on the root itself, makes the root
                // unsuitable for this scheme.
                if (node->kind == MeshType::Vector2D && node != root &&
                    isInvertiblePlacement(relative))
                    placement.relativeTransforms.emplace(node->uuid, glm::inverse(relative));
                else
                    ok = false;
            });
        }
        // One unsuitable root abandons the scheme for all of them. The roots themselves are
        // selected instead, so a move acts on them directly and there is nothing to synchronize
        // later.
        if (!ok || placement.relativeTransforms.empty()) {
            privateState->placements.clear();
            std::vector<Mesh*> rootList(roots.begin(), roots.end());
            scene->selectMeshes(rootList, false);
            return;
        }
        captured.push_back(std::move(placement));
    }
    // Stored only after all roots have passed, so the list never holds a partial capture.
    privateState->placements = std::move(captured);
    selectLayers();
}

void PCBAlignmentController::synchronizeBottomSelectionPlacement()
{
    if (privateState->placements.empty())
        return;
    const ProjectInfo& project = this->project();
    Scene* scene = boardScene();
    if (project.emSchemeType != SchemeType::PCB || project.SchemeInfoPCB.bReadOnly || !scene)
        return;
    std::map<std::string, Mesh*> selected;
    for (Mesh* mesh : scene->selectedMeshes)
        if (mesh)
            selected.emplace(mesh->uuid, mesh);
    for (const PCBLayerSelectionPlacement& placement : privateState->placements) {
        Mesh* root = scene->getMeshById(placement.rootMeshUuid);
        if (!root || placement.relativeTransforms.empty())
            continue;
        bool usable = true;
        bool first = true;
        glm::mat4 candidate(1.0f);
        // Each captured node computes where the root should now be. All of them must still be
        // selected, lie under the root and agree. If two nodes both moved by 5 the root follows;
        // if one moved by 5 and the other stayed, the move was not rigid and the root is left
        // alone.
        for (const auto& entry : placement.relativeTransforms) {
            const auto found = selected.find(entry.first);
            if (found == selected.end() || !isAncestor(root, found->second)) {
                usable = false;
                break;
            }
            const glm::mat4 q = found->second->worldMatrix * entry.second;
            if (!isInvertiblePlacement(q) || (!first && !placementsMatch(candidate, q))) {
                usable = false;
                break;
            }
            candidate = q;
            first = false;
        }
        if (!usable || placementsMatch(root->worldMatrix, candidate))
            continue;
        // The children have already moved and only the root lags behind. Their world matrices are
        // noted before the root is set and written back after it, so nothing shifts on the board.
        // A null child gets an identity entry to keep the indices in step. Afterwards the captured
        // offsets hold again, so a repeated call changes nothing.
        std::vector<glm::mat4> childWorlds;
        for (Mesh* child : root->children)
            childWorlds.push_back(child ? child->worldMatrix : glm::mat4(1.0f));
        root->setTransform(candidate, true);
        for (std::size_t i = 0; i < root->children.size(); ++i)
            if (root->children[i])
                root->children[i]->setTransform(childWorlds[i], true);
        root->traverse([](Mesh* node) { node->syncTransform(); });
    }
}
