#pragma once
// A layer's contours as atoms: compensated outward by the tool tip (plus
// 0.002 mm), sampled at the atomic spacing, each chord tied to the nearest
// points of the layer's own contours with the outward normal there.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include <cstdint>

namespace FourAxisContours {
class MiddlePlanner;
} // namespace FourAxisContours
namespace FourAxisContours {
class FinishPlanner;

// Resets result (layer set, height 0, no lists) and fills it from the
// layer's closed contours (planning frame, all at the layer's z). Input that
// cannot give atoms is dropped silently; a layer may come back empty. A
// contour that would need more than 1e8 atoms throws std::runtime_error
// "Contour atom count exceeds 100000000". When a
// time pointer is not null the seconds of compensation and sampling, then of
// atom construction and mapping, are added to it.
void BuildLayerAtoms(LayerAtoms& result, std::int32_t layer,
                     const LayerContourMap::mapped_type& contours, const MiddlePlanner& planner,
                     double* samplingSeconds, double* mappingSeconds);

// As the middle stage's; a tapered finishing cutter (kinds 2 and 3) samples
// each compensated edge on its own so that every vertex is a sample.
void BuildLayerAtoms(FourAxisContours::LayerAtoms& result, std::int32_t layer,
                     const LayerContourMap::mapped_type& contours, const FinishPlanner& planner,
                     double* samplingSeconds, double* mappingSeconds);

} // namespace FourAxisContours
