#pragma once
// The layer builders of the 2.5D contour and pocket strategies: one depth
// layer (or the finishing pass, or the helical retract) of a contour or
// pocket, with ramps, contour helices, helical retracts, spiral plunges
// and holding tabs, appended to the PathHelper's vertices (and, for
// contours, rendered to its G-code lines).
//
// Two ways of meeting the tabs: with cuboid or triangle tabs the passes are
// lifted over the tab profiles as they are written (Profiled); otherwise
// the finished layer is put past the tabs in one go by the tabs' own
// detours (Spliced). Both write the same passes.

#include "geometry/Polygon.h"
#include "toolpath/engine/LayerTabSteps.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"

#include <vector>

class PathHelper;
struct ContourParam;

namespace OffsetEngine {

// The builders' parameter list, in the members' order.
struct LayerCall
{
    PathMode mode = Contour; // 3 contour, 2 offset pocket, else parallel lines (0, 1 line mode)
    bool useRamping = false;
    double lineAngle = 0.0; // degrees
    double stepover = 0.0;
    double offsetFirst = 0.0; // negative inward
    float secondRatio = 0.0f;
    float rampDistance = 0.0f;
    float rampAngle = 0.0f;           // radians, later layers and the finishing pass
    float firstLayerRampAngle = 0.0f; // radians
    bool firstLayer = false;
    float rampStartHeight = 0.0f;
    float layerStep = 0.0f; // finishing: the finishing step down; retract: the retract layer depth
    bool forward = false;
    PathOrders order = KeepOrder;
    bool finishing = false;
    double toolRadius = 0.0;
    bool retract = false;
};

enum class TabStyle { Profiled, Spliced };

// Builds the layer with the given tab style; `profiles` is read only with
// Profiled. Throws std::runtime_error ("SupportPathProcessingNewNew: ...")
// for a helix contour without a perimeter, a helix retract with a bad pitch
// or height, or one that makes no progress; nothing of a failing call
// reaches the helper.
std::vector<PathVertex> buildLayer(PathHelper& helper, const ContourParam& param,
                                   const std::vector<glm::polygon>& polygons, const LayerCall& call,
                                   TabStyle style, const ProfileList& profiles);

} // namespace OffsetEngine
