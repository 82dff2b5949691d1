/*
 * Routes the height map code's outside needs through one shared table of replaceable functions.
 * Each call goes to the table's entry if one is set and otherwise to a built-in default: the real
 * face analysis, the steady clock, a real sleep, or an empty result where there is nothing to fall
 * back on. The scoped class swaps the whole table for its own lifetime and then puts the earlier
 * one back.
 */
#include "toolpath/heightmap/HeightMapServices.h"

#include "cad/step/selection/ContourBoundaryWalls.h"
#include "cad/step/selection/LogicalClosedHoles.h"
#include "cad/step/selection/Pocket3DUnits.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/TopViewSelectableHoles.h"

#include <thread>
#include <utility>

ResidualStockSimulator::~ResidualStockSimulator() = default;

HeightMapServices& HeightMapServices::get()
{
    // Built on the first call and shared by the whole process. Callers get the table itself, not a
    // copy, so a change is seen by every later call on any thread; nothing here locks it.
    static HeightMapServices table;
    return table;
}

std::string HeightMapServices::precedingJobText(const QList<Paths*>& operations) const
{
    // Without an entry the text is empty, which a caller cannot tell apart from an entry that
    // returned no text.
    return jobText ? jobText(operations) : std::string();
}

std::unique_ptr<ResidualStockSimulator> HeightMapServices::makeResidualSimulator() const
{
    // The result is null when no simulator is supplied, so callers must test it before use. The
    // caller owns what is returned.
    return residualSimulator ? residualSimulator() : nullptr;
}

std::int64_t HeightMapServices::now() const
{
    // Times from a replaced clock and from the steady one need not share a starting point, so do
    // not compare values taken before and after a table swap.
    return clock ? clock->now() : Clock::steady()->now();
}

// A replaced sleep decides for itself how long to wait, so callers must not count on the duration
// having really passed.
void HeightMapServices::pause(std::chrono::milliseconds duration) const
{
    if (sleep)
        sleep(duration);
    else
        std::this_thread::sleep_for(duration);
}

bool HeightMapServices::ensureCurrentStepFaceSignatures(Mesh* mesh) const
{
    return stepFaceCurrent ? stepFaceCurrent(mesh)
                           : StepFaceSelection::ensureCurrentStepFaceSignatures(mesh);
}

std::vector<StepFaceSelection::StepFaceProcessingUnit>
HeightMapServices::buildPocket3DProcessingUnits(const std::vector<Mesh*>& meshes,
                                                bool groupConnectedFaces) const
{
    // Both routes get the same grouping flag, so a replacement has to honour it itself.
    return pocketUnits
               ? pocketUnits(meshes, groupConnectedFaces)
               : StepFaceSelection::buildPocket3DProcessingUnits(meshes, groupConnectedFaces);
}

StepFaceSelection::StepConnectedComponentsAnalysis
HeightMapServices::analyzeStepConnectedComponents(const std::vector<std::string>& objectIds) const
{
    return stepComponents ? stepComponents(objectIds)
                          : StepFaceSelection::analyzeStepConnectedComponentsFromObjects(objectIds);
}

std::vector<StepFaceSelection::StepFaceSignature>
HeightMapServices::collectStepFaceSignatures(Mesh* mesh) const
{
    return stepSignatures ? stepSignatures(mesh)
                          : StepFaceSelection::collectStepFaceSignatures(mesh);
}

bool HeightMapServices::findCutter(const std::string& cutterId, Tool& tool) const
{
    // Without an entry no cutter is found and the tool is left untouched, so its contents mean
    // something only after a true result.
    return cutterById ? cutterById(cutterId, tool) : false;
}

void HeightMapServices::applyMaterialCuttingData(Tool& tool) const
{
    // Without an entry the tool keeps the cutting data it came with, and the caller gets no sign
    // of it.
    if (cuttingData)
        cuttingData(tool);
}

SchemeHoleItemSelections HeightMapServices::schemeHoleItemSelections() const
{
    // The fallback is a default-constructed value, not an error.
    return schemeHoleItems ? schemeHoleItems() : SchemeHoleItemSelections();
}

StepFaceSelection::VerticalToolMetric HeightMapServices::maxVerticalToolMetric(
    const StepFaceSelectionMap& selection,
    const StepFaceSelection::StepVerticalFaceFilterOptions& options) const
{
    // The filter options go along unchanged on both routes; nothing is filtered here.
    return verticalToolMetric
               ? verticalToolMetric(selection, options)
               : StepFaceSelection::getMaxVerticalToolMetricFromFaceSelection(selection, options);
}

std::vector<StepFaceSelection::TopViewCircularHoleFeature>
HeightMapServices::collectTopViewCircularHoleFeatures(
    const std::vector<std::string>& objectIds) const
{
    return topViewHoles
               ? topViewHoles(objectIds)
               : StepFaceSelection::collectTopViewCircularHoleFeaturesFromObjects(objectIds);
}

std::vector<StepFaceSelection::TopViewCircularHoleFeature>
HeightMapServices::collectTopViewCircularHoleIdentityFeatures(
    const std::vector<std::string>& objectIds) const
{
    // This entry is separate from the one for the full hole features: replacing only one of them
    // leaves the other on the real analysis, and the two answers may then describe different
    // holes.
    return topViewHoleIdentities
               ? topViewHoleIdentities(objectIds)
               : StepFaceSelection::collectTopViewCircularHoleIdentityFeaturesFromObjects(
                     objectIds);
}

std::vector<StepFaceSelection::ClosedHoleBottomContour>
HeightMapServices::collectSelectedClosedHoleBottomContours(
    const StepFaceSelectionMap& holeFaces) const
{
    return bottomContours ? bottomContours(holeFaces)
                          : StepFaceSelection::collectSelectedClosedHoleBottomContours(holeFaces);
}

std::vector<StepFaceSelection::EnclosedHorizontalPlaneFeature>
HeightMapServices::collectEnclosedHorizontalPlaneFeatures(const std::vector<std::string>& objectIds,
                                                          bool applyTopShading) const
{
    return enclosedPlanes ? enclosedPlanes(objectIds, applyTopShading)
                          : StepFaceSelection::collectEnclosedHorizontalPlaneFeaturesFromObjects(
                                objectIds, applyTopShading);
}

StepFaceSelectionMap HeightMapServices::collectContourBoundaryVerticalFaceIds(
    const std::string& objectId, const std::vector<std::pair<double, double>>& contour,
    double tolerance) const
{
    // The tolerance is handed on as given, so its meaning is set by whichever function answers.
    return contourWalls ? contourWalls(objectId, contour, tolerance)
                        : StepFaceSelection::collectTopViewContourBoundaryVerticalFaceIds(
                              objectId, contour, tolerance);
}

std::vector<StepFaceSelection::LogicalClosedHoleId>
HeightMapServices::collectSelectedLogicalClosedHoleIds(const StepFaceSelectionMap& selection) const
{
    return selectedHoles ? selectedHoles(selection)
                         : StepFaceSelection::collectSelectedLogicalClosedHoleIds(selection);
}

bool HeightMapServices::hasSelectableSmallCircularHole(
    const std::vector<std::string>& objectIds,
    const std::vector<StepFaceSelection::LogicalClosedHoleId>& excluded) const
{
    // The excluded holes go to the function that answers; a replacement that ignores them changes
    // the result.
    return selectableSmallHole
               ? selectableSmallHole(objectIds, excluded)
               : StepFaceSelection::hasTopViewSelectableSmallCircularHoleFromObjects(objectIds,
                                                                                     excluded);
}

StepFaceSelectionMap HeightMapServices::collectPocket3DAutoFaceSelection(
    const std::vector<std::string>& objectIds,
    StepFaceSelection::Pocket3DAutoFaceSelectionKind kind, bool applyTopShading) const
{
    return autoFaces ? autoFaces(objectIds, kind, applyTopShading)
                     : StepFaceSelection::collectPocket3DAutoFaceSelectionMap(objectIds, kind,
                                                                              applyTopShading);
}

StepFaceSelection::Pocket3DProcessingDepthMetric
HeightMapServices::processingDepthMetric(const StepFaceSelectionMap& selection) const
{
    return depthMetric
               ? depthMetric(selection)
               : StepFaceSelection::getPocket3DProcessingDepthMetricFromFaceSelection(selection);
}

// The current table is copied before the body replaces it, which is what lets the destructor bring
// it back.
ScopedHeightMapServices::ScopedHeightMapServices(HeightMapServices table)
    : saved(HeightMapServices::get())
{
    // Replaces the table whole rather than merging it: an entry left empty in the new table falls
    // back to its default even if the earlier table had set it.
    HeightMapServices::get() = std::move(table);
}

ScopedHeightMapServices::~ScopedHeightMapServices()
{
    // Scopes must end in the reverse order of their start. If A is opened, then B, ending B
    // restores A's table and ending A the first one; ending A first would let B put A's table back
    // for good.
    HeightMapServices::get() = std::move(saved);
}
