#pragma once
// The rules that turn one operation's record into the plan of its layered
// passes: how many depth layers and how thick, which pass mode with which
// signed offset and line spacing, in which order pocket rings are visited,
// how wide a holding tab's band is, and how many progress steps the passes
// take. Pure functions of the record; PathGenerator's layer members call
// them.

#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/OffsetTypes.h"

namespace LayerRules {

// The layer step and count of the record's depth range. False, with both
// left alone, when the step-down is too small to make a layer (below 1e-6
// in magnitude). An enabled finishing layer at least as thick as the range
// leaves one layer over the whole range; a thinner one is spread over the
// layers the full range needs. Throws std::invalid_argument for a negative
// finishing thickness, which would put the layers below the end depth.
bool depthLayers(const ContourParam& param, float& layerStep, int& layerCount);

// The radius of the cutter where the cut meets the material's face: a
// V-bit's tip plus its cone over the cut's depth, in a contour as in a
// pocket (a pocket offset by its bare point would take the cone that far
// past its outline), an engraving tool its cone plus its tip, any other
// tool its radius.
float effectiveRadius(const ContourParam& param);

// Pass mode, signed offset (negative into the outline) and ring spacing of
// the record's machining type; what a type does not set keeps its value.
void pathParams(const ContourParam& param, PathMode& mode, float& offset, float& stepover);

// The ring order of a pocket's direction code: 0 -> 1, 1 -> 0, 2 and 3 as
// they are, anything else 4.
PathOrders pathOrder(int direction);

// The ring order the record's passes use: its direction's for pockets
// (modes 1 and 2), 4 for every other mode.
PathOrders pathOrderOf(PathMode mode, const ContourParam& param);

// The width across the path of a tab built for a pass at `offset`.
float tabBand(float offset);

// The progress steps of `groups` groups: their layers, plus a finishing
// layer when one is enabled and thicker than 0.
int totalSteps(unsigned long groups, const ContourParam& param);

// The radius a rest-machining tool is handed on with: an engraving tool's
// cone at the full depth plus its tip (at most its radius), else its radius.
float nextToolRadius(const ContourParam& param);

// The same plan as the drill and chamfer pipeline makes it: the layers
// split the signed range, a finishing layer thinner than the range is
// taken from it, and a V-bit keeps its cone in pockets too. A type outside
// 0 to 6 other than the pockets and contours cuts plain passes on the
// outline.
bool olderDepthLayers(const ContourParam& param, float& layerStep, int& layerCount);
void olderPathParams(const ContourParam& param, PathMode& mode, float& offset, float& stepover);

} // namespace LayerRules
