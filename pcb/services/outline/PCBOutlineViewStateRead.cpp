// The outline card's view of one side: readiness, the lock, and the
// sentence that explains it.

#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineCopperBox.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"

#include <QObject>

// Fills the view in stages: plain flags first, then the stored fallback state, then one branch
// that picks the message and may overrule `ready` and `machiningEnabled`. The branches are in
// priority order, so an unused or locked side gets that message whatever its selection looks like.
// Both early returns leave `ready` false and the selection fields at their defaults.
PCBOutlineViewState PCBOutlineSelectionService::viewState(Scene* scene, const ProjectInfo& project,
                                                          PCBExecutionSide side)
{
    using Mode = PCBOutlineFallbackMode;
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    PCBOutlineViewState view;
    view.configurable = isConfigurableSide(pcb.boardMode, side);
    view.mappedOutlineAvailable = hasMappedOutline(pcb);
    view.usesThisOutline = sourceSide(pcb) == side;
    view.lockedByTop = isLockedByTop(pcb, side);
    // A side that cannot be configured returns without a message; the three flags set above are
    // still valid.
    if (!view.configurable)
        return view;
    const PCBOutlineFallbackState* state = fallbackState(pcb, side);
    if (!state) {
        view.message = QObject::tr("No usable closed board contour was found.");
        return view;
    }
    const QString& name = state->strIndependentLayerState;
    view.inferred = name == QLatin1String("Inferred");
    view.userCleared = name == QLatin1String("UserCleared");
    // Disabled is shown as DoubleLine, so from here on it is also held to the two-contour rule.
    view.mode = state->contourMode == Mode::Disabled ? Mode::DoubleLine : state->contourMode;
    // Counts meshes, not references: one reference holding two mesh ids gives 2.
    for (const PCBObjectReference& reference : state->objectReferences)
        view.selectedCount += reference.meshUuids.size();
    // Tests the stored mode, so a copper box flag left on a side in another mode has no effect.
    view.copperBox = state->copperBox && state->contourMode == Mode::SingleLine;
    // A copper box needs no selected mesh. Otherwise the count must match exactly: with three
    // meshes selected neither mode is ready.
    view.ready = state->enabled &&
                 (view.copperBox || view.selectedCount == (view.mode == Mode::DoubleLine ? 2 : 1));
    view.machiningEnabled = state->machiningEnabled;
    view.selectedSourceId = selectedSourceId(project, side);
    // Decided before the branches below change `ready`, so a side that the mapped layer makes
    // ready can still carry candidates.
    if (!view.ready)
        view.candidateMeshIds =
            PCBOutlineSelectionTables::autoDetectedMeshIds().value(selectionKey(state, side));

    // `ready` is left as computed: a saved outline on an unused side stays ready, and a reader has
    // to look at `usesThisOutline` as well.
    if (!view.usesThisOutline) {
        view.machiningEnabled = false;
        view.message =
            view.ready
                ? QObject::tr("This outline is saved. Enable Use this outline to make it active.")
                : QObject::tr(
                      "Enable Use this outline before selecting a board contour on this side.");
    } else if (view.lockedByTop) {
        view.machiningEnabled = false;
        view.message = QObject::tr("Outline machining is enabled on the Top strategy page. "
                                   "Disable it there to configure machining on the Bottom side.");
    } else if (view.mappedOutlineAvailable && view.mode == Mode::SingleLine) {
        // The mapped layer replaces the selection, so the side is ready even with a selected count
        // of 0.
        view.ready = true;
        view.machiningEnabled = false;
        view.message = QObject::tr(
            "The mapped Outline layer is used directly as a single-line board contour.");
    } else if (view.mode == Mode::DoubleLine && view.ready) {
        // Resolving builds the preview on first use and notes its layer in
        // the part; reading a side's state is still no edit of the project.
        ProjectManager& projects = ProjectManager::getInstance();
        // The flag is put back only if it was clear before the call, so unsaved edits made earlier
        // stay marked.
        const bool wasChanged = projects.getIsProjectChanged();
        const PCBOutlineRepresentation centreline =
            PCBOutlineCenterlineService::resolve(scene, project, *state, side);
        if (!wasChanged)
            projects.setIsProjectChanged(false);
        // Two selected contours are not enough by themselves; if no centerline resolves, the side
        // falls back to not ready and machining is reported off.
        view.ready = centreline.resolved;
        view.machiningEnabled = view.machiningEnabled && centreline.resolved;
        view.message = centreline.message;
    } else if (view.mode == Mode::DoubleLine) {
        view.message = QObject::tr("Select exactly two nested closed contours, then use the "
                                   "current selection to create their centerline.");
    } else if (view.ready && view.copperBox) {
        view.message = copperBoxText(copperBoxMarginForTool(state->toolId));
    } else if (view.ready) {
        view.message = QObject::tr("A single closed board contour is selected.");
    } else if (view.userCleared) {
        view.message = QObject::tr("No board outline is selected. Select contour objects in the "
                                   "canvas, then use the current selection.");
    } else {
        view.message = QObject::tr("No usable closed board contour was found. Select exactly one "
                                   "closed contour in the canvas.");
    }
    return view;
}
