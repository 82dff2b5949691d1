#pragma once
// One contour per layer: the dominant one, or the layer grown outwards.

#include "toolpath/fouraxis/contours/LayerFrame.h"

namespace FourAxisContours {

// Keeps, per layer, the contour of largest absolute area in the layer frame
// of sliceNormal (the first wins ties), counter-clockwise and closed. Layers
// without a contour of three distinct points get no entry.
void SelectLargestLayerContours(LayerContours& out, const LayerContours& in,
                                const glm::vec3& sliceNormal);

// Grows every layer's contours together by delta (round joins) and keeps the
// largest outer result as the layer's one closed contour, at the height of
// the layer's first point. Layers run in parallel; the lowest failing
// layer's exception is rethrown and out is then left empty.
void OffsetLayerContours(LayerContours& out, const LayerContours& in, const glm::vec3& sliceNormal,
                         double delta);

} // namespace FourAxisContours
