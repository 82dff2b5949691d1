#pragma once
// The layer preparation of the finishing closed backbone: each layer's
// closed contour turned into atoms in the planning frame, and the material
// the cutter is checked against there as edge records: the layer's safe
// contours, or for a tapered cutter outside fast mode every workpiece slice
// within a layer height plus half the shank of the layer.

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace FourAxisContours::detail {

struct CollisionSlice
{
    float height = 0.0f; // z of the slice's first point
    const LayerContourMap::mapped_type* contours = nullptr;
};

struct PreparationStatistics
{
    std::int32_t layer = -1;
    double closed_transform_seconds = 0.0;
    double planning_layer_seconds = 0.0;
    double collision_collection_seconds = 0.0;
    double collision_layer_seconds = 0.0;
    double preparation_seconds = 0.0;
    std::uint64_t atoms = 0;
    std::uint64_t collision_edges = 0;
};

struct PreparedLayer
{
    FourAxisContours::LayerAtoms planning;
    FourAxisContours::LayerAtoms collision;
    PreparationStatistics stats;
    double sampling_seconds = 0.0; // added to by the atom builder
    double mapping_seconds = 0.0;
};

// The slices of the map whose first contour has a point, by ascending height.
std::vector<CollisionSlice> OrderedCollisionSlices(const LayerContourMap& slices);

// The contours of every slice from height - reach to height + reach, both
// ends included, in slice order.
LayerContourMap::mapped_type NearbySliceContours(const std::vector<CollisionSlice>& slices,
                                                 float height, float reach);

// Fills slot for layer index from its closed contours (model coordinates);
// a layer without safe contours of its index, without atoms or without
// collision edges keeps only its statistics.
void PrepareBackboneLayer(PreparedLayer& slot, std::int32_t index,
                          const LayerContourMap::mapped_type& closed,
                          const LayerContourMap& safeContours,
                          const std::vector<CollisionSlice>& slices, const glm::mat3& rotation,
                          const glm::vec3& translation, const FinishPlanner& planner);

} // namespace FourAxisContours::detail
