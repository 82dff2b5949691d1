#pragma once
// The exact top-shading computation's stages on a shape already read, so
// that measurements can time them apart. Includes OpenCASCADE; see
// TopShadingExact.h for the computation as a whole.

#include "cad/step/selection/TopShadingExact.h"

#include <TopoDS_Shape.hxx>

namespace StepFaceSelection {

// Meshes the whole shape at the settings the computation samples a sliver
// with (a face whose parameter grid finds no point inside); it meshes such
// a face itself when it has no triangles yet, so this only moves that work
// out of a measurement.
void meshForExactTopShading(const TopoDS_Shape& shape, bool parallelMeshing);

// The rays from points of each face of `shape` (only those in
// `faceFilter` when given) against its exact faces. Throws what the
// geometry library throws.
ExactTopShadingOutcome
shadeExactShape(const TopoDS_Shape& shape, std::vector<StepFaceRecord>& records,
                const std::vector<std::vector<int32_t>>& neighbours, const StepFaceFrame& frame,
                const std::set<int32_t>* faceFilter, double verticalAngleDeg, double coneAngleDeg,
                bool parallelMeshing, std::vector<TopShadingRay>* castRays = nullptr);

} // namespace StepFaceSelection
