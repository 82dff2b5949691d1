#pragma once
// How far a cutter must reach down the vertical walls of chosen objects or
// faces: the tallest measured wall group and, when it is the wall of a
// closed hole, that hole's diameter.

#include "cad/step/selection/StepFaceSelectionMap.h"
#include "cad/step/selection/VerticalStepFaces.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StepFaceSelection {

struct MaxVerticalStepFace
{
    bool found = false;
    int32_t groupCount = 0;         // groups the collector returned
    int32_t measuredGroupCount = 0; // of which have a height
    double maxHeight = 0.0;
    StepVerticalFaceGroup group; // the first group of that height
};

struct VerticalToolMetric
{
    bool found = false;
    double maxHeight = 0.0;
    // The tallest group's diameter when it is a measured closed-hole wall.
    double holeDiameter = 0.0;
};

MaxVerticalStepFace getMaxVerticalStepFaceFromObjects(const std::vector<std::string>& objectIds,
                                                      const StepVerticalFaceFilterOptions& options);
MaxVerticalStepFace
getMaxVerticalStepFaceFromFaceSelection(const StepFaceSelectionMap& selection,
                                        const StepVerticalFaceFilterOptions& options);

VerticalToolMetric
getMaxVerticalToolMetricFromObjects(const std::vector<std::string>& objectIds,
                                    const StepVerticalFaceFilterOptions& options);
// Default options with that least concave diameter.
VerticalToolMetric getMaxVerticalToolMetricFromObjects(const std::vector<std::string>& objectIds,
                                                       double minConcaveDiameter);
VerticalToolMetric
getMaxVerticalToolMetricFromFaceSelection(const StepFaceSelectionMap& selection,
                                          const StepVerticalFaceFilterOptions& options);
VerticalToolMetric getMaxVerticalToolMetricFromFaceSelection(const StepFaceSelectionMap& selection,
                                                             double minConcaveDiameter);

} // namespace StepFaceSelection
