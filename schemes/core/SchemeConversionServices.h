#pragma once
// What the scheme conversions reach outside the project records: the
// cutter library, the relief finishing recommendation, the pocket-roughing
// analyses, the STEP face queries and the depth of meshes. One table of
// callables, the program's by default, so that tests script a conversion
// over real records and operation classes. User-interface thread.

#include "cad/step/selection/Pocket3DAutoSelection.h"
#include "cad/step/selection/StepConnectedComponents.h"
#include "cad/step/selection/StepFaceSelectionMap.h"
#include "model/Tool.h"
#include "recommend/RecommendedToolResult.h"
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysisSnapshot.h"
#include "toolpath/heightmap/pocket/PocketRoughSmallHolePaths.h"
#include "toolpath/heightmap/pocket/PocketRoughTopClearance.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class Scene;

struct SchemeConversionServices
{
    using Ids = std::vector<std::string>;

    // --- the cutter library ---
    // The official group of the cutter with that id and its position there;
    // false leaves both as they were.
    std::function<bool(const QString& cutterId, QList<Tool>& group, int& index)> findCutterGroup;
    // The cutting data of the project's stock material, when the cutter has
    // an entry for it.
    std::function<void(Tool& tool)> applyMaterialCuttingData;
    // The relief finishing cutters for the collets (metal: two choices).
    std::function<QList<RecommendedToolResult>(const QList<double>& colletDiameters,
                                               const QString& materialId)>
        reliefFinishingTools;

    // --- the pocket roughing ---
    std::function<void()> clearPreparedThroughContours;
    std::function<PocketRoughHoleAnalysisSnapshot(const Ids& objectIds)>
        analyzeAndPrepareThroughContours;
    std::function<std::vector<PocketRoughTopClearanceAnalysis>(const Ids& objectIds)>
        topClearanceGroups;
    std::function<bool(const Ids& objectIds, Ids& rootIds)> resolveRootObjects;
    std::function<bool(const StepFaceSelectionMap& selection)> hasValidFaceSelection;
    std::function<StepFaceSelectionMap(const StepFaceSelectionMap& selection,
                                       const PocketRoughHoleAnalysisSnapshot& snapshot)>
        adjustSavedRoughSelection;
    std::function<StepFaceSelectionMap(const StepFaceSelectionMap& selection,
                                       StepFaceSelection::Pocket3DAutoFaceSelectionKind kind,
                                       const PocketRoughHoleAnalysisSnapshot& snapshot)>
        adjustAutomaticRoughSelection;
    // The caller owns what it returns.
    std::function<PocketRoughSmallHolePaths(const PocketRoughSmallHoleItem& item,
                                            const PocketRoughHoleAnalysisSnapshot& snapshot,
                                            const QString& pocketName, const QString& contourName)>
        smallHolePaths;

    // --- the STEP face queries ---
    std::function<StepFaceSelection::StepConnectedComponentsAnalysis(const Ids& objectIds)>
        connectedComponents;
    std::function<StepFaceSelectionMap(const Ids& objectIds,
                                       StepFaceSelection::Pocket3DAutoFaceSelectionKind kind,
                                       bool applyTopShading)>
        automaticFaceSelection;
    std::function<int32_t(const StepFaceSelectionMap& selection)> pocketProcessingUnits;
    std::function<int32_t(const StepFaceSelectionMap& selection, bool groupByHole)> displayUnits;
    std::function<StepFaceSelectionMap(const StepFaceSelectionMap& selection, const Ids& objectIds)>
        topViewSelectableHoles;
    std::function<bool(const Ids& objectIds)> hasTopViewSelectableHole;

    // --- the depth measure ---
    // The bottom of the meshes' bounds in the active frame of `scene`;
    // -99999 for none (and without a scene), 123456789 when their bottoms
    // differ.
    std::function<double(Scene* scene, const Ids& meshIds)> depthFromMeshBounds;

    // The table in use; set() replaces it (entries left empty take the
    // program's) and returns the one it replaces.
    static const SchemeConversionServices& get();
    static SchemeConversionServices set(SchemeConversionServices services);
};
