#pragma once
// The part's largest radius per collision slice and direction about the
// axis: the table that turns the axial roughing's clearance tests into
// look-ups over a window of columns.

#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace CoarsePath4d {

struct RadialSurfaceField
{
    std::int32_t Samples = 0;   // columns per slice
    std::vector<float> Heights; // of the collision slices, ascending
    std::vector<float> Radii;   // slice-major, Samples per slice; 0 = nothing

    // The column nearest to a wrapped angle.
    std::int32_t ColumnOf(float wrappedAngle) const;
    // The largest radius of slice c over columns centre - width - margin ..
    // centre + width + margin, taken round the ring.
    float WindowMaximum(std::size_t slice, std::int64_t centre, std::int64_t width,
                        std::int64_t margin = 1) const;
    // The largest sample of all; 0 for an empty field.
    float Highest() const;
};

RadialSurfaceField BuildRadialSurfaceField(const std::vector<RoughingLayer>& collisionLayers,
                                           const std::vector<glm::vec3>& vertices,
                                           std::int32_t samples);
// The same field from the collision slices themselves, each slice's pieces
// taken as UnoffsetLayersFromSlices makes them but never made: a tenth of
// the memory to read.
RadialSurfaceField BuildRadialSurfaceField(const Path4d::SlicedLayers& collisionSlices,
                                           const std::vector<glm::vec3>& vertices,
                                           std::int32_t samples);

// The half-open index range of the ascending heights within [lo, hi].
std::pair<std::size_t, std::size_t> HeightsWithin(const std::vector<float>& heights, float lo,
                                                  float hi);

// The part's envelope under a tool of radius rho whose centre stands at
// radius on the slices from zmin to zmax, at the field column centre: the
// largest sample of the slices within rho over the footprint's columns,
// widened by margin on either side; 0 with no slice in reach.
float FieldEnvelope(const RadialSurfaceField& field, float radius, float zmin, float zmax,
                    std::int64_t centre, float rho, std::int64_t margin = 1);

// Whether that tool reaches into the part grown by clearance.
bool FieldBlocks(const RadialSurfaceField& field, float radius, float zmin, float zmax,
                 std::int64_t centre, float rho, float clearance);

} // namespace CoarsePath4d
