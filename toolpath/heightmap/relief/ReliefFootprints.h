#pragma once
// What every relief pipeline sets on the engine from its records: the run's
// settings from the main record, and the cutter footprint of a stage.
//
// Every stage builds its footprint from its own record by one table, the
// further stages included: a cutter kind without a row of its own takes the
// flat cutter of its diameter, which encloses it, so no stage ever cuts
// with the previous stage's cutter shape.

#include "toolpath/engine/ContourParam.h"

#include <vector>

namespace fbvh {
class FBVH;
}

namespace ReliefFootprints {

// The engine's step-over, a distance in mm, from a record's step-over, a
// percentage of the cutting diameter: the tip's for an engraving cutter (3),
// the corner's for a tapered ball (7), the cutter's otherwise. The boundary
// passes space their rings and lines by the same distance, so the raster
// and the joining of passes must too.
float stepOverDistance(const ContourParam& r);

// Safe height, step-down and -over (as a distance), boundary offset, containment, ramps,
// the tool diameter (the last finishing further record's, never below the
// main cutter's), the depth-bottom flag with its bottom, the boundary mode,
// and the first-stage flag. The cell size is left alone.
void applyRunSettings(fbvh::FBVH& engine, const ContourParam& main,
                      const std::vector<ContourParam>& further);

// The footprint of record `r` by its cutter type (0 ball, 3 V-bit, 7 tapered
// ball, any other flat), `size` mm wide, raised by `allowance`; V-bit and
// ball angles from the half angle.
void stageFootprint(fbvh::FBVH& engine, const ContourParam& r, float size, float allowance);

// The older pipelines' footprint: 2 x toolRadius wide, raised by the axial
// allowance; the V-bit and ball angle from the half angle or the full angle.
enum class AngleColumn { HalfAngle, FullAngle };
void legacyFootprint(fbvh::FBVH& engine, const ContourParam& r, AngleColumn column);

// The older model branch's flat cutter, built in place: n x n cells,
// n = (int)(2 x toolRadius / cellSize + 1.5), the allowance inside the
// circle of radius toolRadius around the grid's corner-based centre, -1.0
// outside; the footprint height 0. Throws std::invalid_argument for a cell
// size or radius that cannot make a grid, and std::length_error above the
// engine's cell limit, before anything is replaced.
void flatGridInPlace(fbvh::FBVH& engine, const ContourParam& r);

} // namespace ReliefFootprints
