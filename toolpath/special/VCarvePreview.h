#pragma once
// The V-carving generator's pieces that touch no planner: the preview of one
// cutter's toolpaths, their machining time and the path a cleaning union keeps.

#include "toolpath/engine/ContourParam.h"
#include "toolpath/special/vcarve/ToolPathPlanner.h"

#include <string>
#include <vector>

class Scene;

namespace vcarve {

// The "gcode_polyline" preview of one cutter's toolpaths in cutting order,
// connection moves (red, kind 1) between toolpaths that do not meet, under
// the active coordinate node. Returns the mesh's uuid.
std::string publishCarvingPreview(Scene& scene,
                                  const std::vector<ToolPathPlanner::LayerToolpath>& toolpaths);

// Seconds for the toolpaths with the record's feeds: the first approach from
// the safe position, a lift over each gap between toolpaths, the cuts.
double carvingTime(const std::vector<ToolPathPlanner::LayerToolpath>& toolpaths,
                   const ContourParam& param);

// Of the paths a union returns, the one of largest absolute area.
Clipper2Lib::PathD largestPath(const Clipper2Lib::PathsD& paths);

} // namespace vcarve
