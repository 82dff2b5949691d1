#pragma once
// The static analyses behind the pocket roughing of a guided 3D scheme:
// the stock above the selected objects and the outlines a top-clearance
// pocket follows, and their outline meshes; the holes of the objects
// (claimed by drill and thread items, large, small, through) and their
// opening outlines; the main roughing's face selection adjusted against
// them; what the cutters must fit. Main thread only: every member reads the
// main scene of the installed view; only the prepared through-contour
// analyses are kept between calls.

#include "cad/step/selection/Pocket3DAutoSelection.h"
#include "cad/step/selection/StepFaceSelectionMap.h"
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysisSnapshot.h"
#include "toolpath/heightmap/pocket/PocketRoughSmallHoleMetrics.h"
#include "toolpath/heightmap/pocket/PocketRoughSmallHolePaths.h"
#include "toolpath/heightmap/pocket/PocketRoughTopClearance.h"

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

    // --- the holes ---
    // The hole analysis of the objects the meshes stand for; with
    // `createContourMeshes` the large openings get line meshes the scene
    // owns.
    static PocketRoughHoleAnalysisSnapshot analyze(const std::vector<Mesh*>& meshes,
                                                   bool createContourMeshes, bool unused = false);
    // The analysis of the objects named: what the main roughing leaves
    // out and, on request, what a small-hole cutter must fit. Not analysed
    // when no id resolves.
    static PocketRoughBuildResult build(const std::vector<std::string>& objectIds,
                                        bool withRequirement, bool unused = false);
    static PocketRoughSmallHoleToolRequirement
    buildSmallHoleToolRequirement(const std::vector<std::string>& objectIds, bool unused = false);
    // Whether the objects hold a small hole or floor that no drill or
    // thread item machines (a small-hole cutter is needed).
    static bool hasUnselectedSmallHoleFromObjects(const std::vector<std::string>& objectIds,
                                                  bool unused = false);
    // Everything the tool recommender reads of the objects.
    static PocketRoughToolRecommendationBuildResult
    buildToolRecommendationMetrics(const std::vector<std::string>& objectIds, bool unused = false);

    // --- through-hole outlines ---
    // The analysis of the objects named, kept for a later
    // buildPreparedThroughContours of the same objects.
    static PocketRoughHoleAnalysisSnapshot
    analyzeAndPrepareThroughContours(const std::vector<std::string>& objectIds, bool unused = true);
    // Keeps the snapshot's openings of large and small holes for the
    // visible root objects of the meshes.
    static void prepareThroughContourAnalysis(const std::vector<Mesh*>& meshes,
                                              const PocketRoughHoleAnalysisSnapshot& snapshot);
    // Forgets every kept analysis.
    static void clearPreparedThroughContourAnalyses();
    // Line meshes (the scene owns them) of the openings of the large and/or
    // small holes of the models, from the kept analysis of their root
    // objects while the objects are unchanged, else from a fresh one. No
    // small ones when that analysis is inconsistent or misses an opening.
    static PocketRoughThroughContours buildPreparedThroughContours(const std::vector<Mesh*>& models,
                                                                   bool large, bool small);
    // The same from a fresh analysis each time, one class at a time.
    static std::vector<Mesh*> buildLargeHoleThroughContours(const std::vector<Mesh*>& meshes);
    static std::vector<Mesh*> buildSmallHoleThroughContours(const std::vector<Mesh*>& meshes);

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
