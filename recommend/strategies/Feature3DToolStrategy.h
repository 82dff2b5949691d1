#pragma once
// The cutter recommendation of 3D feature operations (pockets, hole
// milling, roughing openings, contours): completes the request from the
// project and the measured selection and hands it to the rule engine's
// front end. Static operations only.

#include "Feature3DRecommendParams.h"

#include <string>
#include <vector>

class Feature3DToolStrategy
{
public:
    // The same project facts as the 2D strategy's.
    static void fillProjectContext(Feature3DRecommendParams& request);
    // The meshes whose box measures the request: its model meshes, else its
    // selected objects, else the objects of its face selection in map order
    // (empty ids left out).
    static std::vector<std::string>
    resolveMeshIdsForBounds(const Feature3DRecommendParams& request);
};
