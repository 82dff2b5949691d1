#pragma once
// The static analyses behind the pocket roughing of a guided 3D scheme:
// the stock above the selected objects and the outlines a top-clearance
// pocket follows, and their outline meshes; the main roughing's face
// selection adjusted against the hole analysis. Main thread only: every member reads the main scene
// of the installed view; none keeps state between calls.

#include "Pocket3DAutoSelection.h"
#include "PocketRoughHoleAnalysisSnapshot.h"
#include "PocketRoughSmallHoleMetrics.h"
#include "PocketRoughSmallHolePaths.h"
#include "PocketRoughTopClearance.h"
#include "StepFaceSelectionMap.h"

#include <QString>

#include <string>
#include <vector>

class Mesh;

// The through-hole outlines made for the scheme's contour operations.
struct PocketRoughThroughContours
{
    std::vector<Mesh*> large;
    std::vector<Mesh*> small;
};

class PocketRoughBuilder
{
public:
    // The clearance above each object named (any mesh of an object stands
    // for it), per connected component of its STEP faces where it has
    // them. A non-empty selection counts only the components holding a
    // selected face. Never changes the scene.
    static PocketRoughTopClearanceAnalysis
    analyzeTopClearanceContours(const std::vector<std::string>& objectIds,
                                const StepFaceSelectionMap& faceSelection);
    // The same over every component, in groups whose tops lie within
    // 0.001 mm of their highest contour, highest group first.
    static std::vector<PocketRoughTopClearanceAnalysis>
    analyzeTopClearanceContourGroups(const std::vector<std::string>& objectIds);
    // The uuids of the root objects of the objects named, one per root in
    // order of first appearance; false and empty when an id names nothing
    // or a root object has no uuid.
    static bool resolveTopClearanceRootMeshIds(const std::vector<std::string>& objectIds,
                                               std::vector<std::string>& rootIds);
    // The outlines of one height group (tops within 0.001 mm) laid flat
    // 0.1 mm above its top, as line meshes under the active frame that the
    // scene owns: at most one per contour, the whole object's outline for a
    // contour without faces. A mixed-height group makes nothing.
    static std::vector<Mesh*>
    buildTopClearanceContours(const PocketRoughTopClearanceAnalysis& analysis);
    // The through-hole outlines of the models: none yet.
    static PocketRoughThroughContours buildPreparedThroughContours(const std::vector<Mesh*>& models,
                                                                   bool large, bool small);

    // --- the face selection of the main roughing ---
    // Some entry has a key and at least one face.
    static bool hasValidFaceSelection(const StepFaceSelectionMap& selection);
    // The user's selection less the faces the snapshot leaves to other
    // operations; every list ascending without repeats.
    static StepFaceSelectionMap
    buildAdjustedSavedRoughFaceSelection(const StepFaceSelectionMap& selection,
                                         const PocketRoughHoleAnalysisSnapshot& snapshot);
    // An automatic selection of the kind adjusted likewise; the horizontal
    // kind trades the floors of all holes for those of the large holes, the
    // curved and sloped kinds lose the faces of small rounded edges.
    static StepFaceSelectionMap
    buildAdjustedAutomaticRoughFaceSelection(const StepFaceSelectionMap& selection,
                                             StepFaceSelection::Pocket3DAutoFaceSelectionKind kind,
                                             const PocketRoughHoleAnalysisSnapshot& snapshot);

    // --- the small-hole cutter ---
    // Lowercase hex SHA-256 of every input the small-hole analysis of the
    // objects reads (scene and frame, similarity settings, every model node
    // with transforms, geometry and face data, the thread and drill items'
    // selections); empty when an id names nothing or the scene, frame or
    // "Coordinate" layer is missing. Holds addresses: one run only.
    static std::string smallHoleRequirementInputKey(const std::vector<std::string>& objectIds);
    // The diameter a small-hole cutter must fit below; mode 0 only.
    static PocketRoughSmallHoleFitMetric
    buildSmallHoleFitMetric(const PocketRoughHoleAnalysisSnapshot& snapshot,
                            PocketRoughSmallHoleFitMetricMode mode);
    // A 3D pocket over the blind small holes' floors and a 3D contour along
    // the small through holes' openings, named after their cutter's number
    // and the names given. Both null when the analysis is inconsistent or
    // the item has no small-hole cutter; one null when it has nothing to
    // machine or the cutter library does not know the cutter.
    static PocketRoughSmallHolePaths
    buildSmallHolePaths(const PocketRoughSmallHoleItem& item,
                        const PocketRoughHoleAnalysisSnapshot& snapshot,
                        const QString& pocketPathName, const QString& contourPathName);
};
