#pragma once
// The cutter's envelope over a cylinder map: for every cell how deep the
// tip may go along that cell's ray with no point of the cutter inside the
// material the map's rays found, the cutter standing radially on the ray.

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/KnifeProfile.h"

namespace fbvh {

// `map`: per cell (columns round the axis from angle 0, rows along it
// `rowPitch` apart) the distance z from the sampling circle of radius
// `radius` to the first hit, above 10000 for a miss. The material of a
// ray is taken to run from its hit to the axis. `out` takes the map's
// size, x and y copied, z the tip's distance from the sampling circle
// (at most the radius: the tip stops on the axis), or the cell's own
// z where no material stands under the cutter. The last answer is kept
// (two floats a cell) and given again for the same map and cutter.
void cylinderCutterEnvelope(const HeightMap<glm::vec3>& map, double radius, double rowPitch,
                            const KnifeProfile& knife, HeightMap<glm::vec3>& out);

// The most a ray's material at angle phi round the axis from the cutter's
// ray (cos c, |sin| s > 0), out to radius S, demands of the tip's radius,
// at axial offset u from the cutter's middle row (|u| < reach): what the
// envelope takes the largest of over every ray under the cutter.
double cylinderDemand(const KnifeProfile& knife, double S, double c, double s, double u);

} // namespace fbvh
