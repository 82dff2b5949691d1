// The copper analyses of one side: clearance widths, tool suitability and
// wide-tool coverage, on copies of the scene geometry.

#include "pcb/services/toolpath/PCBToolpathGeneration.h"

#include "pcb/services/toolpath/PCBClearanceContours.h"
#include "pcb/services/toolpath/PCBClearanceRegions.h"
#include "pcb/services/toolpath/PCBClearanceWidth.h"
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace {

using Clipper2Lib::ClipType;
using Clipper2Lib::PathD;
using pcbclearance::booleanOf;
using pcbclearance::boxOf;
using pcbclearance::ClearanceBox;
using pcbclearance::hasArea;
using pcbclearance::inflated;
using pcbclearance::netArea;
using pcbclearance::overlaps;
using pcbclearance::PathsD;
using pcbclearance::splitIntoRegions;
using pcbclearance::toolReachableArea;

// Values other than Top and Bottom are refused by the analyses before they touch the scene.
bool machiningSide(PCBExecutionSide side)
{
    return side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom;
}

// The text must hold a %1, which the side's name replaces after translation.
QString sided(const char* text, PCBExecutionSide side)
{
    return QObject::tr(text).arg(PCBToolpathBuilderShared::sideName(side));
}

double coveredBy(const PathsD& reach, double clearanceArea)
{
    if (reach.empty())
        return 0.0;
    // Holes count negative in the net area, so its size is that of the open area. The clamp keeps
    // rounding in the offsets from reporting more coverage than there is clearance.
    return std::max(0.0, std::min(clearanceArea, std::abs(netArea(reach))));
}

// The paths of `paths` whose boxes overlap `box`.
PathsD near(const PathsD& paths, const std::vector<ClearanceBox>& boxes, const ClearanceBox& box)
{
    PathsD out;
    // The boxes must be in the order of the paths. Leaving out a ring whose box misses the given
    // one cannot change an intersection inside that box, so callers get smaller booleans with the
    // same outcome.
    for (std::size_t k = 0; k < paths.size(); ++k)
        if (overlaps(boxes[k], box))
            out.push_back(paths[k]);
    return out;
}

// The reach of each tool width asked for, worked out once: the coverage
// tool is often one of the candidates.
class ReachByWidth
{
public:
    explicit ReachByWidth(const PathsD& clearance) : clearance_(clearance) {}
    const PathsD& operator()(double width)
    {
        // Exact comparison is enough to recognise a width passed in again unchanged; a slightly
        // different one is worked out anew.
        for (const auto& [w, reach] : known_)
            if (w == width)
                return reach;
        known_.emplace_back(width, toolReachableArea(clearance_, width));
        return known_.back().second;
    }

private:
    // Held by reference, so the clearance must outlive this object.
    const PathsD& clearance_;
    // A deque keeps references to its elements valid when more are appended, so a reach returned
    // earlier survives later calls with other widths.
    std::deque<std::pair<double, PathsD>> known_;
};

std::vector<ClearanceBox> boxesOf(const PathsD& paths)
{
    std::vector<ClearanceBox> boxes;
    boxes.reserve(paths.size());
    for (const PathD& path : paths)
        boxes.push_back(boxOf(path));
    return boxes;
}

} // namespace

// Checks the inputs, collects the mesh names, extracts the rings and measures the open board
// between them. Each failing step returns with its sentence in the error field, and ok is set only
// after the last step has succeeded.
PCBCopperClearanceAnalysis
PCBToolpathGeneration::analyzeCopperClearance(Scene* scene, const ProjectInfo& info,
                                              PCBExecutionSide side, double maxRelevantWidthMm,
                                              double minToolTriggerWidthMm)
{
    PCBCopperClearanceAnalysis result;
    result.maxRelevantWidthMm = maxRelevantWidthMm;
    result.minToolTriggerWidthMm = minToolTriggerWidthMm;
    // Starts at the limit, meaning that no narrower gap is known yet.
    result.minClearanceMm = maxRelevantWidthMm;
    if (!machiningSide(side)) {
        result.error = QObject::tr("Select a Top or Bottom side for PCB clearance analysis.");
        return result;
    }
    if (!std::isfinite(maxRelevantWidthMm) || maxRelevantWidthMm <= 0.001) {
        result.error = QObject::tr("Set a valid maximum relevant PCB tool width.");
        return result;
    }
    // Exactly zero means no trigger. Negative, infinite and NaN values are refused, as is a
    // trigger at or above the maximum width.
    const bool triggerValid = minToolTriggerWidthMm == 0.0 ||
                              (std::isfinite(minToolTriggerWidthMm) && minToolTriggerWidthMm > 0.0);
    if (!triggerValid || minToolTriggerWidthMm >= maxRelevantWidthMm) {
        result.error =
            QObject::tr("Set a valid minimum-tool trigger width below the maximum relevant width.");
        return result;
    }
    const QStringList copperIds = collectCopperMeshIds(scene, info, side);
    if (copperIds.isEmpty()) {
        result.error =
            sided("No valid %1 copper geometry is available for clearance analysis.", side);
        return result;
    }
    const QStringList outlineIds = collectOutlineMeshIds(scene, info, side);
    if (outlineIds.isEmpty()) {
        result.error = sided("No valid PCB outline is available for %1 clearance analysis.", side);
        return result;
    }
    PathsD copper;
    PathsD outline;
    // The extractor writes its own sentence into the result, so nothing is added here. The second
    // call is not made when the copper fails.
    if (!extractClearanceContours(scene, copperIds, copper, result.error,
                                  QStringLiteral("copper")) ||
        !extractClearanceContours(scene, outlineIds, outline, result.error,
                                  QStringLiteral("outline")))
        return result;
    result.copperContourCount = static_cast<int>(copper.size());
    result.outlineContourCount = static_cast<int>(outline.size());
    // Under even-odd filling a ring inside the outline is a cutout, so the region is board
    // material without copper and without cutouts.
    const PathsD region = booleanOf(ClipType::Difference, outline, copper);
    if (!hasArea(region)) {
        result.error =
            sided("The %1 PCB copper geometry leaves no machinable clearance region.", side);
        return result;
    }
    if (!measureClearanceWidths(copper, outline, region, result)) {
        result.error =
            sided("The %1 PCB copper isolation route widths could not be measured.", side);
        return result;
    }
    result.ok = true;
    result.error.clear();
    return result;
}

// Tries the candidate widths from widest to narrowest and stops at the first that passes all
// tests. The index returned refers to the caller's list. When no candidate passes, suitableIndex
// keeps its initial value and the result is still ok, since the analysis itself succeeded.
PCBCopperToolSuitability PCBToolpathGeneration::analyzeCopperToolSuitability(
    Scene* scene, const ProjectInfo& info, PCBExecutionSide side,
    const QList<double>& candidateWidthsMm, double coverageWidthMm,
    const std::function<void(int)>& progress)
{
    const auto report = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    PCBCopperToolSuitability result;
    report(5);
    if (!machiningSide(side)) {
        result.error = QObject::tr("Select a Top or Bottom side for PCB clearance analysis.");
        return result;
    }
    PathsD copper;
    PathsD outline;
    if (!extractClearanceContours(scene, collectCopperMeshIds(scene, info, side), copper,
                                  result.error, QStringLiteral("copper")) ||
        !extractClearanceContours(scene, collectOutlineMeshIds(scene, info, side), outline,
                                  result.error, QStringLiteral("outline")))
        return result;
    const PathsD board = booleanOf(ClipType::Union, outline, {});
    // Copper beyond the outline is cut off first, so that it counts neither as a piece to isolate
    // nor as clearance.
    const PathsD copperOnBoard = booleanOf(ClipType::Intersection, board, copper);
    const PathsD clearance = booleanOf(ClipType::Difference, board, copperOnBoard);
    if (!hasArea(copperOnBoard) || !hasArea(clearance)) {
        result.error =
            sided("The %1 PCB copper geometry leaves no machinable clearance region.", side);
        return result;
    }
    const std::vector<ClearanceBox> copperBoxes = boxesOf(copperOnBoard);
    const std::vector<PathsD> regions = splitIntoRegions(clearance);

    // Indexes are sorted rather than widths, to keep the link to the caller's list. Unusable
    // widths are dropped before sorting, because a NaN would break the ordering the sort needs.
    std::vector<int> candidates;
    for (int i = 0; i < candidateWidthsMm.size(); ++i) {
        const double w = candidateWidthsMm[i];
        if (std::isfinite(w) && w > 0.001)
            candidates.push_back(i);
    }
    // Stable, so that of equal widths the one listed first survives the removal of duplicates.
    // Widths 0.2, 0.8, 0.8 give the indexes 1, 2, 0 and then 1, 0.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](int l, int r) { return candidateWidthsMm[l] > candidateWidthsMm[r]; });
    candidates.erase(
        std::unique(candidates.begin(), candidates.end(),
                    [&](int l, int r) { return candidateWidthsMm[l] == candidateWidthsMm[r]; }),
        candidates.end());
    report(15);
    ReachByWidth reachOf(clearance);

    const int n = static_cast<int>(candidates.size());
    for (int p = 0; p < n; ++p) {
        const int i = candidates[static_cast<std::size_t>(p)];
        const double w = candidateWidthsMm[i];
        // Maps a fraction of this candidate's work to the range from 15 to 80 percent. For the
        // second of two candidates at 0.45, 1.45 * 65 / 2 is cut to 47 and reported as 62.
        const auto step = [&](double f) { report(static_cast<int>((p + f) * 65 / n) + 15); };
        const auto passes = [&]() {
            const PathsD& reach = reachOf(w);
            if (!hasArea(reach))
                return false;
            step(0.15);
            const std::vector<ClearanceBox> reachBoxes = boxesOf(reach);
            const std::size_t k1 = regions.size();
            for (std::size_t k = 0; k < k1; ++k) {
                const PathsD& region = regions[k];
                // Each separate clearance region must be entered somewhere; a pocket the tool
                // cannot fit into rules the width out.
                if (!hasArea(booleanOf(ClipType::Intersection, region,
                                       near(reach, reachBoxes, boxOf(region)))))
                    return false;
                if (k % 32 == 0)
                    step(0.15 + 0.3 * static_cast<double>(k + 1) / static_cast<double>(k1));
            }
            // What is left standing after the tool has cut wherever it fits: the copper together
            // with the clearance it could not reach.
            const std::vector<PathsD> unreached =
                splitIntoRegions(booleanOf(ClipType::Difference, board, reach));
            const std::size_t k2 = unreached.size();
            for (std::size_t k = 0; k < k2; ++k) {
                const PathsD& region = unreached[k];
                const PathsD joined = booleanOf(ClipType::Intersection, region,
                                                near(copperOnBoard, copperBoxes, boxOf(region)));
                // A standing piece that holds two or more copper pieces still connects them. Two
                // pads 0.3 mm apart and a 0.5 mm tool show this: the gap is not reached, both pads
                // lie in one piece, and the width fails.
                if (splitIntoRegions(joined).size() >= 2)
                    return false;
                if (k % 32 == 0)
                    step(0.45 + 0.4 * static_cast<double>(k + 1) / static_cast<double>(k2));
            }
            step(0.85);
            // Clearance further than about one tool width from anything reached. Narrow corners
            // close to the cut area are tolerated, long unreached channels are not.
            const PathsD leftover =
                booleanOf(ClipType::Difference, clearance, inflated(reach, w + 0.001));
            for (const PathD& path : leftover) {
                const ClearanceBox box = boxOf(path);
                // A leftover longer than 0.02 mm in either direction fails whatever its area, so a
                // thin but long strip is not overlooked.
                if (box.maxX - box.minX > 0.02 || box.maxY - box.minY > 0.02)
                    return false;
            }
            // Shrinking by 0.001 mm first removes rounding slivers; area that survives it is a
            // real remainder.
            return !hasArea(inflated(leftover, -0.001));
        };
        if (passes()) {
            // Candidates run from wide to narrow, so the first to pass is the widest suitable one.
            result.suitableIndex = i;
            break;
        }
        report(static_cast<int>((p + 1) * 65 / n) + 15);
    }

    report(80);
    // Coverage is optional: an unusable width skips this block, and the suitability result stands
    // without it.
    if (std::isfinite(coverageWidthMm) && coverageWidthMm > 0.001) {
        PCBWideToolCoverage& coverage = result.coverage;
        coverage.ok = true;
        coverage.toolDiameterMm = coverageWidthMm;
        coverage.boardArea = std::abs(netArea(board));
        coverage.clearanceArea = std::abs(netArea(clearance));
        coverage.copperContourCount = static_cast<int>(copper.size());
        coverage.outlineContourCount = static_cast<int>(outline.size());
        // Reuses the reach already worked out when this width was among the candidates tried.
        coverage.coveredArea = coveredBy(reachOf(coverageWidthMm), coverage.clearanceArea);
    }
    report(95);
    result.ok = true;
    return result;
}

// Reports how much of the clearance one tool diameter can sweep. Unlike the suitability analysis
// it does not ask whether copper pieces get separated, so a high figure alone does not show that a
// tool isolates the copper.
PCBWideToolCoverage PCBToolpathGeneration::analyzeWideToolCoverage(Scene* scene,
                                                                   const ProjectInfo& info,
                                                                   PCBExecutionSide side,
                                                                   double toolDiameterMm)
{
    PCBWideToolCoverage result;
    if (!machiningSide(side)) {
        result.error = QObject::tr("Select a Top or Bottom side for PCB coverage analysis.");
        return result;
    }
    if (!std::isfinite(toolDiameterMm) || toolDiameterMm <= 0.001) {
        result.error = QObject::tr("Set a valid PCB coverage tool diameter.");
        return result;
    }
    const QStringList copperIds = collectCopperMeshIds(scene, info, side);
    if (copperIds.isEmpty()) {
        result.error =
            sided("No valid %1 copper geometry is available for coverage analysis.", side);
        return result;
    }
    const QStringList outlineIds = collectOutlineMeshIds(scene, info, side);
    if (outlineIds.isEmpty()) {
        result.error = sided("No valid PCB outline is available for %1 coverage analysis.", side);
        return result;
    }
    result.toolDiameterMm = toolDiameterMm;
    PathsD copper;
    PathsD outline;
    if (!extractClearanceContours(scene, copperIds, copper, result.error,
                                  QStringLiteral("copper")) ||
        !extractClearanceContours(scene, outlineIds, outline, result.error,
                                  QStringLiteral("outline")))
        return result;
    result.copperContourCount = static_cast<int>(copper.size());
    result.outlineContourCount = static_cast<int>(outline.size());
    const PathsD board = booleanOf(ClipType::Union, outline, {});
    result.boardArea = std::abs(netArea(board));
    if (!hasArea(board) || result.boardArea <= 1e-8) {
        result.error = sided("The %1 PCB outline does not contain a measurable board area.", side);
        return result;
    }
    // Copper beyond the outline needs no clipping here, because subtracting it takes nothing from
    // the board.
    const PathsD clearance = booleanOf(ClipType::Difference, board, copper);
    result.clearanceArea = std::abs(netArea(clearance));
    // A board fully covered by copper is a valid result with zero coverage, not an error.
    result.coveredArea =
        hasArea(clearance)
            ? coveredBy(toolReachableArea(clearance, toolDiameterMm), result.clearanceArea)
            : 0.0;
    result.ok = true;
    result.error.clear();
    return result;
}
