#pragma once
// The cutter recommendation of 2D operations on drawings (pockets, contours,
// pocket roughing): completes the request from the project, measures the
// selection and hands it to the rule engine's front end. Static operations
// only; every call reads the project and the scene afresh.

#include "Graph2DRecommendParams.h"
#include "SelectionBounds.h"

#include "Aabb.h"

#include <string>
#include <vector>

class Graph2DToolStrategy
{
public:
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
