// A side's board outline taken from the canvas selection, and the side's
// outline mode, machining switch and tool.

#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/PcbSceneContext.h"
#include "pcb/services/outline/PCBClosedContours.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineDetection.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QMap>
#include <QObject>
#include <QUuid>

namespace {

using Mode = PCBOutlineFallbackMode;
using Service = PCBOutlineSelectionService;

// Visits the whole subtree and keeps a hit once it is found; `root` must not be null.
bool subtreeContains(Mesh* root, const Mesh* node)
{
    bool found = false;
    root->traverse([&found, node](Mesh* visited) { found = found || visited == node; });
    return found;
}

// Counts meshes, not references: one layer with two meshes counts as two, just like two layers
// with one each.
int meshCount(const QList<PCBObjectReference>& references)
{
    int count = 0;
    for (const PCBObjectReference& reference : references)
        count += reference.meshUuids.size();
    return count;
}

// The selected geometry that belongs to the source's layers on the side,
// one reference per layer: a selected mesh at or below a layer mesh, or the
// layer mesh below a selected ancestor.
QList<PCBObjectReference> selectionReferences(const ProjectInfo& project,
                                              PcbSceneContext* interaction, PCBExecutionSide side,
                                              const QString& sourceId)
{
    QList<PCBObjectReference> references;
    Scene* scene = pcbSceneOf(interaction);
    if (!interaction || !scene)
        return references;
    const std::vector<Mesh*> selected = interaction->selectedSceneMeshes();
    if (selected.empty())
        return references;
    // Keyed by graphics id, so source records that share a sourceId and a layer merge into one
    // reference, and the references come out in ascending id order.
    QMap<int, QStringList> byLayer;
    for (const PCBSourceRecord& source : project.SchemeInfoPCB.sources) {
        if (source.sourceId != sourceId)
            continue;
        for (const Graphics* layer :
             PCBSourceService::graphicsForSourceSide(project, source, side)) {
            if (!layer)
                continue;
            QStringList& ids = byLayer[layer->getId()];
            for (const std::string& uuid : layer->getMeshesUuidList()) {
                Mesh* layerMesh = scene->getMeshById(uuid);
                if (!layerMesh)
                    continue;
                for (Mesh* mesh : selected) {
                    if (!mesh)
                        continue;
                    QString id;
                    // The narrower answer is tried first. A mesh picked inside a layer mesh is
                    // referenced itself, while a selected group stands for each layer mesh under
                    // it, so a group over two layer meshes contributes two ids and fits a double
                    // line but not a single one.
                    if (subtreeContains(layerMesh, mesh))
                        id = QString::fromStdString(mesh->uuid);
                    else if (subtreeContains(mesh, layerMesh))
                        id = QString::fromStdString(layerMesh->uuid);
                    if (!id.isEmpty() && !ids.contains(id))
                        ids.append(id);
                }
            }
        }
    }
    // Layers without a selected mesh have an empty entry from the lookup above and give no
    // reference.
    for (auto it = byLayer.cbegin(); it != byLayer.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        PCBObjectReference reference;
        reference.graphicsId = it.key();
        reference.meshUuids = it.value();
        reference.referenceState = PCBReferenceState::Valid;
        references.append(reference);
    }
    return references;
}

// Writes the accepted choice into the state without checking that it forms a contour; the caller
// resolves it afterwards and restores its own backup when that fails. The tool and the fallbackId
// are left alone. False means there were no references and nothing was changed.
bool applyManualSelection(PCBOutlineFallbackState& state, PCBExecutionSide side,
                          const QList<PCBObjectReference>& references, const QString& name,
                          Mode mode)
{
    if (references.isEmpty())
        return false;
    state.side = side;
    state.executionSide = side;
    state.strIndependentLayerState = name;
    state.copperBox = false;
    state.enabled = true;
    state.machiningEnabled = true;
    state.contourMode = mode;
    state.objectReferences = references;
    // An existing task id is kept, so choosing another contour does not give the side a new task.
    if (state.taskId.isEmpty())
        state.taskId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return true;
}

// Picks by the area of the bounds among the candidates of these meshes. The result can be an
// invalid contour, for instance when there are no candidates, so the caller has to test `valid`.
PCBClosedContour largestReferenceContour(Scene* scene, const QStringList& meshIds)
{
    PCBObjectReference reference;
    reference.meshUuids = meshIds;
    const QList<PCBClosedContour> contours = pcbClosedContourCandidates(scene, reference);
    if (contours.isEmpty())
        return PCBClosedContour();
    PCBClosedContour taken = contours.first();
    for (int k = 1; k < contours.size(); ++k)
        if (!taken.valid || contours[k].boundsArea() > taken.boundsArea())
            taken = contours[k];
    return taken;
}

// The reference whose largest contour encloses the most, reduced to the
// mesh that holds that contour; an empty reference when none qualifies.
PCBObjectReference resolveSelectedContour(Scene* scene, const QList<PCBObjectReference>& references)
{
    if (!scene)
        return PCBObjectReference();
    // Points into `references`, which outlives the loop, and is copied before returning.
    const PCBObjectReference* best = nullptr;
    PCBClosedContour bestContour;
    double bestArea = 0.0;
    for (const PCBObjectReference& reference : references) {
        if (!reference.hasReference())
            continue;
        const PCBClosedContour contour = largestReferenceContour(scene, reference.meshUuids);
        // The comparison is strict, so of two equal areas the earlier reference stays.
        if (contour.valid && contour.area > 0.0 && contour.area > bestArea) {
            best = &reference;
            bestContour = contour;
            bestArea = contour.area;
        }
    }
    if (!best)
        return PCBObjectReference();
    PCBObjectReference result = *best;
    // A contour that names no meshes of its own leaves the reference with all of its meshes.
    if (!bestContour.meshUuids.isEmpty())
        result.meshUuids = bestContour.meshUuids;
    return result;
}

// Always returns false, so a caller can report the reason and leave in one statement; a null
// `error` just loses the text.
bool refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// Counts with the same helpers as useCurrentSelection, so this is the number that method compares
// with one or two. A side that cannot be edited or has no source layer gives 0.
int PCBOutlineSelectionService::currentSelectionCount(const ProjectInfo& project,
                                                      PcbSceneContext* interaction,
                                                      PCBExecutionSide side)
{
    if (!interaction || !isEditableSide(project.SchemeInfoPCB, side))
        return 0;
    const QString sourceId = selectedSourceId(project, side);
    if (sourceId.isEmpty())
        return 0;
    return meshCount(selectionReferences(project, interaction, side, sourceId));
}

// Makes the canvas selection the side's outline. The new choice is written to the state first,
// because the centreline service resolves from the state, and the backup is put back when
// resolving fails. Locking the other side and updating the tables wait until the choice has been
// accepted.
bool PCBOutlineSelectionService::useCurrentSelection(ProjectInfo& project,
                                                     PcbSceneContext* interaction,
                                                     PCBExecutionSide side, QString* error)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    // Comes first because the test below dereferences the state for this side.
    ensureFallbackState(pcb, side);
    const bool mapped = hasMappedOutline(pcb);
    // When the board has a mapped Outline, a manual choice is accepted for a double line only; a
    // single line is refused.
    if (!isEditableSide(pcb, side) ||
        (fallbackState(pcb, side)->contourMode != Mode::DoubleLine && mapped))
        return refuse(error,
                      QObject::tr("Manual board-outline selection is not used on this page."));
    const QString sourceId = selectedSourceId(project, side);
    if (sourceId.isEmpty())
        return refuse(error, QObject::tr("Select a board-outline source layer first."));
    PCBOutlineFallbackState& state = *fallbackState(pcb, side);
    const bool doubleLine = state.contourMode == Mode::DoubleLine;
    const QList<PCBObjectReference> references =
        selectionReferences(project, interaction, side, sourceId);
    // The total over all layers has to fit the mode, so the two lines of a double outline may come
    // from one layer or from two.
    if (references.isEmpty() || meshCount(references) != (doubleLine ? 2 : 1))
        return refuse(
            error, doubleLine
                       ? QObject::tr("Select exactly two closed PCB contours in the canvas first.")
                       : QObject::tr("Select exactly one closed PCB contour in the canvas first."));

    // A full copy, taken before applyManualSelection overwrites the fields.
    const PCBOutlineFallbackState before = state;
    Scene* scene = pcbSceneOf(interaction);
    if (doubleLine) {
        applyManualSelection(state, side, references, QStringLiteral("Manual"), Mode::DoubleLine);
        // The representation held under this fallbackId belongs to the previous choice and is
        // cleared before the new one is resolved.
        PCBOutlineCenterlineService::clear(scene, state.fallbackId);
        const PCBOutlineRepresentation centreline =
            PCBOutlineCenterlineService::resolve(scene, project, state, side);
        if (!centreline.resolved) {
            *fallbackState(pcb, side) = before;
            return refuse(error, centreline.message);
        }
    } else {
        const PCBObjectReference contour = resolveSelectedContour(scene, references);
        // No mesh together with a negative graphicsId is read as no contour having qualified; the
        // next test catches a contour that was found but cannot be referenced.
        if (contour.meshUuids.isEmpty() && contour.graphicsId < 0)
            return refuse(
                error,
                QObject::tr("The current selection does not contain a usable closed contour."));
        if (!contour.hasReference())
            return refuse(error, QObject::tr("The selected contour cannot be referenced."));
        applyManualSelection(state, side, {contour}, QStringLiteral("Manual"), Mode::SingleLine);
        PCBOutlineCenterlineService::clear(scene, state.fallbackId);
        const PCBOutlineRepresentation single =
            PCBOutlineCenterlineService::resolveRepresentation(scene, project, state, side);
        if (!single.resolved) {
            PCBOutlineFallbackState& restored = *fallbackState(pcb, side);
            restored = before;
            // The clear above also dropped the representation of the earlier outline, so restoring
            // the fields is not enough: an outline that was enabled has to be resolved again.
            if (restored.enabled)
                PCBOutlineCenterlineService::resolveRepresentation(scene, project, restored, side);
            return refuse(error, single.message);
        }
    }
    // The two sides do not both machine the outline: accepting it on Top switches Bottom off. This
    // comes after the last refusal, so a failed attempt leaves Bottom untouched.
    if (side == PCBExecutionSide::Top)
        disableBottomMachining(pcb);
    PCBOutlineFallbackState& accepted = *fallbackState(pcb, side);
    const QString key = selectionKey(&accepted, side);
    // Records which source layer the choice came from and drops the automatic suggestion that the
    // manual choice replaces.
    PCBOutlineSelectionTables::rememberedSourceIds().insert(key, sourceId);
    PCBOutlineSelectionTables::autoDetectedMeshIds().remove(key);
    // applyManualSelection switched machining on. Beside a mapped Outline the double line stays
    // enabled as a selection, but its own machining is switched off again.
    if (doubleLine && mapped)
        accepted.machiningEnabled = false;
    if (error)
        error->clear();
    return true;
}

// Makes the copper box the outline, which needs no canvas selection. It follows the same sequence
// as useCurrentSelection: back up, write the state, clear, resolve, then restore or accept.
bool PCBOutlineSelectionService::useCopperBox(Scene* scene, ProjectInfo& project,
                                              PCBExecutionSide side, QString* error)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (!isEditableSide(pcb, side) || hasMappedOutline(pcb))
        return refuse(error, QObject::tr("The board's Outline file is its outline on this page."));
    // Requested only after the side has been accepted, so a refused call does not touch the state.
    PCBOutlineFallbackState& state = ensureFallbackState(pcb, side);
    const PCBOutlineFallbackState before = state;
    state.side = side;
    state.executionSide = side;
    state.strIndependentLayerState = QStringLiteral("Manual");
    state.copperBox = true;
    state.enabled = true;
    state.machiningEnabled = true;
    state.contourMode = Mode::SingleLine;
    // The box comes from the copperBox flag and not from chosen meshes, so references from an
    // earlier selection must not remain beside it.
    state.objectReferences.clear();
    if (state.taskId.isEmpty())
        state.taskId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    PCBOutlineCenterlineService::clear(scene, state.fallbackId);
    const PCBOutlineRepresentation box =
        PCBOutlineCenterlineService::resolveRepresentation(scene, project, state, side);
    if (!box.resolved) {
        *fallbackState(pcb, side) = before;
        return refuse(error, box.message);
    }
    if (side == PCBExecutionSide::Top)
        disableBottomMachining(pcb);
    PCBOutlineSelectionTables::autoDetectedMeshIds().remove(selectionKey(&state, side));
    if (error)
        error->clear();
    return true;
}

// Returns true when the mode changed, even if the side ends up without a usable outline. Asking
// for the current mode, for a mode other than single or double line, or for a side that cannot be
// edited changes nothing and returns false.
bool PCBOutlineSelectionService::setMode(Scene* scene, ProjectInfo& project, PCBExecutionSide side,
                                         Mode mode)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if ((mode != Mode::SingleLine && mode != Mode::DoubleLine) || !isEditableSide(pcb, side))
        return false;
    PCBOutlineFallbackState& state = ensureFallbackState(pcb, side);
    if (state.contourMode == mode)
        return false;
    const QString key = selectionKey(&state, side);
    PCBOutlineSelectionTables::autoDetectedMeshIds().remove(key);
    // What is held for the old mode does not fit the new one: a centreline between two lines is no
    // single contour.
    PCBOutlineCenterlineService::clear(scene, state.fallbackId);
    state.contourMode = mode;
    state.copperBox = false;
    state.side = side;
    state.executionSide = side;

    const bool mapped = hasMappedOutline(pcb);
    bool matches = false;
    if (state.objectReferences.isEmpty()) {
        state.enabled = false;
        state.machiningEnabled = false;
        state.strIndependentLayerState = QStringLiteral("UserCleared");
    } else {
        int count = 0;
        for (const PCBObjectReference& reference : state.objectReferences)
            count += reference.meshUuids.size();
        // The references are kept even when their number does not fit. Going from single to double
        // with one mesh gives 1 against 2 and disables the outline; going back gives 1 against 1
        // and, without a mapped Outline, enables it again.
        matches = count == (mode == Mode::DoubleLine ? 2 : 1);
        state.enabled = matches && !mapped;
        state.machiningEnabled = matches && !mapped;
        state.strIndependentLayerState =
            matches ? QStringLiteral("Manual") : QStringLiteral("UserCleared");
    }
    // Two chosen lines stay enabled beside a mapped Outline, but machining remains off, the same
    // result as in useCurrentSelection.
    if (mode == Mode::DoubleLine && mapped && matches) {
        state.enabled = true;
        state.strIndependentLayerState = QStringLiteral("Manual");
    }
    // Detection runs when the kept references do not fit, except for a single line with a mapped
    // Outline. A find is used only if it has the requested mode, and it goes into the table of
    // suggestions without enabling the state here.
    if (!matches && (mode == Mode::DoubleLine || !mapped)) {
        const QString sourceId = selectedSourceId(project, side);
        if (!sourceId.isEmpty()) {
            const OutlineDetection found = autoDetectOutline(scene, project, side, sourceId);
            if (found.found && found.mode == mode)
                PCBOutlineSelectionTables::autoDetectedMeshIds().insert(key, found.detectedMeshIds);
        }
    }
    return true;
}

// Returns true only when the switch actually moved. The side must be the one the outline comes
// from and must have an enabled outline.
bool PCBOutlineSelectionService::setMachiningEnabled(ProjectInfo& project, PCBExecutionSide side,
                                                     bool enabled)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    PCBOutlineFallbackState* state = fallbackState(pcb, side);
    if (!state || side != sourceSide(pcb) || !state->enabled || state->machiningEnabled == enabled)
        return false;
    // Switching off needs no look at the other side; only switching on is refused while Top holds
    // the lock.
    if (!enabled) {
        state->machiningEnabled = false;
        return true;
    }
    if (isLockedByTop(pcb, side))
        return false;
    state->machiningEnabled = true;
    // Keeps the rule that Top and Bottom do not both machine the outline.
    if (side == PCBExecutionSide::Top)
        disableBottomMachining(pcb);
    return true;
}

// Unlike switching machining off, a change of tool is refused on a side locked by Top. The id is
// stored as given, without a check that such a tool exists, and setting the same id again returns
// false.
bool PCBOutlineSelectionService::setTool(ProjectInfo& project, PCBExecutionSide side,
                                         const QString& toolId)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    PCBOutlineFallbackState* state = fallbackState(pcb, side);
    if (!state || side != sourceSide(pcb) || !state->enabled || isLockedByTop(pcb, side) ||
        state->toolId == toolId)
        return false;
    state->toolId = toolId;
    return true;
}
