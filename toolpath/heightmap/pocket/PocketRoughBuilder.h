#pragma once
// The static analyses behind the pocket roughing of a guided 3D scheme:
// the stock above the selected objects and the outlines a top-clearance
// pocket follows, and their outline meshes. Main thread only: every member reads the main scene of
// the installed view; none keeps state between calls.

#include "PocketRoughTopClearance.h"
#include "StepFaceSelectionMap.h"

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
};
