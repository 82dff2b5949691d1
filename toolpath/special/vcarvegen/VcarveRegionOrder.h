#pragma once
// The order in which the older V-carve generator machines its regions (an
// outline with its holes), measured from each region's first point.

#include "toolpath/special/vcarvegen/VcarveParams.h"

#include <vector>

class Mesh;
class Scene;

enum class VcarveStage { Carving, Clearing };

// regionOrder 0: nearest the start position first (the carving stage then
// chains each next region nearest the one before); 2: nearest the selection
// centre first; 3: farthest first; any other value leaves the grouping
// order. The carving stage measures in the work plane, clearing in 3D.
void orderVcarveRegions(std::vector<std::vector<Mesh*>>& regions, const ParamF& p, Scene& scene,
                        VcarveStage stage);
