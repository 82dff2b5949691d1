#pragma once
// The first steps of the mesh-driven planner on a mesh already in its
// planning frame: sliced across +Z into outer contours, each layer united
// with its two neighbours, and the atoms of every layer that gives any.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/LayerContourMap.h"
#include "toolpath/fouraxis/contours/PlannerTriangleMesh.h"

#include <vector>

namespace FourAxisContours {
class MiddlePlanner;
} // namespace FourAxisContours
namespace FourAxisContours {
class FinishPlanner;

// Seconds of the phases; the two atom-building times are added to.
struct LayerBuildTimings
{
    double extraction_seconds = 0.0;
    double compensation_seconds = 0.0;
    double atom_mapping_seconds = 0.0;
    double build_seconds = 0.0;
};

// Non-empty layers in ascending order; timings may be null.
std::vector<LayerAtoms> BuildLayersFromMesh(const TriangleMesh& mesh, const MiddlePlanner& planner,
                                            LayerBuildTimings* timings);

// The contours BuildLayersFromMesh cuts into atoms, by layer index.
LayerContourMap SliceLayerContours(const TriangleMesh& mesh, const MiddlePlanner& planner);

// As the middle stage's with the finishing planner; the neighbours are
// united one layer after another.
std::vector<FourAxisContours::LayerAtoms>
BuildLayersFromMesh(const FourAxisContours::TriangleMesh& mesh, const FinishPlanner& planner,
                    LayerBuildTimings* timings);
LayerContourMap SliceLayerContours(const FourAxisContours::TriangleMesh& mesh,
                                   const FinishPlanner& planner);

} // namespace FourAxisContours
