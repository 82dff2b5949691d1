#pragma once
// The exact top-shading computation with the knobs the analysis and its
// tests need; free of OpenCASCADE. See TopShading.h.

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceFrame.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace StepFaceSelection {

enum class ExactTopShadingOutcome {
    Done,
    Failed,
    // The source has another number of faces than there are records: it was
    // edited since the import, and its faces would shade the wrong records.
    FaceCountMismatch,
};

// One ray the computation cast: origin, unit direction and length.
struct TopShadingRay
{
    double origin[3];
    double direction[3];
    double length;
};

// `castRays`, when given, receives every ray cast (for measurements).
ExactTopShadingOutcome
runExactTopShading(const std::string& path, std::vector<StepFaceRecord>& records,
                   const std::vector<std::vector<int32_t>>& neighbours, const StepFaceFrame& frame,
                   double* elapsedMs, const std::set<int32_t>* faceFilter, double verticalAngleDeg,
                   double coneAngleDeg, bool parallelMeshing,
                   std::vector<TopShadingRay>* castRays = nullptr);

} // namespace StepFaceSelection
