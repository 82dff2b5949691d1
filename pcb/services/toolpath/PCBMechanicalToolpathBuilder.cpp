/*
 * Checks the drill and outline work of a PCB project and turns it into path objects. createPaths
 * runs the check with geometry first and builds nothing unless it passes; validate and
 * validateConfiguration run that same check for callers that want just the verdict. Drill groups
 * come first, then mapped Outline processes, then manual outlines, in the check as in the build.
 * Both walk the same lists by the same skip rules, so a change to one walk has to be made in the
 * other too.
 */
#include "pcb/services/toolpath/PCBMechanicalToolpathBuilder.h"

#include "model/Paths.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBMechanicalToolpathBuilderDetail.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

#include <QObject>
#include <QSet>

#include <cmath>

using MechanicalDetail = PCBMechanicalToolpathBuilderDetail;

namespace {

void report(PCBExecutionSide* side, PCBLayerType* layer, PCBExecutionSide s, PCBLayerType l)
{
    if (side)
        *side = s;
    if (layer)
        *layer = l;
}

// The side a manual outline is cut from.
PCBExecutionSide fallbackCutSide(const SchemeInfoPCB& pcb, const PCBOutlineFallbackState& state)
{
    // On a two-sided board the state's own execution side is ignored, in step with
    // outlineExecutionSide, so manual and mapped outlines are compared by the same cut side in
    // `covered`.
    return pcb.boardMode == PCBBoardMode::DoubleSided ? PCBExecutionSide::Bottom
                                                      : state.executionSide;
}

bool anyMachinedFallback(const SchemeInfoPCB& pcb)
{
    for (const PCBOutlineFallbackState& state : pcb.outlineFallbacks)
        if (MechanicalDetail::isMachinedFallback(state))
            return true;
    return false;
}

// Stops at the first failure, so `error`, `side` and `layer` speak of one problem at a time.
// `withGeometry` changes nothing in the order of the steps here; it is handed on to the group and
// outline checks.
bool check(Scene* scene, const ProjectInfo& project, QString* error, PCBExecutionSide* side,
           PCBLayerType* layer, bool withGeometry)
{
    using Shared = PCBToolpathBuilderShared;
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    // The outputs are reset before any check, so a failure tied to no process, such as a bad
    // thickness, leaves Unassigned and Unknown rather than a caller's earlier values.
    report(side, layer, PCBExecutionSide::Unassigned, PCBLayerType::Unknown);
    const bool drilling = MechanicalDetail::hasEnabledDrillStrategy(pcb);
    // Nothing to machine counts as success with an empty error. This comes before the thickness
    // test, so a project without mechanical work needs no stock thickness.
    if (!drilling && !MechanicalDetail::hasEnabledOutlineStrategy(pcb) &&
        !anyMachinedFallback(pcb)) {
        Shared::setError(error, QString());
        return true;
    }
    const double thickness = MechanicalDetail::stockThickness(project);
    // NaN compares false with everything, so `<= 0.0` alone would let it through; the finite test
    // stops it before it reaches the cut depths.
    if (!std::isfinite(thickness) || thickness <= 0.0) {
        Shared::setError(error, QObject::tr("Set a valid PCB stock thickness before generating "
                                            "mechanical toolpaths."));
        return false;
    }

    bool anyGroup = false;
    for (const PCBDrillGroupInfo& group : pcb.drillGroups) {
        if (!MechanicalDetail::isEnabledDrillGroup(pcb, group))
            continue;
        // The prepared input is thrown away here, as just the verdict matters; createPaths
        // prepares each group again for its tool and mesh lists.
        MechanicalDetail::DrillGroupPathInput input;
        if (!MechanicalDetail::prepareDrillGroupPathInput(scene, project, group, input, error,
                                                          withGeometry)) {
            report(side, layer, group.executionSide, PCBLayerType::Drill);
            return false;
        }
        anyGroup = true;
    }
    // An enabled Drill process can still have no group to work on: with Drill enabled on Top and
    // the groups all on Bottom, isEnabledDrillGroup turns every one down and the loop above checks
    // nothing.
    if (drilling && !anyGroup) {
        Shared::setError(error, QObject::tr("No valid hole or slot groups are available for the "
                                            "enabled Drill process."));
        // No group is at fault here, so the first enabled Drill process in the list lends its side
        // to the report.
        for (const PCBLayerStrategyInfo& process : pcb.layerStrategies)
            if (process.layerType == PCBLayerType::Drill && process.machiningEnabled) {
                report(side, layer, process.executionSide, PCBLayerType::Drill);
                break;
            }
        return false;
    }

    // Manual outlines of both sides would be cut from the Bottom, one over the other. With Top and
    // Bottom both machined the count is 2 and the check fails; on a single-sided board the count
    // is not taken.
    if (pcb.boardMode == PCBBoardMode::DoubleSided) {
        int machined = 0;
        for (const PCBOutlineFallbackState& state : pcb.outlineFallbacks)
            machined += MechanicalDetail::isMachinedFallback(state) ? 1 : 0;
        if (machined > 1) {
            Shared::setError(error,
                             QObject::tr("Enable manual PCB Outline machining on only one side."));
            // The conflict lies between two outlines, so no single side is named.
            report(side, layer, PCBExecutionSide::Unassigned, PCBLayerType::Outline);
            return false;
        }
    }

    // Holds the cut sides that a mapped Outline process has taken. On a two-sided board, processes
    // for Top and Bottom both map to Bottom: the first in the list is checked and the second is
    // passed over, its settings unread.
    QSet<int> covered;
    for (const PCBLayerStrategyInfo& process : pcb.layerStrategies) {
        if (process.layerType != PCBLayerType::Outline || !process.machiningEnabled)
            continue;
        const PCBExecutionSide cut =
            MechanicalDetail::outlineExecutionSide(pcb, process.executionSide);
        if (covered.contains(static_cast<int>(cut)))
            continue;
        covered.insert(static_cast<int>(cut));
        if (!MechanicalDetail::validateMappedOutline(scene, project, process, cut, error,
                                                     withGeometry)) {
            report(side, layer, cut, PCBLayerType::Outline);
            return false;
        }
    }
    for (const PCBOutlineFallbackState& state : pcb.outlineFallbacks) {
        if (!MechanicalDetail::isMachinedFallback(state))
            continue;
        const PCBExecutionSide cut = fallbackCutSide(pcb, state);
        // An enabled Outline process takes precedence over a manual outline on the same cut side.
        // The manual one can still supply the shape, since outlineProcessMeshes looks for an
        // override first.
        if (covered.contains(static_cast<int>(cut)))
            continue;
        if (!MechanicalDetail::validateFallbackOutline(scene, project, state, cut, error,
                                                       withGeometry)) {
            report(side, layer, cut, PCBLayerType::Outline);
            return false;
        }
    }
    Shared::setError(error, QString());
    return true;
}

} // namespace

bool PCBMechanicalToolpathBuilder::hasEnabledProcesses(const ProjectInfo& project)
{
    // These are the same three conditions that let the check return early, so when this is false
    // createPaths gives an empty list and a cleared error.
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    return MechanicalDetail::hasEnabledDrillStrategy(pcb) ||
           MechanicalDetail::hasEnabledOutlineStrategy(pcb) || anyMachinedFallback(pcb);
}

bool PCBMechanicalToolpathBuilder::validate(Scene* scene, const ProjectInfo& project,
                                            QString* error, PCBExecutionSide* side,
                                            PCBLayerType* layer)
{
    return check(scene, project, error, side, layer, true);
}

bool PCBMechanicalToolpathBuilder::validateConfiguration(Scene* scene, const ProjectInfo& project,
                                                         QString* error, PCBExecutionSide* side,
                                                         PCBLayerType* layer)
{
    return check(scene, project, error, side, layer, false);
}

QList<Paths*>
PCBMechanicalToolpathBuilder::createPaths(Scene* scene, const ProjectInfo& project, int& counter,
                                          QHash<const Paths*, PCBExecutionSide>* sides,
                                          QString* error)
{
    using Shared = PCBToolpathBuilderShared;
    QList<Paths*> made;
    // An empty result has two meanings: a failed check, or a project with nothing enabled. In the
    // second case the check has cleared `error`, so callers tell them apart by the text and not by
    // the list.
    if (!validate(scene, project, error, nullptr, nullptr))
        return made;
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    const double thickness = MechanicalDetail::stockThickness(project);
    // Every finished operation goes through here, so the list that owns it, its side and the
    // counter move together. The counter advances even when `sides` is null.
    const auto keep = [&](Paths* path, PCBExecutionSide side) {
        made.append(path);
        if (sides)
            sides->insert(path, side);
        ++counter;
    };
    const auto fail = [&]() {
        qDeleteAll(made);
        made.clear();
        return made;
    };

    for (const PCBDrillGroupInfo& group : pcb.drillGroups) {
        if (!MechanicalDetail::isEnabledDrillGroup(pcb, group))
            continue;
        MechanicalDetail::DrillGroupPathInput input;
        if (!MechanicalDetail::prepareDrillGroupPathInput(scene, project, group, input, error,
                                                          true))
            return fail();
        const PCBExecutionSide side = group.executionSide;
        // Worked out per group, because a drill's point adds to the depth and so two groups in the
        // same board can need different end depths.
        const double through = MechanicalDetail::throughHoleEndDepth(thickness, input.tool);
        // Each non-empty list makes an operation of its own: a group with round holes, slots and
        // pins gives three and advances the counter by three, while a group with just round holes
        // gives one.
        if (!input.drillMeshIds.isEmpty())
            keep(MechanicalDetail::createRoundDrillPath(group, input.tool, input.drillMeshIds,
                                                        through, false),
                 side);
        if (!input.pocketMeshIds.isEmpty())
            keep(MechanicalDetail::createSlotPocketPath(group, input.tool, input.pocketMeshIds,
                                                        through),
                 side);
        // Pins take their depth from the Drill process of this side or from the default, not from
        // the board's thickness, hence the separate operation and the true flag.
        if (!input.pinMeshIds.isEmpty())
            keep(MechanicalDetail::createRoundDrillPath(
                     group, input.tool, input.pinMeshIds,
                     MechanicalDetail::registrationPinEndDepth(pcb, side, &input.tool), true),
                 side);
    }

    // Follows the same order and skips as the check, so the process built for a side is the one
    // that was validated for it.
    QSet<int> covered;
    for (const PCBLayerStrategyInfo& process : pcb.layerStrategies) {
        if (process.layerType != PCBLayerType::Outline || !process.machiningEnabled)
            continue;
        const PCBExecutionSide cut =
            MechanicalDetail::outlineExecutionSide(pcb, process.executionSide);
        if (covered.contains(static_cast<int>(cut)))
            continue;
        covered.insert(static_cast<int>(cut));
        // The cutter is the process's own even when the meshes come from a manual override; the
        // override's tool is used in the loop below, where no process covers the side.
        Paths* outline = MechanicalDetail::createOutlinePath(
            MechanicalDetail::outlineProcessMeshes(scene, project, process, cut), process.toolId,
            cut, MechanicalDetail::outlineEndDepth(thickness), pcb.outlineSupportEnabled, error);
        if (!outline)
            return fail();
        keep(outline, cut);
    }
    for (const PCBOutlineFallbackState& state : pcb.outlineFallbacks) {
        if (!MechanicalDetail::isMachinedFallback(state))
            continue;
        const PCBExecutionSide cut = fallbackCutSide(pcb, state);
        if (covered.contains(static_cast<int>(cut)))
            continue;
        Paths* outline = MechanicalDetail::createOutlinePath(
            MechanicalDetail::fallbackOutlineMeshes(scene, project, state, cut), state.toolId, cut,
            MechanicalDetail::outlineEndDepth(thickness), pcb.outlineSupportEnabled, error);
        if (!outline)
            return fail();
        keep(outline, cut);
    }
    // Clears any text left in `error`, so a caller can read an empty string as success.
    Shared::setError(error, QString());
    return made;
}
