#pragma once
// The cutter recommendation of 2D operations on drawings (pockets, contours,
// pocket roughing): completes the request from the project, measures the
// selection and hands it to the rule engine's front end. Static operations
// only; every call reads the project and the scene afresh.

#include "recommend/Graph2DRecommendParams.h"
#include "recommend/SelectionBounds.h"
#include "recommend/ToolRecommendationResponse.h"

#include "geometry/Aabb.h"

#include <string>
#include <vector>

class Graph2DToolStrategy
{
public:
    // The cards' entries: each sends a copy of `request` to the front end
    // with the pocket flag and engine operation of its kind, so the card's
    // own request stays as it was. A pocket keeps the card's operation, as
    // the front end sends it with its two tool roles; a contour and pocket
    // roughing (the thread card's pilot hole) name their operation.
    static ToolRecommendationResponse recommendPocket(const Graph2DRecommendParams& request);
    static ToolRecommendationResponse recommendContour(const Graph2DRecommendParams& request);
    static ToolRecommendationResponse
    recommendPocketRoughing(const Graph2DRecommendParams& request);

    // Fills materialName, materialId and chuckDiameters from the open
    // project: its clamp diameters, or else its chuck codes through the
    // chuck table.
    static void fillProjectContext(Graph2DRecommendParams& request);
    // Sets `box` to the world box of the meshes of `ids` (missing ones
    // skipped; with `skipEdgeMeshes` a STEP model's edge-line mesh too) and
    // returns whether it is not empty. No scene: empty and false.
    static bool mergeSelectedMeshWorldBounds(const std::vector<std::string>& ids, glm::AABB& box,
                                             bool skipEdgeMeshes);
    static SelectionBounds computeSelectionBounds(const std::vector<std::string>& ids);
};
