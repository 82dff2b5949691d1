// The copper-isolation recommendation of one side: the widest engraving
// tool the suitability analysis accepts, else the widest that fits the
// narrowest clearance, and the 1.0 mm corn bit in front of it when a wide
// tool has enough to clear.

#include "pcb/services/toolpath/PCBToolRecommendationService.h"

#include "library/CutterLibraryStore.h"
#include "model/Tool.h"
#include "model/Tools.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "project/ProjectInfo.h"

#include <QObject>

#include <cmath>
#include <limits>

namespace {

constexpr double kCornToolMm = 1.0;
// Depth used when the side's copper strategy gives no usable one.
constexpr double kDefaultCopperDepthMm = 0.05;
// The width list leaves this margin over the tool's cutting width.
constexpr double kWidthMarginMm = 0.01;
// Area the wide tool must exceed to earn its tool change: a 14 x 14 mm patch (196 mm²) is too
// little, a 15 x 15 mm one (225 mm²) is enough.
constexpr double kCoverageAreaMm2 = 200.0;

// A mapped outline in single-line mode counts as confirmed by itself. Otherwise the view must be
// ready and its outline must not be inferred, so a guessed outline does not pass for the user's
// choice.
bool outlineConfirmed(Scene* scene, const ProjectInfo& info)
{
    const PCBExecutionSide outlineSide = PCBOutlineSelectionService::sourceSide(info.SchemeInfoPCB);
    if (outlineSide == PCBExecutionSide::Unassigned)
        return false;
    const PCBOutlineViewState view =
        PCBOutlineSelectionService::viewState(scene, info, outlineSide);
    const bool mappedSingleLine =
        view.mappedOutlineAvailable && view.mode == PCBOutlineFallbackMode::SingleLine;
    return mappedSingleLine || (view.ready && !view.inferred);
}

// The first copper strategy of the side decides, even if its depth is unusable: a missing,
// non-numeric, zero or negative value gives the default, and later strategies are not consulted.
double copperDepth(const SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    for (const PCBLayerStrategyInfo& strategy : pcb.layerStrategies) {
        if (strategy.executionSide != side || strategy.layerType != PCBLayerType::Copper)
            continue;
        const double depth =
            strategy.parameters.value(QStringLiteral("endDepthMm")).toDouble(kDefaultCopperDepthMm);
        return std::isfinite(depth) && depth > 0.0 ? depth : kDefaultCopperDepthMm;
    }
    return kDefaultCopperDepthMm;
}

} // namespace

// Tries the suitability analysis first and measures the narrowest clearance when that accepts no
// tool. A failure to find an engraving tool ends with an error; trouble with the wide tool ends in
// a warning and leaves the engraving tool recommended.
PCBCopperToolRecommendation
PCBToolRecommendationService::recommendCopperTools(Scene* scene, const ProjectInfo& info,
                                                   PCBExecutionSide side,
                                                   const std::function<void(int)>& progress)
{
    PCBCopperToolRecommendation result;
    if (!outlineConfirmed(scene, info)) {
        result.error = QObject::tr("Confirm the PCB outline before recommending copper tools.");
        return result;
    }
    const QList<Tools> groups = CutterLibraryStore::instance().getToolGroupList();
    const QList<Tool> engravers = candidateToolsForRole(groups, PCBToolRole::CopperIsolation);
    const double depth = copperDepth(info.SchemeInfoPCB, side);

    // Widths stay parallel to the engravers, one entry each even when not finite, because the
    // suitability analysis answers with an index into this list that is then used on the tools.
    QList<double> widths;
    int narrowest = -1;
    for (int i = 0; i < engravers.size(); ++i) {
        widths.append(engravingWidthAtDepth(engravers[i], depth) + kWidthMarginMm);
        if (std::isfinite(widths[i]) && (narrowest < 0 || widths[i] < widths[narrowest]))
            narrowest = i;
    }

    const PCBCopperToolSuitability suitability =
        PCBToolpathGeneration::analyzeCopperToolSuitability(scene, info, side, widths, kCornToolMm,
                                                            progress);
    const Tool corn = toolForRole(groups, PCBToolRole::SlotMilling, kCornToolMm);
    // The index is checked against the tool list before use; -1 sends control to the clearance
    // measurement below.
    int chosen = suitability.ok && suitability.suitableIndex >= 0 &&
                         suitability.suitableIndex < engravers.size()
                     ? suitability.suitableIndex
                     : -1;

    if (chosen < 0) {
        // A clearance narrower than the narrowest tool's own cut (its width
        // without the list's margin) leaves that tool as the best there is.
        const double trigger =
            narrowest >= 0 ? std::min(0.9999, widths[narrowest] - kWidthMarginMm) : 0.2;
        const PCBCopperClearanceAnalysis clearance =
            PCBToolpathGeneration::analyzeCopperClearance(scene, info, side, kCornToolMm, trigger);
        // Copied before the check for failure, so the caller gets these fields either way. They
        // keep their defaults when the suitability analysis has already chosen a tool.
        result.clearanceAnalysed = clearance.ok;
        result.minClearanceMm = clearance.minClearanceMm;
        result.clearancesAtLeastRelevantWidth = clearance.clearancesAtLeastRelevantWidth;
        result.clearanceBelowTrigger = clearance.clearanceBelowTrigger;
        if (!clearance.ok) {
            result.error = clearance.error;
            return result;
        }
        double widest = -std::numeric_limits<double>::infinity();
        for (int i = 0; i < engravers.size(); ++i) {
            const double width = engravingWidthAtDepth(engravers[i], depth);
            // The small allowance absorbs rounding at an exact fit: at a clearance of 0.20 mm a
            // 0.19 mm cut passes (0.20 against 0.2001) and a 0.20 mm cut does not. Of equal widths
            // the first in the list wins.
            if (std::isfinite(width) && width + kWidthMarginMm <= clearance.minClearanceMm + 1e-4 &&
                width > widest) {
                widest = width;
                chosen = i;
            }
        }
        if (clearance.clearanceBelowTrigger)
            chosen = narrowest;
        if (chosen < 0) {
            result.error = QObject::tr("No engraving tool fits the minimum %1 mm copper clearance "
                                       "at a depth of %2 mm.")
                               .arg(QString::number(clearance.minClearanceMm, 'f', 3),
                                    QString::number(depth, 'f', 2));
            return result;
        }
    }

    // Coverage already worked out by the suitability analysis is reused, which spares a second
    // run.
    const PCBWideToolCoverage coverage =
        suitability.coverage.ok
            ? suitability.coverage
            : PCBToolpathGeneration::analyzeWideToolCoverage(scene, info, side, kCornToolMm);
    result.coverageAnalysed = coverage.ok;
    if (!coverage.ok) {
        result.warning = coverage.error;
    } else if (coverage.coveredArea > kCoverageAreaMm2) {
        // An empty id means the lookup found no corn tool.
        if (!corn.getId().isEmpty()) {
            result.toolIds.append(corn.getId());
            result.secondToolRecommended = true;
        } else {
            result.warning = QObject::tr(
                "The 1.0 mm Corn tool was not found; only the engraving tool was recommended.");
        }
    }
    // Appended after the corn tool, since the list's order puts the wide tool in front. The index
    // is valid here: both ways of choosing give one within the list, or the method has returned.
    result.toolIds.append(engravers[chosen].getId());
    result.engravingToolRecommended = true;
    result.ok = true;
    return result;
}
