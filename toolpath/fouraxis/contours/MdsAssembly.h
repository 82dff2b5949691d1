#pragma once
// One closed path per layer from the two MDS layer sets of a stage: the
// closed backbone's segments, with stretches replaced by detours of the
// reachable segments where those leave the tool-radius offset of the
// layer's closed region and the backbone there stays mostly away from the
// safe contours; then each layer's segments chained into its path.

#include "toolpath/fouraxis/contours/LayerFrame.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"

namespace FourAxisContours {

// result: the backbone's header, one assembled layer per backbone layer,
// poseCount over their segments, valid when any layer is left. A backbone
// or reachable set that is not valid gives the backbone unchanged; a layer
// missing from the reachable set or without offset or safe contours keeps
// its backbone segments. Runs on the calling thread.
void AssembleMdsLayers(MdsLayerSet& result, const MdsLayerSet& backbone,
                       const MdsLayerSet& reachable, const LayerContours& offsetContours,
                       const LayerContours& safeContours, const glm::vec3& sliceNormal,
                       float spacing, float toolRadius, float toolLength);

} // namespace FourAxisContours
