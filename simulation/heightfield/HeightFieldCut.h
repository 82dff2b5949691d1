#pragma once
// The cutting rules of the height-field simulation as free functions over a
// map and a cutter, shared by the displayed map's cut and the keyframe
// workers'. Grid coordinates: column x, row y (the rotary rows already
// mapped), tip height z in millimetres (r in the rotary layout); heights
// are in cells, ten per millimetre.

#include "simulation/heightfield/ToolShape.h"

#include <vector>

class HeightMap;

namespace HeightFieldCut {

// The value that leaves any cell unchanged under the minimum rule.
constexpr float kNoCut = 3.4028235e38f;

// Inclusive cell bounds; empty when a maximum is below its minimum.
struct CellBox
{
    int minX = 0;
    int minY = 0;
    int maxX = -1;
    int maxY = -1;
    bool empty() const { return maxX < minX || maxY < minY; }
};

struct GridPosition
{
    int x = 0;
    int y = 0;
    float z = 0.0f;
};

// The cutter's surface value at `distance` cells from its axis with
// footprint `radius` cells and the tip at z; kNoCut outside the footprint
// or for a profile that cuts nothing.
float cutterSurface(const ToolShape& tool, float distance, float radius, float z);

// Lowers the cells within the cutter's radius of the segment (x0, y0) ->
// (x1, y1), or with `stamp` of the end point alone, to the cutter surface
// at z. Returns the visited box, clipped to the map. A box of more than
// 250 cells is split between `teamSize` threads when that is above 1.
CellBox cutPart(HeightMap& map, const ToolShape& tool, int x0, int y0, int x1, int y1, float z,
                bool stamp, int teamSize = 1);

// One step from `last` to `end`. With `wrapRows` (the rotary layout, whose
// rows close around the part) a step of more than half a turn goes the
// short way through the seam, in either direction. `last` becomes the end
// of the step. Returns the boxes it visited.
std::vector<CellBox> cutStep(HeightMap& map, const ToolShape& tool, GridPosition& last,
                             GridPosition end, bool wrapRows, bool stamp);

} // namespace HeightFieldCut
