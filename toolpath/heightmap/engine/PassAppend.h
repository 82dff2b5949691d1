#pragma once
// What the raster stages share: appending a pass behind its ramp entry,
// the raster line indices, and the count of roughing levels.

#include "toolpath/heightmap/engine/Fbvh.h"

#include <vector>

namespace fbvh {

// When `useRamping` is set the pass's ramp entry (built from the engine's
// ramp members, stepDown and `level`) goes first; then the pass; then the
// result's last vertex, if there is one, is marked as the end of a pass.
void appendPassWithEntry(const FBVH& engine, std::vector<glm::vec4>& out,
                         const std::vector<glm::vec4>& pass, bool fullHeight, float level);

// The map lines a raster visits, in scan order: 0, then the float sum of
// the last index and stepOver / cellSize truncated toward zero, while below
// `lineCount`. The index advances at least one line, so a step under one
// cell (or none) visits every line instead of never ending.
std::vector<int> rasterLineIndices(float stepOver, float cellSize, int lineCount);

// Regular levels stepDown apart in a height range: the range over stepDown
// in single precision, truncated; none for a step of 0 or below. Throws
// std::length_error when the count would exceed what a toolpath can hold.
int roughingLevelCount(float range, float stepDown);

} // namespace fbvh
