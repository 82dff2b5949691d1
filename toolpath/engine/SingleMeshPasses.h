#pragma once
// The plan of the single-mesh pass builders: the depth layers of an
// operation, the cutter's effective radius and the pass pattern, spacing
// and offset its contourType asks for. Depths are positive downward; a
// layer at depth d is built at height -d.

#include "toolpath/engine/ContourParam.h"

#include <vector>

namespace OffsetEngine {

// More layers than this are a mistake in the record (a step-down far too
// small for the depth), not a toolpath.
constexpr int kMaxLayers = 100000;

// Layer count and step, in single precision: N = ceil(|depth / stepDown|)
// and the step that reaches the bottom (or the finishing layer's top).
// Throws std::invalid_argument when N exceeds kMaxLayers or cannot be
// computed. A step-down of 0 plans nothing (the builders stop before).
struct LayerPlan
{
    int count = 0;
    float step = 0.0f;
};
LayerPlan planLayers(const ContourParam& param);

// The heights of the regular layers, then the finishing layer's when the
// record asks for one.
std::vector<double> layerHeights(const ContourParam& param);

// The cutter radius at the bottom of the cut: a V-bit (type 2) or an
// engraving cutter with a tip (type 3) cuts narrower than its radius.
float effectiveToolRadius(const ContourParam& param);

// Pass pattern of the offset engine's polygon builder (0 and 1 scan lines,
// 2 pocket rings, 3 contour, 4 drill point), its spacing and its offset
// (negative inward).
struct PassPattern
{
    int pattern = 0;
    double spacing = 0.0;
    double offset = 0.0;
};
// Throws std::invalid_argument for scan lines without a positive finite
// spacing and for pocket rings without a finite ring step other than 0:
// neither would ever end (or end in anything but copies of one ring).
PassPattern passPattern(const ContourParam& param);

// The older multi-mesh entry's plan: the spacing is always the tool
// radius, and its layers start at the start depth itself and advance by
// |(end - finish) / ((end - start) / stepDown)| while a step-down still
// fits; a finishing layer at the bottom follows when finishStepDown > 0.
// A step that is 0 or not finite gives no regular layer.
PassPattern olderPassPattern(const ContourParam& param);
std::vector<double> olderLayerHeights(const ContourParam& param);

} // namespace OffsetEngine
