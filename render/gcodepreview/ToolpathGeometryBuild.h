#pragma once
// The toolpath of a parsed program as the preview draws it: segments
// between consecutive moves of one tool (above 0) in one toolpath, filtered
// by the visible tools and toolpaths.

#include "render/gcodepreview/CutBounds.h"
#include "render/gcodepreview/PastStock.h"
#include "render/gcodepreview/PreviewLineGeometry.h"

#include "cutsim/CNC.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Controller {

// A run of consecutive drawn segments [first, last) of move indices.
using SegmentRange = std::pair<std::size_t, std::size_t>;

// The pair (m - 1, m) can be drawn.
bool drawablePair(const cutsim::CNCMove& previous, const cutsim::CNCMove& move);

struct DrawableSummary
{
    float totalDistance = 0.0f;
    // The box of the cutting pairs, of any cutter or none; all zeros
    // without one.
    CutBounds cutBox;
};
// A laser's move cuts where it burns; any other where it is no rapid.
DrawableSummary summarizeDrawable(const std::vector<cutsim::CNCMove>& moves,
                                  const BurningLines& burning);

// An empty filter lets everything through; otherwise a number must be
// listed and true. A laser's move that burns nothing is drawn as a
// travel. With a stock, the pieces of laser burns past it take
// kPastStockColor.
LineGeometry buildToolpathGeometry(const std::vector<cutsim::CNCMove>& moves,
                                   const BurningLines& burning,
                                   const std::map<std::int32_t, bool>& toolVisibility,
                                   const std::map<std::int32_t, bool>& toolpathVisibility,
                                   std::vector<SegmentRange>& ranges,
                                   const StockPlace* stock = nullptr);

} // namespace Controller
