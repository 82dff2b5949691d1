#pragma once
// How long a cutter must reach down the vertical walls of a face
// selection: the largest vertical tool metric of its vertical face groups.

#include "StepFaceSelectionMap.h"

namespace StepFaceSelection {

// Which vertical faces take part. An upper bound below the lower one means
// none; the face maps restrict the faces when their switches are on.
struct StepVerticalFaceFilterOptions
{
    bool switches[10] = {false, false, false, false, false, false, false, false, false, false};
    double lowerBound = 0.0;
    double upperBound = -1.0;
    bool limitSize = false;
    double sizeLimit = 0.0;
    bool useFirstFaceMap = false;
    StepFaceSelectionMap firstFaceMap;
    bool useSecondFaceMap = false;
    StepFaceSelectionMap secondFaceMap;
};

struct StepVerticalToolMetric
{
    bool found = false;
    double metric = 0.0; // mm
    double secondary = 0.0;
};

// Not measured yet: answers nothing found.
StepVerticalToolMetric
getMaxVerticalToolMetricFromFaceSelection(const StepFaceSelectionMap& selection,
                                          const StepVerticalFaceFilterOptions& options);

} // namespace StepFaceSelection
