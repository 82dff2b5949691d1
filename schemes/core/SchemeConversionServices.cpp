#include "schemes/core/SchemeConversionServices.h"

#include "cad/step/selection/DisplayCounts.h"
#include "cad/step/selection/Pocket3DUnits.h"
#include "cad/step/selection/TopViewSelectableHoles.h"
#include "recommend/strategies/ReliefFinishingToolStrategy.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "scene/services/MeshDepths.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include <utility>

namespace {

SchemeConversionServices programServices()
{
    using namespace StepFaceSelection;
    SchemeConversionServices s;
    s.findCutterGroup = [](const QString& id, QList<Tool>& group, int& index) {
        return SchemeCommFunc::findCutterGroupFromSql(id, group, index);
    };
    s.applyMaterialCuttingData = &SchemeCommFunc::setToolPropFromMaterial;
    s.reliefFinishingTools = [](const QList<double>& collets, const QString& material) {
        // A short-lived recommender on the stack, as the scheme pages keep it.
        const ReliefFinishingToolStrategy strategy;
        return strategy.getRecommendations(collets, material);
    };
    s.clearPreparedThroughContours = &PocketRoughBuilder::clearPreparedThroughContourAnalyses;
    s.analyzeAndPrepareThroughContours = [](const SchemeConversionServices::Ids& ids) {
        return PocketRoughBuilder::analyzeAndPrepareThroughContours(ids);
    };
    s.topClearanceGroups = &PocketRoughBuilder::analyzeTopClearanceContourGroups;
    s.resolveRootObjects = &PocketRoughBuilder::resolveTopClearanceRootMeshIds;
    s.hasValidFaceSelection = &PocketRoughBuilder::hasValidFaceSelection;
    s.adjustSavedRoughSelection = &PocketRoughBuilder::buildAdjustedSavedRoughFaceSelection;
    s.adjustAutomaticRoughSelection = &PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection;
    s.smallHolePaths = &PocketRoughBuilder::buildSmallHolePaths;
    s.connectedComponents = &analyzeStepConnectedComponentsFromObjects;
    s.automaticFaceSelection = [](const SchemeConversionServices::Ids& ids,
                                  Pocket3DAutoFaceSelectionKind kind, bool applyTopShading) {
        return collectPocket3DAutoFaceSelectionMap(ids, kind, applyTopShading);
    };
    s.pocketProcessingUnits = &countPocket3DProcessingUnits;
    s.displayUnits = &countStepFaceSelectionDisplayUnits;
    s.topViewSelectableHoles = &filterTopViewSelectableHoleSelectionMap;
    s.hasTopViewSelectableHole = &hasTopViewSelectableHoleFromObjects;
    s.depthFromMeshBounds = [](Scene* scene, const SchemeConversionServices::Ids& ids) {
        return meshdepths::belowActiveFrame(scene, ids);
    };
    return s;
}

SchemeConversionServices& currentServices()
{
    static SchemeConversionServices services = programServices();
    return services;
}

template <typename F> void orDefault(F& entry, const F& fallback)
{
    if (!entry)
        entry = fallback;
}

} // namespace

const SchemeConversionServices& SchemeConversionServices::get()
{
    return currentServices();
}

SchemeConversionServices SchemeConversionServices::set(SchemeConversionServices services)
{
    const SchemeConversionServices d = programServices();
    orDefault(services.findCutterGroup, d.findCutterGroup);
    orDefault(services.applyMaterialCuttingData, d.applyMaterialCuttingData);
    orDefault(services.reliefFinishingTools, d.reliefFinishingTools);
    orDefault(services.clearPreparedThroughContours, d.clearPreparedThroughContours);
    orDefault(services.analyzeAndPrepareThroughContours, d.analyzeAndPrepareThroughContours);
    orDefault(services.topClearanceGroups, d.topClearanceGroups);
    orDefault(services.resolveRootObjects, d.resolveRootObjects);
    orDefault(services.hasValidFaceSelection, d.hasValidFaceSelection);
    orDefault(services.adjustSavedRoughSelection, d.adjustSavedRoughSelection);
    orDefault(services.adjustAutomaticRoughSelection, d.adjustAutomaticRoughSelection);
    orDefault(services.smallHolePaths, d.smallHolePaths);
    orDefault(services.connectedComponents, d.connectedComponents);
    orDefault(services.automaticFaceSelection, d.automaticFaceSelection);
    orDefault(services.pocketProcessingUnits, d.pocketProcessingUnits);
    orDefault(services.displayUnits, d.displayUnits);
    orDefault(services.topViewSelectableHoles, d.topViewSelectableHoles);
    orDefault(services.hasTopViewSelectableHole, d.hasTopViewSelectableHole);
    orDefault(services.depthFromMeshBounds, d.depthFromMeshBounds);
    return std::exchange(currentServices(), std::move(services));
}
