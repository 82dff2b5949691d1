#pragma once
// The hole analysis the pocket-roughing members share: the holes the
// project's drill and thread items already take, the top-view openings of
// the objects, the holes sorted into claimed, large and small, and the
// snapshot made of them. Main thread only; reads the main scene, the STEP
// face questions of the height-map services and the project's items.

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMap.h"
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysisSnapshot.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Mesh;

namespace PocketRoughHoleAnalysis {

using LogicalHoleSet = std::set<StepFaceSelection::LogicalClosedHoleId>;

// The logical closed holes the current project's 3D thread items, then its
// 3D drill items, select (mesh id non-empty, hole id above 0).
LogicalHoleSet collectSchemeSelectedLogicalHoleIds();

// The vertical faces of the object's STEP models that stand on a top-view
// contour (within 0.03 mm), per mesh.
StepFaceSelectionMap boundaryWallFaces(const std::string& objectId,
                                       const std::vector<glm::dvec2>& contour);

// The one size rule of holes and openings, evaluated in doubles as
// written: large when finite, not negative and size + 0.01 >= 3.2 (so 3.19
// is small); small when finite and not negative otherwise.
bool isLargeHoleSize(double size);
bool isSmallHoleSize(double size);

// "Circular|" + mesh id + "|" + hole id.
std::string makeCircularHoleKey(const std::string& meshId, int32_t holeId);

// One feature per top-view opening of each root object of `meshes`, bar
// the openings of holes a drill or thread item claims. With a contour
// selection (root object id to contour indices) only the openings it names
// are kept, else the large ones; kept openings get a line mesh in the scene
// when `createContourMeshes`.
std::vector<PocketRoughThroughContourFeature>
generatePocketRoughThroughContourFeatures(const std::vector<Mesh*>& meshes,
                                          bool createContourMeshes,
                                          const StepFaceSelectionMap* contourSelection);

// The holes of the visible root objects of `meshes`, tied to the openings
// `features` describes, and sorted into claimed, large and small.
PocketRoughHoleFeatureSets
buildPocketRoughHoleFeatureSets(const std::vector<Mesh*>& meshes,
                                const std::vector<PocketRoughThroughContourFeature>& features);

// The whole analysis of the objects `meshes` stand for.
PocketRoughHoleAnalysisSnapshot
buildPocketRoughHoleAnalysisSnapshot(const std::vector<Mesh*>& meshes, bool createContourMeshes);

} // namespace PocketRoughHoleAnalysis
